// Where the Linux program shows the intro: the window or the terminal.
#pragma once

#include <string>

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
    // The presses of the recording key, which the intro never sees, since
    // the last call (after TakeKeyPresses); a view without one has none.
    virtual unsigned TakeRecordPresses() { return 0; }
    // Says that the view is being recorded into `name`; empty: no longer.
    virtual void ShowRecording(const std::string& name) { (void)name; }
    // Why the view can no longer show the intro (its output failed: a full
    // disk, a closed pipe), or empty; the run then ends.
    virtual std::string Failure() const { return {}; }
};

}  // namespace host
