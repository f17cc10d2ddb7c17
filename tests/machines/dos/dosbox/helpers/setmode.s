# SETMODE n: sets video mode n (decimal) through the video BIOS.
    .code16
    .text
Start:
    mov $CommandTail, %si
    call ReadNumber
    mov $0x00, %ah
    int $0x10
    xor %al, %al
    jmp Exit

    .include "dos.inc"
