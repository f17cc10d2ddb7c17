// Where the Linux program shows the intro: the window or the terminal.
#pragma once

#include "machines/pc/shown_frame.h"

namespace host {

class View {
public:
    virtual ~View() = default;
    // Shows a frame as the monitor received it.
    virtual void Present(const pc::ShownFrame& frame) = 0;
    // The key presses since the last call; a view handles its own events
    // (a resize, full screen, a minimised window) here too.
    virtual unsigned TakeKeyPresses() = 0;
};

}  // namespace host
