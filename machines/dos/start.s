# Entry of a DOS program in the tiny model: DOS has set CS = SS = the image's
# first segment and SP above the BSS and stack; DS and ES still hold the PSP.
        .code16
        .arch i8086                     # until the processor check has passed
        .section .text.start, "ax"
        .globl _start
_start:
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        call    CheckProcessor
        .arch i386
        movzwl  %sp, %esp
        cld
        movw    $__bss_start, %di       # DOS may have loaded part of the picture here
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        movw    %sp, EntryStack
        calll   ProgramEntry            # never returns

        .section .bss.entry_stack, "aw", @nobits
        .balign 2
# The stack pointer at entry: handlers that end the program start over there.
        .globl EntryStack
EntryStack:
        .skip   2
