# STATE file: writes the machine's state into a new file: the 256 interrupt
# vectors (the 1024 bytes at 0000:0000), then the video mode (one byte), the
# largest free block of DOS memory in paragraphs (a word) and the highest
# count read from PIT channel 0 over two BIOS clock ticks (a word).
#include "hardware/pit_ports.h"
    .code16
    .set BiosTicks, 0x6c        # in segment 40h
    .set PitCommandPort, PIT_COMMAND_PORT
    .set PitChannel0Port, PIT_CHANNEL0_PORT
    .set LatchChannel0, 0x00
    .set TicksToWatch, 2
    .text
Start:
    mov $StackTop, %sp
    mov $0x4a, %ah              # keep only this program's memory
    mov $ProgramParagraphs, %bx
    int $0x21
    jc Fail
    mov $0x48, %ah
    mov $0xffff, %bx
    int $0x21
    mov %bx, FreeParagraphs
    call ReadTimerCount
    mov $0x0f, %ah
    int $0x10
    mov %al, VideoMode

    mov $CommandTail, %si
    call ReadWord
    call CreateFile
    jc Fail
    push %ds
    xor %dx, %dx
    mov %dx, %ds
    mov $1024, %cx
    call WriteFile
    pop %ds
    jc Fail
    mov $VideoMode, %dx
    mov $RecordEnd - VideoMode, %cx
    call WriteFile
    jc Fail
    call CloseFile
    xor %al, %al
    jmp Exit

# PitHighest := the highest count of channel 0 until the BIOS clock has
# ticked TicksToWatch times, or 16 x 65536 reads.
ReadTimerCount:
    movw $0, PitHighest
    mov $0x40, %ax
    mov %ax, %es
    mov %es:BiosTicks, %bx
    mov $TicksToWatch, %si
    mov $16, %dx
    xor %cx, %cx
1:  cli
    mov $LatchChannel0, %al
    out %al, $PitCommandPort
    in $PitChannel0Port, %al
    mov %al, %ah
    in $PitChannel0Port, %al
    sti
    xchg %al, %ah
    cmp PitHighest, %ax
    jbe 2f
    mov %ax, PitHighest
2:  mov %es:BiosTicks, %ax
    cmp %ax, %bx
    je 3f
    mov %ax, %bx
    dec %si
    jz 4f
3:  loop 1b
    dec %dx
    jnz 1b
4:  push %cs
    pop %es
    ret

    .include "dos.inc"

    .bss
VideoMode: .skip 1
FreeParagraphs: .skip 2
PitHighest: .skip 2
RecordEnd:
    .skip 256
StackTop:
