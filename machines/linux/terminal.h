// The terminal front end: half-block characters, each showing two pixel rows,
// scaled to fit, in as many colours as the terminal has. A key with a
// character stays in the terminal's input queue for the shell afterwards;
// Esc and the sequences that start with it (arrows, function keys) are taken,
// so that the shell does not read them as the start of a sequence. Ctrl-Z
// gives the terminal back before the program stops; once continued, the
// terminal is taken again and the frame drawn whole.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machines/linux/terminal_colours.h"
#include "machines/linux/view.h"

namespace host {

class Terminal : public View {
public:
    // Throws std::runtime_error when standard input is no terminal: no key
    // could end the intro.
    Terminal();
    ~Terminal() override;
    void Present(const pc::ShownFrame& frame) override;
    unsigned TakeKeyPresses() override;
    std::string Failure() const override { return failure_; }

    using Colour = Rgb;
    struct Cell {
        Colour top, bottom;
        bool operator==(const Cell&) const = default;
    };

private:
    termios savedMode_;
    bool keySeen_ = false;
    std::string keyKeptProblem_;  // why the key could not go back to the shell
    ColourDepth depth_ = ColourDepthOfEnvironment();
    int columns_ = 0, rows_ = 0;  // the picture's size in cells
    int left_ = 0, top_ = 0;      // where it starts, 0-based
    std::vector<Cell> shown_;     // what the terminal shows now
    std::string output_;
    std::string failure_;
    bool Write(std::string_view text);  // to standard output; false, the failure kept, when it fails
    void Fit();
    void Take();
    void GiveBack();
    void FollowStopsAndContinues();
};

// The picture as cells: 320x200 averaged down to `columns` x 2*`rows` pixels.
std::vector<Terminal::Cell> ScaleToCells(const uint8_t* rgb, int columns, int rows);

// Where the picture stands in a terminal of `width` x `height` cells: the
// largest 4:3 area it holds, in cells of 1x2 square pixels, centred; 0-based.
struct PictureCells {
    int columns, rows, left, top;
};
PictureCells FitPicture(int width, int height);

}  // namespace host
