// Signals on the host. Ctrl-C (SIGINT), SIGTERM, SIGHUP and SIGQUIT only set
// a flag: the next retrace wait ends the program, so the front end and the
// audio close as on any other exit; the termination signals end it with
// 128 + their number. A crash signal (SIGSEGV, SIGBUS, SIGABRT,
// SIGFPE, SIGILL) gives the terminal back at once and then takes its course.
// A write to a closed pipe fails with EPIPE instead of ending the program.
#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

constexpr int SignalExitBase = 128;

void InstallSignalHandlers();

// The termination signal received, or 0.
int TerminationSignal();
void ForgetTerminationSignal();

// The exit code a termination signal or Ctrl-C asks for, if one came.
std::optional<uint8_t> SignalledExit();

// What a crash signal does to give the terminal back while a front end holds
// it: writes `reset` to `output` and, with a `mode`, sets it on `input`.
void HoldTerminal(int output, std::string_view reset, int input, const termios* mode);
void ReleaseTerminal();

}  // namespace host
