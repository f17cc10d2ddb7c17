#include "machines/linux/signals.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "machines/linux/ctrl_c.h"
#include "machines/linux/standard_output.h"

namespace host {
namespace {
// Those whose default ends the program, but Ctrl-C's, the crash signals and
// the ignored ones; the real-time signals as well.
constexpr std::array TerminationSignals = {SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                           SIGPROF, SIGIO,     SIGSYS,  SIGTRAP, SIGXCPU, SIGSTKFLT, SIGPWR};
constexpr std::array CrashSignals = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};
constexpr std::array IgnoredSignals = {SIGPIPE, SIGXFSZ};

volatile std::sig_atomic_t Received = 0;
volatile std::sig_atomic_t StopSignalled = 0;
volatile std::sig_atomic_t ContinueSignalled = 0;

// Filled before Holding is set, so a handler never sees half of it.
struct HeldTerminal {
    int output = -1;
    std::array<char, 64> reset{};
    size_t resetLength = 0;
    int input = -1;
    bool restoreMode = false;
    termios mode{};
};
HeldTerminal Held;
volatile std::sig_atomic_t Holding = 0;

// The actions the crash handler hands each crash signal back to.
std::array<struct sigaction, CrashSignals.size()> Previous{};

void OnTermination(int signal) { Received = signal; }
void OnStop(int) { StopSignalled = 1; }
void OnContinue(int) { ContinueSignalled = 1; }

void Catch(int signal, void (*handler)(int)) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handler;  // no SA_RESTART: a blocked write returns
    ::sigaction(signal, &action, nullptr);
}

// Async-signal-safe: write, tcsetattr, pthread_sigmask, sigaction and raise only.
void OnCrash(int signal, siginfo_t* info, void*) {
    if (Holding) {
        Holding = 0;
        RestoreTerminal(Held.output, {Held.reset.data(), Held.resetLength}, Held.input,
                        Held.restoreMode ? &Held.mode : nullptr);
    }
    for (size_t i = 0; i < CrashSignals.size(); ++i)
        if (CrashSignals[i] == signal) ::sigaction(signal, &Previous[i], nullptr);
    // A fault comes again when the instruction is retried; a signal that
    // was sent is sent once more, to be taken as it would have been.
    if (info->si_code <= 0) std::raise(signal);
}
}  // namespace

void InstallSignalHandlers() {
    InstallCtrlCHandler();
    for (int signal : TerminationSignals) Catch(signal, OnTermination);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Catch(signal, OnTermination);
    for (int signal : IgnoredSignals) Catch(signal, SIG_IGN);
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    action.sa_sigaction = OnCrash;
    for (size_t i = 0; i < CrashSignals.size(); ++i) ::sigaction(CrashSignals[i], &action, &Previous[i]);
}

int TerminationSignal() { return Received; }

void ForgetTerminationSignal() { Received = 0; }

std::optional<uint8_t> SignalledExit() {
    if (const int signal = TerminationSignal()) return static_cast<uint8_t>(SignalExitBase + signal);
    if (CtrlCPressed()) return CtrlCExitCode;
    return std::nullopt;
}

void EndAsSignalled() {
    const int signal = TerminationSignal() ? TerminationSignal() : CtrlCPressed() ? SIGINT : 0;
    if (!signal) return;
    std::fflush(nullptr);
    Catch(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
}

void RestoreTerminal(int output, std::string_view reset, int input, const termios* mode) {
    sigset_t terminalStop, before;
    sigemptyset(&terminalStop);
    sigaddset(&terminalStop, SIGTTOU);
    ::pthread_sigmask(SIG_BLOCK, &terminalStop, &before);
    WriteAll(output, reset);
    if (mode) ::tcsetattr(input, TCSANOW, mode);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void HoldTerminal(int output, std::string_view reset, int input, const termios* mode) {
    Holding = 0;
    Held.output = output;
    Held.resetLength = std::min(reset.size(), Held.reset.size());
    std::memcpy(Held.reset.data(), reset.data(), Held.resetLength);
    Held.input = input;
    Held.restoreMode = mode != nullptr;
    if (mode) Held.mode = *mode;
    Holding = 1;
}

void ReleaseTerminal() { Holding = 0; }

void CatchStops() {
    Catch(SIGTSTP, OnStop);
    Catch(SIGCONT, OnContinue);
}

void ReleaseStops() {
    Catch(SIGTSTP, SIG_DFL);
    Catch(SIGCONT, SIG_DFL);
}

bool StopAsked() {
    const bool asked = StopSignalled != 0;
    StopSignalled = 0;
    return asked;
}

bool Continued() {
    const bool continued = ContinueSignalled != 0;
    ContinueSignalled = 0;
    return continued;
}

void StopNow() {
    Catch(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP);
}

}  // namespace host
