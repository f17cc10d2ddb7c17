# DOS's calls for the run-time library: memory, standard output, and the
# file calls, read-only: those of intro/machine.h with the I/O check (a
# failing call ends the program with the run-time error report at the
# location it returns to) and those of dos.h without it (0 or the error).
#
# Called from C++ with regparm(3): arguments in EAX, EDX, ECX, a fourth on
# the stack above the 32-bit return address; the result in EAX; EBX, ESI,
# EDI and EBP kept. A DosFile is its handle; names are length-prefixed.
#include "hardware/dos_errors.h"
#include "hardware/dos_functions.h"
        .code16
        .section .text.dos_calls, "ax"

        .equ MaxNameLength, 79
        .equ ReadOnly, 0
        .equ FromStart, 0
        .equ FromCurrent, 1
        .equ FromEnd, 2
        .equ StandardOutput, 1

# int 21h with the registers as set. A failure leaves the carry set and AX
# the error: 150 + its code when a critical error came, else DOS's number.
DosInt:
        movb    $0, CriticalError
        int     $0x21
        jnc     1f
        cmpb    $0, CriticalError
        je      2f
        movzbw  CriticalError, %ax
2:      stc
1:      ret

# Copies the text at DX, cut to CL characters, into FileName with a zero
# after it; DX = FileName, AX = open for reading.
NameToOpen:
        pushw   %si
        pushw   %di
        movw    %dx, %si
        lodsb
        cmpb    %cl, %al
        jbe     1f
        movb    %cl, %al
1:      movzbw  %al, %cx
        movw    $FileName, %di
        rep movsb
        movb    $0, (%di)
        movw    $FileName, %dx
        movw    $DOS_OPEN << 8 | ReadOnly, %ax
        popw    %di
        popw    %si
        ret

# BX = the handle of the DosFile at AX.
.macro HANDLE
        movw    %ax, %bx
        movw    (%bx), %bx
.endm

# The unchecked calls' end, with EBX saved on the stack: 0 or the error.
Result:
        jc      1f
        xorw    %ax, %ax
1:      movzwl  %ax, %eax
# Every call's end: EBX back, to C++.
Done:
        popl    %ebx
        retl

# The checked calls' DOS call, near-called by a function that saved EBX
# first: on failure the report names where that function returns to.
Checked:
        call    DosInt
        jc      Failed
        ret
Failed:                                 # near-called too, with the error in AX
        movw    6(%esp), %cx            # the return address
        xorw    %dx, %dx                # in the program's first segment
        jmp     RunErrorAt

        .globl _Z11WriteOutputPKct          # WriteOutput(const char*, uint16_t)
        .type   _Z11WriteOutputPKct, @function
_Z11WriteOutputPKct:
        pushl   %ebx
        movw    %dx, %cx
        movw    %ax, %dx
        movw    $StandardOutput, %bx
        movb    $DOS_WRITE, %ah
        int     $0x21
        jmp     Done
        .size   _Z11WriteOutputPKct, . - _Z11WriteOutputPKct

        .globl _Z14OpenForReading8TextViewhR7DosFile  # OpenForReading(TextView, uint8_t, DosFile&)
        .type   _Z14OpenForReading8TextViewhR7DosFile, @function
_Z14OpenForReading8TextViewhR7DosFile:
        pushl   %ebx
        movw    %cx, %bx
        movb    %dl, %cl
        movw    %ax, %dx
        call    NameToOpen
        call    DosInt
        movw    %ax, (%bx)
        jmp     Result
        .size   _Z14OpenForReading8TextViewhR7DosFile, . - _Z14OpenForReading8TextViewhR7DosFile

        .globl _Z6SeekInR7DosFile10SeekOriginRj  # SeekIn(DosFile&, SeekOrigin, uint32_t&)
        .type   _Z6SeekInR7DosFile10SeekOriginRj, @function
_Z6SeekInR7DosFile10SeekOriginRj:
        pushl   %ebx
        pushw   %si
        HANDLE
        movw    %cx, %si
        movb    %dl, %al
        movb    $DOS_SEEK, %ah
        movw    (%si), %dx
        movw    2(%si), %cx
        call    DosInt
        movw    %ax, (%si)
        movw    %dx, 2(%si)
        popw    %si
        jmp     Result
        .size   _Z6SeekInR7DosFile10SeekOriginRj, . - _Z6SeekInR7DosFile10SeekOriginRj

        .globl _Z8ReadIntoR7DosFilePvtRt    # ReadInto(DosFile&, void*, uint16_t, uint16_t& got)
        .type   _Z8ReadIntoR7DosFilePvtRt, @function
_Z8ReadIntoR7DosFilePvtRt:
        pushl   %ebx
        HANDLE
        movb    $DOS_READ, %ah
        call    DosInt
        movw    8(%esp), %bx            # got
        movw    %ax, (%bx)
        jmp     Result
        .size   _Z8ReadIntoR7DosFilePvtRt, . - _Z8ReadIntoR7DosFilePvtRt

        .globl _Z5CloseR7DosFile            # Close(DosFile&)
        .type   _Z5CloseR7DosFile, @function
