/*
 * Turns SIGINT into a flag that can be polled and cleared.
 */
#include "machines/linux/ctrl_c.h"

#include <csignal>

namespace host {
namespace {
// A signal handler may portably write an object of this type.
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

}  // namespace host
