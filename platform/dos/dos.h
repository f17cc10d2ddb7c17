// What the parts of the DOS run-time library share.
#pragma once

#include <stdint.h>

// DOS functions (int 21h, AH).
enum DosFunction : uint8_t {
    SetVectorFunction = 0x25,
    GetTimeFunction = 0x2C,
    OpenFunction = 0x3D,
    CloseFunction = 0x3E,
    ReadFunction = 0x3F,
    WriteFunction = 0x40,
    SeekFunction = 0x42,
    ExitFunction = 0x4C,
};

struct DosRegisters {
    uint16_t ax, bx, cx, dx;
};

// Calls DOS; DS:DX addresses our own data. Returns 0, the DOS error number,
// or 150 + the code of a critical error met during the call.
uint16_t CallDos(DosRegisters& registers);

constexpr uint16_t DosCall(DosFunction function, uint8_t al = 0) {
    return static_cast<uint16_t>(function << 8 | al);
}

// Writes to standard output, so that `>` redirection captures it.
void WriteOutput(const char* text, uint16_t length);

// Ends the program with the run-time error report: "Runtime error NNN at
// SSSS:OOOO." with the segment relative to the program's first segment.
extern "C" [[noreturn]] void RunErrorAt(uint16_t code, uint16_t segment, uint16_t offset);

// Where the function this is inlined into returns to: the location a failed
// call reports.
[[gnu::always_inline]] inline uint16_t CallerOffset() {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
}