_Z5CloseR7DosFile:
        pushl   %ebx
        HANDLE
        movb    $DOS_CLOSE, %ah
        call    DosInt
        jmp     Result
        .size   _Z5CloseR7DosFile, . - _Z5CloseR7DosFile

        .globl _Z8OpenFileR7DosFile8TextView  # OpenFile(DosFile&, TextView)
        .type   _Z8OpenFileR7DosFile8TextView, @function
_Z8OpenFileR7DosFile8TextView:
        pushl   %ebx
        movw    %ax, %bx
        movb    $MaxNameLength, %cl
        call    NameToOpen
        call    Checked
        movw    %ax, (%bx)
        jmp     Done
        .size   _Z8OpenFileR7DosFile8TextView, . - _Z8OpenFileR7DosFile8TextView

        .globl _Z8SeekFileR7DosFilej        # SeekFile(DosFile&, uint32_t)
        .type   _Z8SeekFileR7DosFilej, @function
_Z8SeekFileR7DosFilej:
        pushl   %ebx
        HANDLE
        movl    %edx, %ecx
        shrl    $16, %ecx
        movw    $DOS_SEEK << 8 | FromStart, %ax
        call    Checked
        jmp     Done
        .size   _Z8SeekFileR7DosFilej, . - _Z8SeekFileR7DosFilej

        .globl _Z9ReadBlockR7DosFilePvt     # ReadBlock(DosFile&, void*, uint16_t)
        .type   _Z9ReadBlockR7DosFilePvt, @function
_Z9ReadBlockR7DosFilePvt:
        pushl   %ebx
        HANDLE
        movb    $DOS_READ, %ah
        call    Checked
        movzwl  %ax, %eax
        jmp     Done
        .size   _Z9ReadBlockR7DosFilePvt, . - _Z9ReadBlockR7DosFilePvt

        .globl _Z9ReadExactR7DosFilePvt     # ReadExact(DosFile&, void*, uint16_t)
        .type   _Z9ReadExactR7DosFilePvt, @function
_Z9ReadExactR7DosFilePvt:
        pushl   %ebx
        HANDLE
        movb    $DOS_READ, %ah
        call    Checked
        cmpw    %cx, %ax
        je      1f
        movw    $DOS_SHORT_READ, %ax
        call    Failed
1:      jmp     Done
        .size   _Z9ReadExactR7DosFilePvt, . - _Z9ReadExactR7DosFilePvt

# The size from the end's position, the file pointer put back where it was.
        .globl _Z8FileSizeR7DosFile         # FileSize(DosFile&)
        .type   _Z8FileSizeR7DosFile, @function
_Z8FileSizeR7DosFile:
        pushl   %ebx
        HANDLE
        movw    $DOS_SEEK << 8 | FromCurrent, %ax
        call    SeekNowhere
        movw    %ax, Position
        movw    %dx, Position + 2
        movw    $DOS_SEEK << 8 | FromEnd, %ax
        call    SeekNowhere
        xchgw   %ax, Position           # the size stays, the position comes back
        xchgw   %dx, Position + 2
        movw    %dx, %cx
        movw    %ax, %dx
        movw    $DOS_SEEK << 8 | FromStart, %ax
        call    Checked
        movl    Position, %eax
        jmp     Done
SeekNowhere:                            # a checked seek by 0 from where AL says
        xorw    %cx, %cx
        xorw    %dx, %dx
        popw    SeekReturn              # so that Checked finds the caller where it looks
        call    Checked
        jmp     *SeekReturn
        .size   _Z8FileSizeR7DosFile, . - _Z8FileSizeR7DosFile

        .globl _Z9CloseFileR7DosFile        # CloseFile(DosFile&)
        .type   _Z9CloseFileR7DosFile, @function
_Z9CloseFileR7DosFile:
        pushl   %ebx
        HANDLE
        movb    $DOS_CLOSE, %ah
        call    Checked
        jmp     Done
        .size   _Z9CloseFileR7DosFile, . - _Z9CloseFileR7DosFile

        .globl _Z18AllocateParagraphstRt    # AllocateParagraphs(uint16_t count, uint16_t& segment)
        .type   _Z18AllocateParagraphstRt, @function
_Z18AllocateParagraphstRt:
        pushl   %ebx
        movw    %ax, %bx
        movb    $DOS_ALLOCATE, %ah
        pushw   %dx
        call    DosInt
        popw    %bx
        movw    %ax, (%bx)
        jmp     Result
        .size   _Z18AllocateParagraphstRt, . - _Z18AllocateParagraphstRt

# ES names the block for a moment; the program keeps ES = DS.
        .globl _Z14FreeParagraphst          # FreeParagraphs(uint16_t segment)
        .type   _Z14FreeParagraphst, @function
_Z14FreeParagraphst:
        pushl   %ebx
        pushw   %es
        movw    %ax, %es
        movb    $DOS_FREE, %ah
        call    DosInt
        popw    %es
        jmp     Result
        .size   _Z14FreeParagraphst, . - _Z14FreeParagraphst

        .section .bss.dos_calls, "aw", @nobits
FileName:
        .skip   MaxNameLength + 1
        .balign 2
Position:
        .skip   4
SeekReturn:
        .skip   2
