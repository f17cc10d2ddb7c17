# Interrupt handlers of the run-time library. Those that end the program
# load DS = ES = SS = the program's segment and the entry stack, then go to
# the run-time library's exits (runtime.S: arguments in AX, DX, CX), which
# never return.
#include "hardware/dos_errors.h"
        .code16
        .section .text.handlers, "ax"

        .equ DivideError, 200
        .equ CtrlCExit, DOS_CTRL_BREAK_EXIT
        .equ CriticalErrorBase, DOS_CRITICAL_ERROR_BASE
        .equ FailTheCall, 3

.macro  ENTER_PROGRAM
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss
        movzwl  EntryStack, %esp
        cld
        sti
.endm

# Interrupt 00h: run-time error 200 at the faulting instruction.
        .globl DivideErrorHandler
DivideErrorHandler:
        popw    %cx                     # offset of the faulting instruction
        popw    %dx                     # its segment
        ENTER_PROGRAM
        subw    %ax, %dx                # relative to the program's segment
        movw    $DivideError, %ax
        jmp     RunErrorAt

# Interrupt 23h, Ctrl-C seen by DOS: exit code 255, no message.
        .globl CtrlCHandler
CtrlCHandler:
        ENTER_PROGRAM
        movb    $CtrlCExit, %al
        jmp     _Z11ExitProgramh        # ExitProgram(uint8_t)

# Interrupt 1Bh, Ctrl-Break from the BIOS: only recorded.
        .globl CtrlBreakHandler
CtrlBreakHandler:
        movb    $1, %cs:CtrlBreakSeen
        iret

# Interrupt 24h, critical error: no prompt; the DOS call fails and its
# result becomes 150 + the error code from the low byte of DI.
        .globl CriticalErrorHandler
CriticalErrorHandler:
        pushw   %ax
        movw    %di, %ax
        addb    $CriticalErrorBase, %al
        movb    %al, %cs:CriticalError
        popw    %ax
        movb    $FailTheCall, %al
        iret
