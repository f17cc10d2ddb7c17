# GLYPHS file: writes the machine's 8x8 character glyphs into a new file:
# codes 0-127 from the ROM at F000:FA6E, then codes 128-255 from where
# interrupt vector 1Fh points, 1024 bytes each.
#include "hardware/bios_rom.h"
    .code16
    .text
Start:
    mov $CommandTail, %si
    call ReadWord
    call CreateFile
    jc Fail
    push %ds
    mov $BIOS_ROM_GLYPHS_SEGMENT, %ax
    mov %ax, %ds
    mov $BIOS_ROM_GLYPHS_OFFSET, %dx
    mov $1024, %cx
    call WriteFile
    pop %ds
    jc Fail
    push %ds
    xor %ax, %ax
    mov %ax, %ds
    lds BIOS_HIGH_GLYPHS_VECTOR * 4, %dx
    mov $1024, %cx
    call WriteFile
    pop %ds
    jc Fail
    call CloseFile
    xor %al, %al
    jmp Exit

    .include "dos.inc"
