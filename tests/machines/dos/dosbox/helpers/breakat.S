# BREAKAT n PROGRAM: runs PROGRAM; at its Nth key test does what the BIOS does
# on Ctrl-Break: calls interrupt 1Bh and puts a zero word into the keyboard
# buffer.
#include "run_hooked.inc"

    .text

AtNthKeyTest:
    int $0x1b
    mov $0x05, %ah
    xor %cx, %cx
    int $0x16
    ret

    .include "dos.inc"
