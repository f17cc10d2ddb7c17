# The timer interrupt while music plays, at the mixing rate: one sample from
# the ring to the DSP in direct mode and a countdown to the old handler.
# Each time the read index reaches a block boundary, FillRing tops the ring
# up with interrupts on again, on a stack of its own, guarded against
# re-entry: the interrupts that come meanwhile go on playing the ring.
        .code16
        .section .text.timer_handler, "ax"

        .equ RingMask, 2047             # RingBytes - 1 (music_ring.h)
        .equ DirectOutput, 0x10
        .equ Silence, 0x80
        .equ PicCommandPort, 0x20
        .equ EndOfInterrupt, 0x20
        .equ MixStackBytes, 2048

        .globl TimerHandler
TimerHandler:
        pushw   %ax
        pushw   %bx
        pushw   %dx
        movw    %cs:DspWritePort, %dx
1:      inb     %dx, %al                # bit 7: the DSP is not ready
        testb   %al, %al
        js      1b
        movb    $DirectOutput, %al
        outb    %al, %dx
        movw    %cs:RingRead, %bx
        movb    $Silence, %ah
        cmpw    %cs:RingWrite, %bx
        je      2f                      # the ring ran dry
        movb    %cs:Ring(%bx), %ah
        incw    %bx
        andw    $RingMask, %bx
        movw    %bx, %cs:RingRead
2:      inb     %dx, %al
        testb   %al, %al
        js      2b
        movb    %ah, %al
        outb    %al, %dx
        decw    %cs:ChainCountdown
        jz      CallOldHandler
        movb    $EndOfInterrupt, %al
        outb    %al, $PicCommandPort
        testb   %bl, %bl                # blocks are 256 samples
        jz      MixBlocks
Return:
        popw    %dx
        popw    %bx
        popw    %ax
        iret

# The old handler keeps the DOS clock going and ends the interrupt itself.
CallOldHandler:
        movw    %cs:ChainInterval, %ax
        movw    %ax, %cs:ChainCountdown
        pushfw
        lcallw  *%cs:OldTimerVector
        testb   %bl, %bl
        jnz     Return

MixBlocks:
        cmpb    $0, %cs:Mixing
        jne     Return
        movb    $1, %cs:Mixing
        pushal
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        movl    %esp, %cs:InterruptedStack
        movw    %ss, %cs:InterruptedStack + 4
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss
        movl    $MixStackTop, %esp
        cld
        sti
        calll   FillRing
        cli
        lssl    InterruptedStack, %esp
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popal
        movb    $0, %cs:Mixing
        jmp     Return

        .section .bss.timer_handler, "aw", @nobits
        .balign 4
InterruptedStack:
        .skip   6                       # ESP, then SS
Mixing:
        .skip   1
        .balign 4
        .skip   MixStackBytes
MixStackTop:
