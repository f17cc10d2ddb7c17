// Start-up and exit on the virtual PC, and the run-time error report: the
// display back on in text mode 3, then "Runtime error NNN at SSSS:OOOO." on
// standard output and exit code NNN.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// Thrown by ExitProgram; the host program and the tests catch it.
struct ProgramExit {
    int code;
};

// SSSS:OOOO for a code address: its distance from the executable's load
// base, the high part as segment and the low 16 bits as offset.
std::string CodeLocation(const void* address);

std::string RunTimeErrorReport(uint8_t number, const void* address);

// Ends the program with the report when `error` is not 0.
void CheckIo(uint16_t error, const void* address);

}  // namespace host
