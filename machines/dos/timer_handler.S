# The timer interrupt while music plays, at the mixing rate: one sample from
# the ring to the DSP in direct mode, and a countdown to the next event,
# which is the old handler's turn (it keeps the DOS clock going) or a step
# of the block schedule.
#
# The DSP takes a while over the direct-output command (on a real card and
# on an exact emulator: tens of microseconds, the rate limit of direct
# mode), and only a microsecond over the sample. So each interrupt sends
# the sample whose command went out an interrupt ago, and then the next
# sample's command: the DSP works on it while the program runs, and no
# interrupt waits for it. PlayerStart sends the first command, PlayerStop
# the last sample.
#
# Blocks are mixed into the ring (MixBlock) with interrupts on again, on a
# stack of their own, guarded against re-entry, so that the interrupts that
# come meanwhile go on playing the ring. One block a frame, MixDelay
# interrupts after the vertical retrace began: the frame loop moves the
# band right after the retrace and must have that time to itself. The
# retrace is looked for only in a few interrupts around where it is due, a
# frame after the last; one that those looks miss (it lasts less than an
# interrupt's time, and the two clocks drift slowly) is taken to have come
# when it was due.
#include "hardware/dsp_ports.h"
#include "hardware/pic_ports.h"
#include "hardware/pit_ports.h"
#include "hardware/vga_registers.h"
#include "intro/music_settings.h"
#include "machines/dos/music_ring.h"
#include "player/player.h"
        .code16
        .section .text.timer_handler, "ax"

        .equ RingMask, MUSIC_RING_BYTES - 1
        .equ MixBias, PLAYER_MIX_BIAS   # a word before mixing
        .equ DirectOutput, DSP_DIRECT_OUTPUT
        .equ Silence, PLAYER_MIX_BIAS >> 8
        .equ PicCommandPort, PIC_COMMAND_PORT
        .equ EndOfInterrupt, PIC_END_OF_INTERRUPT
        .equ VgaStatusPort, VGA_INPUT_STATUS_PORT
        .equ VerticalRetrace, VGA_RETRACE_BIT
        .equ MixDivisor, PIT_CLOCK_HZ / INTRO_MIX_RATE
        .equ FrameInterrupts, (PIT_CLOCK_HZ / MixDivisor * 1000 + VGA_FRAME_MILLIHERTZ / 2) / VGA_FRAME_MILLIHERTZ
        .equ MixDelay, 48               # from the retrace to the block: 4 ms
        .equ LookEarly, 4               # the first look, before the retrace is due
        .equ Looks, 8                   # looks at most
        .equ LostFrames, 32             # unseen for so many frames: search for it again
        .equ LowWaterBytes, 1024        # in the ring while searching: mix at once
        .equ MixStackBytes, 2048

        .macro WaitForDsp
1:      inb     %dx, %al                # bit 7: the DSP is not ready
        testb   %al, %al
        js      1b
        .endm

        .globl TimerHandler
TimerHandler:
        pushaw
        movw    %cs:DspWritePort, %dx
        movw    %cs:RingRead, %bx
        cmpw    %cs:RingWrite, %bx
        je      RingDry
        WaitForDsp                      # ready: the command came an interrupt ago
        movb    %cs:Ring+1(%bx), %al    # the mixed word's high byte
        outb    %al, %dx
        movw    $MixBias, %cs:Ring(%bx)
        subw    $2, %bx
        andw    $RingMask, %bx
        movw    %bx, %cs:RingRead
Played:
        WaitForDsp                      # a microsecond after the sample
        movb    $DirectOutput, %al      # the next sample's
        outb    %al, %dx
        decw    %cs:Countdown
        jz      Events
        movb    $EndOfInterrupt, %al
        outb    %al, $PicCommandPort
Return:
        popaw
        iret

RingDry:
        WaitForDsp
        movb    $Silence, %al
        outb    %al, %dx
        jmp     Played

