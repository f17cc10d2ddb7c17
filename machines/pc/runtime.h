// How a program ends on the virtual PC, and the run-time error report:
// "Runtime error NNN at SSSS:OOOO." with the failing call's location.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// Thrown by the intro's ExitProgram; Machine::Run and the tests catch it.
struct ProgramExit {
    int code;
};

// SSSS:OOOO for a code address: its distance from the executable's load
// base, the high part as segment and the low 16 bits as offset.
std::string CodeLocation(const void* address);

std::string RunTimeErrorReport(uint8_t number, const void* address);

}  // namespace pc
