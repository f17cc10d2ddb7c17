/*
 * Issues DOS calls from a register set and reduces the carry flag, AX and the critical-error code
 * to one result, 0 for success.
 */
#include "machines/dos/dos.h"

// Set by the critical-error handler during a DOS call: 150 + its code.
extern "C" volatile uint8_t CriticalError;

uint16_t CallDos(DosRegisters& registers) {
    // Cleared before each call, so that an earlier call's code is not reported again.
    CriticalError = 0;
    bool failed;
    asm volatile("int $0x21"
                 : "+a"(registers.ax), "+b"(registers.bx), "+c"(registers.cx), "+d"(registers.dx),
                   "=@ccc"(failed)
                 :
                 : "memory");
    if (!failed) return 0;
    // The critical error goes first; AX holds the DOS error number only because carry is set.
    return CriticalError != 0 ? CriticalError : registers.ax;
}

void WriteOutput(const char* text, uint16_t length) {
    constexpr uint16_t StandardOutput = 1;
    DosRegisters registers{DosCall(WriteFunction), StandardOutput, length,
                           static_cast<uint16_t>(reinterpret_cast<uintptr_t>(text))};
    CallDos(registers);
}