# Armed interrupts have passed since the countdown was set. The next
# countdown is set before the old handler runs, so that interrupts it lets
# in count too.
Events:
        pushw   %ds                     # the rest with DS = CS
        pushw   %cs
        popw    %ds
        movw    Armed, %ax
        subw    %ax, ScheduleLeft
        jnz     Chain
        cmpb    $0, BlockDue
        jne     StartBlock
        movw    $1, ScheduleLeft    # look again at the next interrupt
        movw    $VgaStatusPort, %dx
        inb     %dx, %al
        testb   $VerticalRetrace, %al
        jnz     RetraceSeen
        incb    LookCount
        cmpb    $LostFrames, Unseen
        jae     Searching
        cmpb    $Looks, LookCount
        jb      Chain
        incb    Unseen              # taken to have come when it was due
        movw    $MixDelay - (Looks - LookEarly - 1), ScheduleLeft
        jmp     1f
# Not seen for many frames (or not yet): a look at every interrupt until it
# is, and a block only when the ring runs low.
Searching:
        movw    RingRead, %ax
        subw    RingWrite, %ax
        andw    $RingMask, %ax
        cmpw    $LowWaterBytes, %ax
        jae     Chain
        jmp     1f
RetraceSeen:
        movb    $0, Unseen
        movw    $MixDelay, ScheduleLeft
1:      movb    $1, BlockDue
Chain:
        call    ChainOrEnd
Leave:
        popw    %ds
        jmp     Return

StartBlock:
        movw    $0, BlockDue            # and LookCount
        movw    $FrameInterrupts - MixDelay - LookEarly, ScheduleLeft
        call    ChainOrEnd
        cmpb    $0, Mixing
        jne     Leave                   # the last block is still mixing: this one is left out
        movb    $1, Mixing
        pushal
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        movl    %esp, InterruptedStack
        movw    %ss, InterruptedStack + 4
        movw    %cs, %ax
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
        movb    $0, Mixing
        jmp     Leave

# The old handler's turn, or the end of the interrupt at the PIC.
ChainOrEnd:
        movw    Armed, %ax
        subw    %ax, ChainLeft
        jnz     1f
        movw    ChainInterval, %ax
        movw    %ax, ChainLeft
        call    SetCountdown
        pushfw
        lcallw  *OldTimerVector     # it ends the interrupt itself
        ret
1:      call    SetCountdown
        movb    $EndOfInterrupt, %al
        outb    %al, $PicCommandPort
        ret

# The countdown to the nearer of the two events.
SetCountdown:
        movw    ChainLeft, %ax
        cmpw    ScheduleLeft, %ax
        jbe     1f
        movw    ScheduleLeft, %ax
1:      movw    %ax, Armed
        movw    %ax, Countdown
        ret

# StartTimerEvents(chainInterval in AX), called from C++ before the handler
# takes the timer.
        .globl StartTimerEvents
StartTimerEvents:
        movw    %ax, ChainInterval
        movw    %ax, ChainLeft
        movw    $1, ScheduleLeft
        movw    $0, BlockDue            # and LookCount
        movb    $LostFrames, Unseen
        call    SetCountdown
        retl

        .section .bss.timer_handler, "aw", @nobits
        .balign 4
InterruptedStack:
        .skip   6                       # ESP, then SS
ChainInterval:
        .skip   2                       # interrupts from one call of the old handler to the next
ChainLeft:
        .skip   2                       # to the next
ScheduleLeft:
        .skip   2                       # to the block schedule's next step
Countdown:
        .skip   2                       # to the nearer of the two
Armed:
        .skip   2                       # what the countdown was set to
Mixing:
        .skip   1
BlockDue:
        .skip   1                       # the retrace is seen (or taken as come): the block is next
LookCount:
        .skip   1                       # looks for the retrace in this frame (right after BlockDue)
Unseen:
        .skip   1                       # frames since a look saw it
        .balign 4
        .skip   MixStackBytes
MixStackTop:
