# The video and keyboard BIOS calls of intro/machine.h, and the clock seed.
# Called from C++ with regparm(3): arguments in EAX, EDX, ECX; EBX, ESI,
# EDI and EBP kept.
#include "hardware/dos_functions.h"
        .code16
        .section .text.bios, "ax"

        .equ VideoBios, 0x10
        .equ KeyboardBios, 0x16
        .equ SetModeCall, 0x00
        .equ RefreshCall, 0x12          # BL = RefreshControl; AL 0 on, 1 off
        .equ RefreshControl, 0x36
        .equ SetDacBlockCall, 0x1012
        .equ KeyWaitingCall, 0x01       # ZF clear: a key waits, and stays

# int 10h with EBX saved on the stack, then back to C++. BP, SI and DI are
# kept round it: not every BIOS does.
VideoCall:
        pushw   %bp
        pushw   %si
        pushw   %di
        int     $VideoBios
        popw    %di
        popw    %si
        popw    %bp
        popl    %ebx
        retl

        .globl _Z12SetVideoModeh            # SetVideoMode(uint8_t)
        .type   _Z12SetVideoModeh, @function
_Z12SetVideoModeh:
        pushl   %ebx
        movb    $SetModeCall, %ah
        jmp     VideoCall
        .size   _Z12SetVideoModeh, . - _Z12SetVideoModeh

        .globl _Z17SetDisplayRefreshb       # SetDisplayRefresh(bool)
        .type   _Z17SetDisplayRefreshb, @function
_Z17SetDisplayRefreshb:
        pushl   %ebx
        xorb    $1, %al
        movb    $RefreshCall, %ah
        movb    $RefreshControl, %bl
        jmp     VideoCall
        .size   _Z17SetDisplayRefreshb, . - _Z17SetDisplayRefreshb

# ES:DX = the table; ES = DS holds throughout the program.
        .globl _Z15SetDacRegistersttPKh     # SetDacRegisters(uint16_t first, uint16_t count, const uint8_t*)
        .type   _Z15SetDacRegistersttPKh, @function
_Z15SetDacRegistersttPKh:
        pushl   %ebx
        movw    %ax, %bx
        xchgw   %dx, %cx
        movw    $SetDacBlockCall, %ax
        jmp     VideoCall
        .size   _Z15SetDacRegistersttPKh, . - _Z15SetDacRegistersttPKh

        .globl _Z10KeyWaitingv              # KeyWaiting()
        .type   _Z10KeyWaitingv, @function
_Z10KeyWaitingv:
        movb    $KeyWaitingCall, %ah
        int     $KeyboardBios
        setnz   %al
        movzbl  %al, %eax
        retl
        .size   _Z10KeyWaitingv, . - _Z10KeyWaitingv

# DOS's clock: CX = hour and minute, DX = second and hundredths.
        .globl _Z13ReadClockSeedv           # ReadClockSeed(): CX << 16 | DX
        .type   _Z13ReadClockSeedv, @function
_Z13ReadClockSeedv:
        movb    $DOS_GET_TIME, %ah
        int     $0x21
        movw    %cx, %ax
        shll    $16, %eax
        movw    %dx, %ax
        retl
        .size   _Z13ReadClockSeedv, . - _Z13ReadClockSeedv
