// Ctrl-C on the host: SIGINT only sets a flag; the next retrace wait or key
// test ends the program with exit code 255 and no message.
#pragma once

namespace host {

constexpr int CtrlCExitCode = 255;

void InstallCtrlCHandler();
bool CtrlCPressed();
void ForgetCtrlC();
// Ends the program when Ctrl-C was pressed.
void CheckCtrlC();

}  // namespace host
