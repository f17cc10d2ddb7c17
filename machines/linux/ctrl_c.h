// Ctrl-C on the host: SIGINT only sets a flag; the next retrace wait ends
// the program with exit code 255 and no message.
#pragma once

namespace host {

constexpr int CtrlCExitCode = 255;

void InstallCtrlCHandler();
bool CtrlCPressed();
void ForgetCtrlC();

}  // namespace host
