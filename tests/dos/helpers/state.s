# STATE file: writes the machine's state into a new file: the 256 interrupt
# vectors (the 1024 bytes at 0000:0000), then the video mode (one byte).
    .code16
    .text
Start:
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
    mov $1, %cx
    call WriteFile
    jc Fail
    call CloseFile
    xor %al, %al
    jmp Exit

    .include "dos.inc"

    .bss
VideoMode: .skip 1
