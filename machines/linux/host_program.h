// The host program: the command line, the chosen front end, and the intro
// run on a virtual PC.
#pragma once

#include <span>

namespace host {

constexpr int UsageExitCode = 64;        // a bad command line
constexpr int UnavailableExitCode = 69;  // the chosen front end cannot start, or the movie module cannot load
constexpr int OutputFileExitCode = 74;   // an output (a screenshot, a recording, standard output) could not be written

// `arguments` without the program name; returns the exit code.
int RunHostProgram(std::span<const char* const> arguments);

}  // namespace host
