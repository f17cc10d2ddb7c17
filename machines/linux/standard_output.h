// Writing to the program's standard streams.
#pragma once

#include <string_view>

namespace host {

// Writes all of `text`; false when a write fails or a signal interrupts it.
bool WriteAll(int descriptor, std::string_view text);

// Writes `text`, what the intro wrote, to standard output with Linux's line
// ends (LF for DOS's CR LF), or where that fails (closed, full, a broken
// pipe) to standard error, so that a report reaches the user all the same.
void WriteStandardOutput(std::string_view text);

}  // namespace host
