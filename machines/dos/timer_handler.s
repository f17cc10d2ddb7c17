# The timer interrupt while music plays, at the mixing rate: one sample from
# the ring to the DSP in direct mode and a countdown to the old handler.
# Blocks are mixed into the ring (MixBlock) with interrupts on again, on a
# stack of their own, guarded against re-entry, so that the interrupts that
# come meanwhile go on playing the ring. A block takes longer than the
# vertical retrace lasts, and the frame loop must see every retrace begin:
# so a block starts at the first interrupt after one that found the retrace
# on, when the frame loop has seen it, or when the ring runs low.
        .code16
        .section .text.timer_handler, "ax"

        .equ RingMask, 4095             # RingBytes - 1 (music_ring.h)
        .equ LowWater, 512              # samples left in the ring: mix at once
        .equ DirectOutput, 0x10
        .equ Silence, 0x80
        .equ PicCommandPort, 0x20
        .equ EndOfInterrupt, 0x20
        .equ VgaStatusPort, 0x3da
        .equ VerticalRetrace, 0x08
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
ScheduleBlocks:
        movw    $VgaStatusPort, %dx
        inb     %dx, %al
        andb    $VerticalRetrace, %al
        xchgb   %al, %cs:InRetrace
        cmpb    %al, %cs:InRetrace
        jb      MixBlocks               # the retrace was on at the last interrupt, now it is over
        testb   %bl, %bl                # at each 256th sample: is the ring low?
        jz      CheckRing
Return:
        popw    %dx
        popw    %bx
        popw    %ax
        iret

CheckRing:
        movw    %cs:RingWrite, %ax
        subw    %bx, %ax
        andw    $RingMask, %ax
        cmpw    $LowWater, %ax
        jae     Return
        jmp     MixBlocks

# The old handler keeps the DOS clock going and ends the interrupt itself.
CallOldHandler:
        movw    %cs:ChainInterval, %ax
        movw    %ax, %cs:ChainCountdown
        pushfw
        lcallw  *%cs:OldTimerVector
        jmp     ScheduleBlocks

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
        calll   MixBlock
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
InRetrace:
        .skip   1                       # VerticalRetrace when the last interrupt found it on
        .balign 4
        .skip   MixStackBytes
MixStackTop:
