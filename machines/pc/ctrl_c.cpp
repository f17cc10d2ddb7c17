/*
 * The signal handler only sets a flag, as little else is allowed there; CheckCtrlC later ends the
 * program from ordinary code, unless ForgetCtrlC cleared the flag first.
 */
#include "machines/pc/ctrl_c.h"

#include <csignal>

#include "intro/machine.h"

namespace host {
namespace {
volatile std::sig_atomic_t Pressed = 0;

void OnInterrupt(int) { Pressed = 1; }
}  // namespace

void InstallCtrlCHandler() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

bool CtrlCPressed() { return Pressed != 0; }

void ForgetCtrlC() { Pressed = 0; }

void CheckCtrlC() {
    if (CtrlCPressed()) ExitProgram(CtrlCExitCode);
}

}  // namespace host
