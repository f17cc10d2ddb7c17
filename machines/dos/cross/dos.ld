/* A DOS program in the tiny model: code, data and stack in one segment,
   offsets from 0, _start first. objcopy -O binary keeps what is loaded. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start)

SECTIONS
{
    . = 0;
    .text : { *(.text.start) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    __image_end = .;                /* what objcopy keeps ends here */
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*) *(COMMON)
        . = ALIGN(2);
        __bss_end = .;
    }
    /DISCARD/ : { *(.eh_frame*) *(.note*) *(.comment) *(.fini_array*) *(.dtors*) }
}

ASSERT(_start == 0, "_start must begin the image")
ASSERT(SIZEOF(.init_array) == 0, "static constructors are never run: make the object constexpr")
