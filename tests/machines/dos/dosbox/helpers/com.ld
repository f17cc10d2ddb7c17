/* A DOS .COM program: one segment, loaded at offset 100h after the PSP. */
SECTIONS {
    . = 0x100;
    .text : { *(.text) *(.data) *(.rodata*) }
    .bss (NOLOAD) : { *(.bss) }
    ProgramEnd = .;
    /* Paragraphs from the PSP to the end, for int 21h AH=4Ah. */
    ProgramParagraphs = (ProgramEnd + 15) / 16;
    /DISCARD/ : { *(.note*) *(.comment) }
}
