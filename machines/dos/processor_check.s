# The processor check, written in 8086 code so that every PC runs it.
# FLAGS bits 12-15 tell the generations apart: they always read as 1 on an
# 8086 or 80186, always as 0 on an 80286 in real mode, and a 386 or later lets
# bits 12-14 (IOPL and NT) be set.
        .code16
        .arch i8086
        .section .text.processor_check, "ax"

        .equ OldProcessorExit, 1

# Returns on a 386 or later; on an older processor writes one line and ends
# the program with exit code OldProcessorExit. Expects DS = CS.
        .globl CheckProcessor
CheckProcessor:
        pushf
        xorw    %ax, %ax                # try to clear bits 12-15
        pushw   %ax
        popf
        pushf
        popw    %ax
        andw    $0xF000, %ax
        cmpw    $0xF000, %ax
        je      TooOld                  # stuck at 1: 8086 or 80186
        movw    $0x7000, %ax            # try to set bits 12-14
        pushw   %ax
        popf
        pushf
        popw    %ax
        testw   $0x7000, %ax
        jz      TooOld                  # stuck at 0: 80286
        popf
        ret
TooOld:
        movw    $TooOldMessage, %dx
        movb    $0x09, %ah              # DOS: write a '$'-terminated string
        int     $0x21
        movw    $0x4C00 + OldProcessorExit, %ax
        int     $0x21
TooOldMessage:
        .ascii  "dorvane needs a 386 or later.\r\n$"
