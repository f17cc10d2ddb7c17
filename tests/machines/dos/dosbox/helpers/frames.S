# FRAMES n PROGRAM: runs PROGRAM with the real-time clock's periodic
# interrupt at 1024 Hz counting time; at each of its first n key tests (one
# every 8 frames of the intro) records the count, and at the nth writes
# FRAMES.BIN (n 32-bit counts) and puts a key into the buffer.
#include "hardware/pic_ports.h"
    .set WithRunHooks, 1
    .include "run_hooked.inc"

    .set CmosIndexPort, 0x70
    .set CmosDataPort, 0x71
    .set RegisterA, 0x0a
    .set RegisterB, 0x0b
    .set RegisterC, 0x0c
    .set RateBits, 0x0f
    .set Rate1024Hz, 0x06
    .set PeriodicInterrupt, 0x40
    .set SlaveMaskPort, PIC_SLAVE_MASK_PORT
    .set Irq8, 0x01
    .set MaxKeyTests, 4096

    .text

# AH = the CMOS register in AL; AL is lost.
.macro READ_CMOS register
    mov $\register, %al
    out %al, $CmosIndexPort
    in $CmosDataPort, %al
.endm
# Writes AH into the CMOS register.
.macro WRITE_CMOS register
    mov $\register, %al
    out %al, $CmosIndexPort
    mov %ah, %al
    out %al, $CmosDataPort
.endm

Setup:
    mov $0x3570, %ax
    int $0x21
    mov %bx, OldClockVector
    mov %es, OldClockVector + 2
    push %cs
    pop %es
    mov $0x2570, %ax
    mov $ClockHook, %dx
    int $0x21
    cli
    READ_CMOS RegisterA
    and $~RateBits, %al
    or $Rate1024Hz, %al
    mov %al, %ah
    WRITE_CMOS RegisterA
    READ_CMOS RegisterB
    mov %al, OldRegisterB
    or $PeriodicInterrupt, %al
    mov %al, %ah
    WRITE_CMOS RegisterB
    READ_CMOS RegisterC
    in $SlaveMaskPort, %al
    mov %al, OldSlaveMask
    and $~Irq8, %al
    out %al, $SlaveMaskPort
    sti
    ret

Teardown:
    cli
    mov OldRegisterB, %ah
    WRITE_CMOS RegisterB
    mov OldSlaveMask, %al
    out %al, $SlaveMaskPort
    sti
    push %ds
    mov $0x2570, %ax
    lds OldClockVector, %dx
    int $0x21
    pop %ds
    ret

ClockHook:
    push %ax
    addw $1, %cs:ClockCount
    adcw $0, %cs:ClockCount + 2
    READ_CMOS RegisterC
    mov $PIC_END_OF_INTERRUPT, %al
    out %al, $PIC_SLAVE_COMMAND_PORT
    out %al, $PIC_COMMAND_PORT
    pop %ax
    iret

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
ClockCount: .long 0
Recorded: .word 0

    .bss
OldClockVector: .skip 4
OldRegisterB: .skip 1
OldSlaveMask: .skip 1
    .balign 2
Counts: .skip MaxKeyTests * 4
