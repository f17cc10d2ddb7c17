# DUMPAT n PROGRAM: runs PROGRAM; at its Nth key test writes SCREEN.BIN (the
# 64000 bytes at A000:0000, then the 256 colour registers, 768 bytes read
# through ports 3C7h/3C9h) and puts a key into the buffer for the test to find.
#include "hardware/vga_registers.h"
#include "run_hooked.inc"

    .text

AtNthKeyTest:
    mov $VGA_DAC_READ_INDEX_PORT, %dx
    xor %al, %al
    out %al, %dx
    mov $VGA_DAC_DATA_PORT, %dx
    mov $ColourRegisters, %di
    mov $768, %cx
1:  in %dx, %al
    stosb
    loop 1b

    mov $DumpName, %dx
    call CreateFile
    jc 2f
    push %ds
    mov $VGA_VIDEO_SEGMENT, %ax
    mov %ax, %ds
    xor %dx, %dx
    mov $64000, %cx
    call WriteFile
    pop %ds
    jc 1f
    mov $ColourRegisters, %dx
    mov $768, %cx
    call WriteFile
1:  call CloseFile
2:  mov $0x05, %ah
    mov $KeyX, %cx
    int $0x16
    ret

    .include "dos.inc"

    .data
DumpName: .asciz "SCREEN.BIN"

    .bss
ColourRegisters: .skip 768
