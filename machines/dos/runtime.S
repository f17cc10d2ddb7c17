# Start-up and exit of the run-time library: the vectors it takes over, the
# Ctrl-Break and Ctrl-C handling, and the run-time error report. Called from
# C++ with regparm(3) (arguments in EAX, EDX, ECX); the exits never return.
#include "hardware/dos_errors.h"
#include "hardware/dos_functions.h"
#include "hardware/vga_registers.h"
        .code16

        .equ KeyboardBios, 0x16
        .equ KeyWaitingCall, 0x01       # ZF clear: a key waits
        .equ TakeKeyCall, 0x00

        .section .rodata.runtime, "a"
# The vectors saved at start-up and put back at every exit.
SavedVectorNumbers:
        .byte   0x00, 0x02, 0x1B, 0x21, 0x23, 0x24, 0x34, 0x35, 0x36, 0x37
        .byte   0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x75
        .equ VectorCount, . - SavedVectorNumbers
# The program's handlers (handlers.S): vector, offset.
Handlers:
        .byte   0x00
        .word   DivideErrorHandler
        .byte   0x1B
        .word   CtrlBreakHandler
        .byte   0x23
        .word   CtrlCHandler
        .byte   0x24
        .word   CriticalErrorHandler
        .equ HandlerCount, (. - Handlers) / 3
CtrlCEcho:
        .ascii  "^C\r\n"
CtrlCEchoEnd:

        .section .data.runtime, "aw"
Report:
        .ascii  RUNTIME_ERROR_REPORT
ReportEnd:
        .equ ReportCode, Report + RUNTIME_ERROR_NUMBER_AT
        .equ ReportSegment, Report + RUNTIME_ERROR_SEGMENT_AT
        .equ ReportOffset, Report + RUNTIME_ERROR_OFFSET_AT

        .section .bss.runtime, "aw", @nobits
        .globl CtrlBreakSeen, CriticalError
CtrlBreakSeen:
        .skip   1                       # set by the Ctrl-Break handler
CriticalError:
        .skip   1                       # 150 + its code, set by the critical-error handler
VectorsSaved:
        .skip   1
        .balign 4
SavedVectors:
        .skip   4 * VectorCount

        .section .text.runtime, "ax"
# StartPlatform(): the vectors the program may change saved, its handlers set.
        .globl _Z13StartPlatformv
        .type   _Z13StartPlatformv, @function
_Z13StartPlatformv:
        pushw   %si
        pushw   %di
        pushw   %bx
        xorw    %ax, %ax
        movw    %ax, %fs                # the vector table
        movw    $SavedVectorNumbers, %si
        movw    $SavedVectors, %di
        movw    $VectorCount, %cx
1:      lodsb
        movzbw  %al, %bx
        shlw    $2, %bx
        movl    %fs:(%bx), %eax
        stosl
        loop    1b
        movb    $1, VectorsSaved
        movw    $Handlers, %si
        movw    $HandlerCount, %cx
2:      lodsb                           # the vector, then its handler
        movb    $DOS_SET_VECTOR, %ah
        movw    (%si), %dx
        int     $0x21
        lodsw
        loop    2b
        popw    %bx
        popw    %di
        popw    %si
        retl
        .size   _Z13StartPlatformv, . - _Z13StartPlatformv

# ExitProgram(uint8_t code): the music stopped first (vector 08h and the
# timer are not among the saved), the vectors back, then DOS's exit; after
# Ctrl-Break the keys are taken, "^C" shown and the code is 255.
        .globl _Z11ExitProgramh
        .type   _Z11ExitProgramh, @function
_Z11ExitProgramh:
        movb    %al, %bl
        calll   _Z10PlayerStopv
        cmpb    $0, VectorsSaved
        je      2f
        movw    $SavedVectorNumbers, %si
        movw    $SavedVectors, %di
        movw    $VectorCount, %cx
1:      lodsb
        movb    $DOS_SET_VECTOR, %ah
        pushw   %ds
        ldsw    (%di), %dx
        int     $0x21
        popw    %ds
        addw    $4, %di
        loop    1b
2:      cmpb    $0, CtrlBreakSeen
        je      4f
3:      movb    $KeyWaitingCall, %ah
        int     $KeyboardBios
        jz      5f
        movb    $TakeKeyCall, %ah
        int     $KeyboardBios
        jmp     3b
5:      movw    $CtrlCEcho, %ax         # WriteOutput (dos_calls.S) takes AX and DX
        movw    $CtrlCEchoEnd - CtrlCEcho, %dx
        calll   _Z11WriteOutputPKct
        movb    $DOS_CTRL_BREAK_EXIT, %bl
4:      movb    %bl, %al
        movb    $DOS_EXIT, %ah
        int     $0x21
        .size   _Z11ExitProgramh, . - _Z11ExitProgramh

# RunErrorAt(code, segment, offset): the display on, text mode, the report
# "Runtime error NNN at SSSS:OOOO." with the segment relative to the
# program's first, and the code as exit code.
        .globl RunErrorAt
        .type   RunErrorAt, @function
RunErrorAt:
        pushw   %ax
        pushw   %cx
        pushw   %dx
        movb    $1, %al                 # (bios.S reads AL only)
        calll   _Z17SetDisplayRefreshb
        movb    $VGA_TEXT_MODE, %al
        calll   _Z12SetVideoModeh
        movw    $16, %bx
        movw    $ReportSegment + 4, %di
        popw    %ax
        call    FourDigits
        movw    $ReportOffset + 4, %di
        popw    %ax
        call    FourDigits
        popw    %ax
        pushw   %ax
        movw    $10, %bx
        movw    $ReportCode + 3, %di
        movw    $3, %cx
        call    Digits
        movw    $Report, %ax
        movw    $ReportEnd - Report, %dx
        calll   _Z11WriteOutputPKct
        popw    %ax
        jmp     _Z11ExitProgramh
FourDigits:
        movw    $4, %cx
# AX as CX digits in base BX, written backwards from DI.
Digits:
        xorw    %dx, %dx
        divw    %bx
        xchgw   %ax, %dx
        addb    $'0', %al
        cmpb    $'9', %al
        jbe     1f
        addb    $'A' - '9' - 1, %al
1:      decw    %di
        movb    %al, (%di)
        xchgw   %ax, %dx
        loop    Digits
        ret
        .size   RunErrorAt, . - RunErrorAt

