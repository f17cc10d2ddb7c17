// Where finished frames go and where keys come from: the window, the terminal.
#pragma once

#include "machines/pc/keyboard.h"
#include "machines/pc/machine.h"
#include "machines/pc/shown_frame.h"

namespace host {

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Called when a retrace begins in mode 13h. A front end handles its
    // window events here too.
    virtual void Present(const ShownFrame& frame) = 0;
    // Puts keys the user pressed into the BIOS buffer.
    virtual void PollKeys(Keyboard& keyboard) = 0;
};

// Shows the machine's frames in `frontEnd` (the VGA's onFrame) and takes keys
// from it at each key test (the keyboard's onTest).
void Connect(Machine& machine, FrontEnd& frontEnd);

}  // namespace host
