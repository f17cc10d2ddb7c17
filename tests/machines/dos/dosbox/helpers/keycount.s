# KEYCOUNT: takes every key waiting in the BIOS keyboard buffer; the exit code
# is how many there were.
    .code16
    .text
Start:
    xor %si, %si
1:  mov $0x01, %ah
    int $0x16
    jz 2f
    mov $0x00, %ah
    int $0x16
    inc %si
    jmp 1b
2:  mov %si, %ax
    jmp Exit

    .include "dos.inc"
