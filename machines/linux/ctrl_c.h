// Ctrl-C on the host: SIGINT only sets a flag; the next retrace wait ends
// the run with exit code 255, as DOS does, and no message (the program then
// ends by SIGINT: EndAsSignalled).
#pragma once

#include "hardware/dos_errors.h"

namespace host {

constexpr int CtrlCExitCode = dos::CtrlBreakExit;  // as DOS ends a program on Ctrl-C

void InstallCtrlCHandler();
bool CtrlCPressed();
void ForgetCtrlC();

}  // namespace host
