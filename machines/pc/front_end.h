// What shows the virtual PC to somebody: a window, a terminal, a page, a
// recording, nothing. The machine calls it from one place, the retrace
// wait, where machine time passes: the music due by then, the frame the
// monitor received, the keys pressed meanwhile, whether to stop; and from
// the module player's start, why the music cannot play.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "machines/pc/shown_frame.h"

namespace pc {

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Machine time has come to `now`: the music due by then.
    virtual void SamplesDue(double now) { (void)now; }
    // A retrace began in mode 13h: `frame` is what the monitor received,
    // with the runs that changed; `framesShown` counts the frames so far.
    virtual void ShowFrame(const ShownFrame& frame, uint64_t framesShown) {
        (void)frame;
        (void)framesShown;
    }
    // The next key pressed since the last call, as a BIOS word (scan code
    // high, ASCII low); nothing when no more.
    virtual std::optional<uint16_t> NextKey() { return std::nullopt; }
    // The module could not be played: `line` says why, and that the intro
    // runs without music.
    virtual void MusicRefused(const std::string& line) { (void)line; }
    // An exit code when the program must end now (a signal, Ctrl-C).
    virtual std::optional<uint8_t> StopRequested() { return std::nullopt; }
};

}  // namespace pc
