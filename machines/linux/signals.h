// Signals on the host. Ctrl-C (SIGINT) and every other signal whose default
// ends the program (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, the real-time
// signals, ...) only set a flag: the next retrace wait ends the run, so the
// front end and the audio close as on any other exit, with 255 for Ctrl-C
// and 128 + its number for another; then EndAsSignalled ends the program by
// that signal's own default action, as a shell expects. A crash signal (SIGSEGV, SIGBUS,
// SIGABRT, SIGFPE, SIGILL) gives the terminal back at once and then takes its
// course. SIGPIPE and SIGXFSZ are ignored: a write to a closed pipe or past
// the file size limit fails, and is reported, instead of ending the program.
// While a view holds the terminal, Ctrl-Z (SIGTSTP) and SIGCONT only set
// flags too, for the view to give the terminal back before it stops and take
// it again after.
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

// Once the run is over: where a termination signal or Ctrl-C ended it, the
// program ends by that signal, taken as if it had never been caught (a shell
// loop stops at it); else returns.
void EndAsSignalled();

// Gives the terminal back: writes `reset` to `output` and, with a `mode`,
// sets it on `input`, with SIGTTOU blocked, so that it cannot stop the
// program where the shell has taken the terminal already (Ctrl-Z stopped a
// wrapper such as sh -c or make at once). Async-signal-safe.
void RestoreTerminal(int output, std::string_view reset, int input, const termios* mode);

// What a crash signal does to give the terminal back while a front end holds
// it: RestoreTerminal with these.
void HoldTerminal(int output, std::string_view reset, int input, const termios* mode);
void ReleaseTerminal();

// SIGTSTP and SIGCONT caught while a view holds the terminal; back to their
// default actions after.
void CatchStops();
void ReleaseStops();
// Whether SIGTSTP came, or SIGCONT, since the last call; each forgets it.
bool StopAsked();
bool Continued();
// Stops the program as SIGTSTP does by default (SIGTSTP is left so);
// returns once continued.
void StopNow();

}  // namespace host
