# FRAMES n PROGRAM: runs PROGRAM with the real-time clock's periodic
# interrupt at 1024 Hz counting time; at each of its first n key tests (one
# every 8 frames of the intro) records the count, and at the nth writes
# FRAMES.BIN (n 32-bit counts) and puts a key into the buffer.
    .set WithEachKeyTest, 1
#include "run_hooked.inc"

    .set MaxKeyTests, 4096

    .text

EachKeyTest:
    push %ax
    push %bx
    mov %cs:Recorded, %bx
    cmp $MaxKeyTests, %bx
    jae 1f
    shl $2, %bx
    cli
    mov %cs:ClockCount, %ax
    mov %ax, %cs:Counts(%bx)
    mov %cs:ClockCount + 2, %ax
    mov %ax, %cs:Counts + 2(%bx)
    sti
    incw %cs:Recorded
1:  pop %bx
    pop %ax
    ret

AtNthKeyTest:
    mov $FramesName, %dx
    call CreateFile
    jc 1f
    mov $Counts, %dx
    mov Recorded, %cx
    shl $2, %cx
    call WriteFile
    call CloseFile
1:  mov $0x05, %ah
    mov $KeyX, %cx
    int $0x16
    ret

    .include "dos.inc"

    .data
FramesName: .asciz "FRAMES.BIN"
    .balign 2
Recorded: .word 0

    .bss
    .balign 2
Counts: .skip MaxKeyTests * 4
