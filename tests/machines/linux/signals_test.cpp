// Ctrl-C and the termination signals end the intro at the next retrace wait,
// where the Linux program's front end answers whether to stop.
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "intro/screen.h"
#include "machines/linux/ctrl_c.h"
#include "machines/linux/program_front_end.h"
#include "machines/linux/signals.h"
#include "support/host_machine.h"

namespace {

class Signals : public HostMachine {
protected:
    Signals() {
        machine.Connect(program);
        machine.vga.SetMode(GraphicsMode);
    }
    ~Signals() override {
        for (int signal = 1; signal <= SIGRTMAX; ++signal)
            if (signal != SIGKILL && signal != SIGSTOP) std::signal(signal, SIG_DFL);
    }
    host::ProgramFrontEnd program{nullptr, nullptr, nullptr, std::nullopt, [](const std::string& line) { ADD_FAILURE() << line; }};
};

TEST_F(Signals, CtrlCEndsTheProgramAtTheNextRetraceWaitWithoutAMessage) {
    host::InstallCtrlCHandler();
    std::raise(SIGINT);
    EXPECT_EQ(ExitCodeOf([] { KeyWaiting(); }), -1) << "the key test goes on";
    EXPECT_EQ(ExitCodeOf(WaitRetrace), host::CtrlCExitCode);
    host::ForgetCtrlC();
    EXPECT_EQ(ExitCodeOf(WaitRetrace), -1) << "only once pressed";
    EXPECT_EQ(machine.Output(), "");
}

TEST_F(Signals, ATerminationSignalEndsTheProgramAtTheNextRetraceWaitWith128PlusItsNumber) {
    host::InstallSignalHandlers();
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        std::raise(signal);
        std::raise(SIGINT);
        EXPECT_EQ(ExitCodeOf(WaitRetrace), host::SignalExitBase + signal) << "before Ctrl-C's 255";
        host::ForgetTerminationSignal();
        EXPECT_EQ(ExitCodeOf(WaitRetrace), host::CtrlCExitCode);
        host::ForgetCtrlC();
        EXPECT_EQ(ExitCodeOf(WaitRetrace), -1);
    }
    EXPECT_EQ(machine.Output(), "");
}

// Every other signal whose default ends the program is taken as SIGTERM is.
TEST_F(Signals, EverySignalThatWouldEndTheProgramEndsItAtTheNextRetraceWait) {
    host::InstallSignalHandlers();
    std::vector<int> signals = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO,
                                SIGSYS,  SIGTRAP, SIGXCPU, SIGSTKFLT, SIGPWR};
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
    for (const int signal : signals) {
        SCOPED_TRACE(signal);
        std::raise(signal);
        EXPECT_EQ(ExitCodeOf(WaitRetrace), host::SignalExitBase + signal);
        host::ForgetTerminationSignal();
    }
}

// A write past the file size limit or into a closed pipe fails instead.
TEST_F(Signals, TheSignalsOfAFailedWriteAreIgnored) {
    host::InstallSignalHandlers();
    for (const int signal : {SIGXFSZ, SIGPIPE}) {
        SCOPED_TRACE(signal);
        std::raise(signal);
        EXPECT_EQ(ExitCodeOf(WaitRetrace), -1);
    }
}

// While a view holds the terminal, Ctrl-Z and SIGCONT only say they came,
// once each.
TEST_F(Signals, StopAndContinueAreFlagsWhileCaught) {
    host::CatchStops();
    EXPECT_FALSE(host::StopAsked());
    std::raise(SIGTSTP);
    std::raise(SIGCONT);
    EXPECT_TRUE(host::StopAsked());
    EXPECT_FALSE(host::StopAsked());
    EXPECT_TRUE(host::Continued());
    EXPECT_FALSE(host::Continued());
    EXPECT_EQ(ExitCodeOf(WaitRetrace), -1) << "neither ends the program";
    host::ReleaseStops();
    struct sigaction action {};
    sigaction(SIGTSTP, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL);
}

}  // namespace
