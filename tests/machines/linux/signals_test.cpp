// Ctrl-C and the termination signals end the intro at the next retrace wait,
// where the Linux program's front end answers whether to stop.
#include <gtest/gtest.h>

#include <csignal>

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
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL})
            std::signal(signal, SIG_DFL);
    }
    host::ProgramFrontEnd program{nullptr, nullptr, nullptr, std::nullopt};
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

}  // namespace
