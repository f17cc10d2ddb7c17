// Start-up and exit on the virtual PC, and the run-time error report: the
// display back on in text mode 3, then "Runtime error NNN at SSSS:OOOO." on
// standard output and exit code NNN.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// Writes all of `text`; false when a write fails or a signal interrupts it.
bool WriteAll(int descriptor, std::string_view text);

// Writes `text`, what the program wrote, to standard output, or where that
// fails (closed, full, a broken pipe) to standard error, so that a report
// reaches the user all the same.
void WriteStandardOutput(std::string_view text);

}  // namespace host
