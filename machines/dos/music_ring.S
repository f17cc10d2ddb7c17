# The ring of mixed words between our engine and the timer handler
# (music_ring.h). Called from C++ (regparm(3)) and from the timer handler.
#include "machines/dos/music_ring.h"
#include "player/player.h"
        .code16
        .section .text.music_ring, "ax"

        .equ RingMask, MUSIC_RING_BYTES - 1

# bool MixBlock(): mixes a block of MusicEngine into the ring when there is
# room for one. One word stays free: RingRead = RingWrite means empty. The
# block goes down to the ring's first word at most.
        .globl MixBlock
        .type   MixBlock, @function
MixBlock:
        pushl   %ebx
        movw    RingWrite, %bx
        movw    RingRead, %cx
        subw    %bx, %cx
        andw    $RingMask, %cx
        shrw    $1, %cx                 # the words in the ring
        negw    %cx
        addw    $MUSIC_RING_BYTES / 2 - 1, %cx
        xorl    %eax, %eax
        cmpw    $MUSIC_MIN_BLOCK, %cx
        jb      3f
        cmpw    $MUSIC_MAX_BLOCK, %cx
        jbe     1f
        movw    $MUSIC_MAX_BLOCK, %cx
1:      movw    %bx, %ax
        shrw    $1, %ax
        incw    %ax
        cmpw    %ax, %cx
        jbe     2f
        movw    %ax, %cx
2:      pushw   %cx
        movzwl  %bx, %edx
        addl    $Ring, %edx
        movl    $MusicEngine, %eax
        calll   _ZN6player10MixSamplesERNS_6PlayerEPtt  # player::MixSamples(Player&, uint16_t* first, uint16_t count)
        popw    %cx
        shlw    $1, %cx
        subw    %cx, %bx
        andw    $RingMask, %bx
        movw    %bx, RingWrite
        movl    $1, %eax
3:      popl    %ebx
        retl
        .size   MixBlock, . - MixBlock

# StartRing(): empties the ring and fills it.
        .globl StartRing
        .type   StartRing, @function
StartRing:
        pushw   %di
        movw    $Ring, %di
        movw    $MUSIC_RING_BYTES / 2, %cx
        movw    $PLAYER_MIX_BIAS, %ax
        rep stosw
        popw    %di
        movw    $MUSIC_RING_BYTES - 2, %ax
        movw    %ax, RingRead
        movw    %ax, RingWrite
1:      calll   MixBlock
        testb   %al, %al
        jnz     1b
        retl
        .size   StartRing, . - StartRing

        .section .bss.music_ring, "aw", @nobits
        .balign 2
        .globl Ring, RingRead, RingWrite
Ring:
        .skip   MUSIC_RING_BYTES
RingRead:
        .skip   2                       # byte offset of the handler's next word
RingWrite:
        .skip   2                       # of the next block's first word
