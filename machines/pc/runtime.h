// How a program ends on the virtual PC, and the run-time error report:
// RUNTIME_ERROR_REPORT (hardware/dos_errors.h) with the failing call's
// location.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// Thrown by the intro's ExitProgram; Machine::Run and the tests catch it.
struct ProgramExit {
    int code;
};

// The report for error `number` at a code address: SSSS:OOOO is its
// distance from the executable's load base, the high part as segment and
// the low 16 bits as offset.
std::string RunTimeErrorReport(uint8_t number, const void* address);

}  // namespace pc
