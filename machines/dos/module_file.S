# LoadModule (module_file.h): the module file into DOS memory of its own,
# the header first, then, once the engine's loader has taken it, each part
# (the patterns, then every instrument's sample) to its paragraphs; then
# the engine repeats the short loops and checks what was placed. Every
# failure is a status; nothing stays allocated or open but a playing
# module's memory.
#
# Called from C++ with regparm(3): the name's address in EAX, the song's in
# EDX, the segment's in ECX; the status in EAX; EBX, ESI, EDI and EBP kept,
# as the C++ it calls keeps them.
#include "hardware/dos_functions.h"
#include "machines/dos/module_file.h"
        .code16
        .section .text.module_file, "ax"

        .equ FarChunk, 0x8000           # bytes a read, a whole number of paragraphs
        .equ FromStart, 0
        .equ FromEnd, 2

        .globl _Z10LoadModule8TextViewRN6player4SongERt  # LoadModule(TextView, player::Song&, uint16_t&)
        .type   _Z10LoadModule8TextViewRN6player4SongERt, @function
_Z10LoadModule8TextViewRN6player4SongERt:
        pushl   %ebp
        pushl   %edi
        pushl   %esi
        pushl   %ebx
        movw    %dx, %si                # the song
        movw    %cx, %di                # where its segment goes
        movw    $MODULE_FILE_CANNOT_READ, %bp   # the status
        movw    %ax, %bx
        cmpb    $MODULE_FILE_LONGEST_NAME, (%bx)
        ja      .Lanswer
        pushw   %ax                     # the DosFile
        movzwl  %sp, %ecx
        movl    $MODULE_FILE_LONGEST_NAME, %edx
        calll   _Z14OpenForReading8TextViewhR7DosFile
        testw   %ax, %ax
        jnz     .Lunopened
        movw    %sp, %bx
        movw    (%bx), %bx              # its handle, for every call to come
        movb    $DOS_READ, %ah          # the header, from the start where the file opened
        movw    $MODULE_FILE_HEADER_BYTES, %cx
        movw    $ModuleHeader, %dx
        int     $0x21
        jc      .Lclose
        cmpw    %cx, %ax
        jne     .Lclose
        movw    $DOS_SEEK << 8 | FromEnd, %ax   # the file's size
        xorw    %cx, %cx
        xorw    %dx, %dx
        int     $0x21
        jc      .Lclose
        pushw   %dx
        pushw   %ax
        popl    %edx
        movzwl  %si, %ecx
        movl    $ModuleHeader, %eax
        calll   _ZN6player16ReadModuleHeaderEPKhjRNS_4SongE
        testb   %al, %al
        jnz     .Lclose
        movzwl  MODULE_FILE_SONG_PARAGRAPHS(%si), %eax
        movzwl  %di, %edx
        calll   _Z18AllocateParagraphstRt
        testw   %ax, %ax
        jz      .Lallocated
        movw    $MODULE_FILE_OUT_OF_MEMORY, %bp
        jmp     .Lclose
.Lallocated:
        call    ReadParts
        jc      .Lfree
        movzwl  %si, %eax
        movzwl  (%di), %edx
        calll   _ZN6player16RepeatShortLoopsERKNS_4SongEt
        movzwl  %si, %eax
        movzwl  (%di), %edx
        calll   _ZN6player19HoldsProTrackerDataERNS_4SongEt
        testb   %al, %al
        jnz     .Lfree
        movw    $MODULE_FILE_PLAYING, %bp
        jmp     .Lclose
.Lfree:
        movzwl  (%di), %eax
        calll   _Z14FreeParagraphst
        jmp     .Lclose
.Lclose:
        movzwl  %sp, %eax
        calll   _Z5CloseR7DosFile
.Lunopened:
        popw    %ax
.Lanswer:
        movzwl  %bp, %eax
        popl    %ebx
        popl    %esi
        popl    %edi
        popl    %ebp
        retl
        .size   _Z10LoadModule8TextViewRN6player4SongERt, . - _Z10LoadModule8TextViewRN6player4SongERt

# Each part of the file to its paragraphs of the module's memory at (DI),
# with BX the file's handle and SI the song: DOS seeks to each part and
# reads it into DS:0 a chunk at a time, DS naming the target. The carry set
# when a seek fails or a read falls short. Keeps BX, SI, DI and BP.
ReadParts:
        pushw   %bp
        pushw   %si
        pushw   $MODULE_FILE_PARTS
        movzbl  MODULE_FILE_SONG_PATTERNS(%si), %eax    # the patterns, from paragraph 0
        shll    $MODULE_FILE_PATTERN_SHIFT, %eax
        movzwl  MODULE_FILE_SONG_PATTERNS_AT(%si), %edx
        movw    (%di), %bp
        addw    $MODULE_FILE_SONG_SAMPLES, %si
        jmp     2f
1:      movl    MODULE_FILE_SAMPLE_FILE_OFFSET(%si), %edx   # the next sample's
        movzwl  MODULE_FILE_SAMPLE_WORDS(%si), %eax
        addl    %eax, %eax
        movw    MODULE_FILE_SAMPLE_PARAGRAPH(%si), %bp
        addw    (%di), %bp
        addw    $MODULE_FILE_SAMPLE_BYTES, %si
2:      pushl   %eax                    # seek to EDX
        movl    %edx, %ecx
        shrl    $16, %ecx
        movw    $DOS_SEEK << 8 | FromStart, %ax
        int     $0x21
        popl    %eax
        jc      5f
3:      testl   %eax, %eax              # EAX bytes left of the part
        jz      4f
        movl    $FarChunk, %ecx
        cmpl    %ecx, %eax
        jae     6f
        movw    %ax, %cx
6:      pushl   %eax
        pushw   %ds
        movw    %bp, %ds
        xorw    %dx, %dx
        movb    $DOS_READ, %ah
        int     $0x21
        popw    %ds
        popl    %edx
        jc      5f
        cmpw    %ax, %cx
        stc
        jne     5f
        movl    %edx, %eax
        subl    %ecx, %eax
        addw    $FarChunk >> 4, %bp
        jmp     3b
4:      movw    %sp, %bp                # a part fewer: the count on the stack's top
        decw    (%bp)
        jnz     1b
5:      popw    %ax                     # the count; the carry as the parts left it
        popw    %si
        popw    %bp
        ret

        .section .bss.module_file, "aw", @nobits
ModuleHeader:
        .skip   MODULE_FILE_HEADER_BYTES
