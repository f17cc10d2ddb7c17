# PUTKEY: puts one key into the BIOS keyboard buffer, as if it had been typed.
# Exit code 0, or 1 when the buffer is full.
    .code16
    .text
Start:
    mov $0x05, %ah
    mov $KeyX, %cx
    int $0x16
    jmp Exit

    .include "dos.inc"
