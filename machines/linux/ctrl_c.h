// Ctrl-C on the host: SIGINT only sets a flag; the next retrace wait ends
// the program with exit code 255 and no message.
#pragma once

#include "hardware/dos_errors.h"

namespace host {

constexpr int CtrlCExitCode = dos::CtrlBreakExit;  // as DOS ends a program on Ctrl-C

void InstallCtrlCHandler();
bool CtrlCPressed();
void ForgetCtrlC();

}  // namespace host
