// What the parts of the DOS run-time library share.
#pragma once

#include <stdint.h>

#include "hardware/dos_functions.h"
#include "intro/machine.h"

// DOS functions (int 21h, AH).
enum DosFunction : uint8_t {
    SetDateFunction = DOS_SET_DATE,
    SetTimeFunction = DOS_SET_TIME,
    ReadFunction = DOS_READ,
};

constexpr uint16_t DosCall(DosFunction function, uint8_t al = 0) {
    return static_cast<uint16_t>(function << 8 | al);
}

// File calls without the I/O check (dos_calls.S, beside the checked ones of
// intro/machine.h): each returns 0, the DOS error number, or 150 + the code
// of a critical error met during the call.
enum SeekOrigin : uint8_t { FromStart = 0, FromCurrent = 1, FromEnd = 2 };
// Opens `name`, cut to `maxLength` characters, for reading.
uint16_t OpenForReading(TextView name, uint8_t maxLength, DosFile& file);
// Moves the file pointer; `position` is the new position from the start.
uint16_t SeekIn(DosFile& file, SeekOrigin origin, uint32_t& position);
uint16_t ReadInto(DosFile& file, void* buffer, uint16_t count, uint16_t& got);
uint16_t Close(DosFile& file);

// Conventional memory from DOS; each returns 0 or the DOS error.
uint16_t AllocateParagraphs(uint16_t count, uint16_t& segment);
uint16_t FreeParagraphs(uint16_t segment);

// Writes to standard output, so that `>` redirection captures it.
void WriteOutput(const char* text, uint16_t length);

// Ends the program with the run-time error report: "Runtime error NNN at
// SSSS:OOOO." with the segment relative to the program's first segment.
extern "C" [[noreturn]] void RunErrorAt(uint16_t code, uint16_t segment, uint16_t offset);

// The program's one segment (tiny model).
inline uint16_t ProgramSegment() {
    uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

// Where the function this is inlined into returns to: the location a failed
// call reports.
[[gnu::always_inline]] inline uint16_t CallerOffset() {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
}
