#include "machines/linux/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "machines/linux/standard_output.h"
#include "machines/linux/signals.h"
#include "hardware/vga_registers.h"

namespace host {
namespace {
constexpr int FallbackColumns = 80;
constexpr int FallbackRows = 24;
constexpr std::string_view TakeScreen = "\x1b[?1049h\x1b[?25l\x1b[2J";  // own screen, no cursor
constexpr std::string_view GiveScreenBack = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr std::string_view UpperHalf = "\u2580";

constexpr char Escape = '\x1b';

// One SGR sequence for the colours of `cell` that differ from `pen`'s.
void AppendColours(std::string& out, ColourDepth depth, const std::optional<Terminal::Cell>& pen,
                   const Terminal::Cell& cell) {
    std::string parameters;
    auto add = [&](bool background, Terminal::Colour colour) {
        if (!parameters.empty()) parameters += ';';
        parameters += SgrColour(depth, background, colour);
    };
    if (!pen || pen->top != cell.top) add(false, cell.top);
    if (!pen || pen->bottom != cell.bottom) add(true, cell.bottom);
    if (!parameters.empty()) out += "\x1b[" + parameters + "m";
}

// The settings of the terminal on standard input, which the keys come from.
termios KeyboardSettings() {
    termios settings{};
    if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &settings) != 0)
        throw std::runtime_error("standard input is no terminal, so no key could end the intro: use --headless "
                                 "--key-after-frames N");
    return settings;
}

// What the keyboard has typed so far, read from the terminal. A key whose
// bytes start with Esc (Esc itself, an arrow's or function key's sequence)
// stays read; anything else goes back into the input queue, for the shell.
// Returns why it could not go back (a kernel without TIOCSTI), or nothing.
std::string TakeOnlyEscapeSequences(int terminal) {
    char typed[64];
    const ssize_t count = ::read(terminal, typed, sizeof typed);
    if (count <= 0 || typed[0] == Escape) return {};
    for (ssize_t i = 0; i < count; ++i)
        if (::ioctl(terminal, TIOCSTI, &typed[i]) != 0) return std::strerror(errno);
    return {};
}

// Mean colour of the source pixels [x0, x1) x [y0, y1).
Terminal::Colour Average(const uint8_t* rgb, int x0, int x1, int y0, int y1) {
    unsigned sum[3] = {};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) sum[c] += rgb[(y * vga::ScreenWidth + x) * 3 + c];
    const unsigned count = static_cast<unsigned>((x1 - x0) * (y1 - y0));
    return {static_cast<uint8_t>(sum[0] / count), static_cast<uint8_t>(sum[1] / count),
            static_cast<uint8_t>(sum[2] / count)};
}
}  // namespace

std::vector<Terminal::Cell> ScaleToCells(const uint8_t* rgb, int columns, int rows) {
    std::vector<Terminal::Cell> cells(static_cast<size_t>(columns * rows));
    const int height = rows * 2;
    auto span = [](int i, int count, int size) {
        const int from = i * size / count;
        return std::pair{from, std::max(from + 1, (i + 1) * size / count)};
    };
    for (int row = 0; row < rows; ++row) {
        const auto [top0, top1] = span(row * 2, height, vga::ScreenHeight);
        const auto [bottom0, bottom1] = span(row * 2 + 1, height, vga::ScreenHeight);
        for (int column = 0; column < columns; ++column) {
            const auto [x0, x1] = span(column, columns, vga::ScreenWidth);
            cells[static_cast<size_t>(row * columns + column)] = {
                Average(rgb, x0, x1, top0, top1), Average(rgb, x0, x1, bottom0, bottom1)};
        }
    }
    return cells;
}

Terminal::Terminal() : savedMode_(KeyboardSettings()) {
    HoldTerminal(STDOUT_FILENO, GiveScreenBack, STDIN_FILENO, &savedMode_);
    CatchStops();
    Take();
}

Terminal::~Terminal() {
    ReleaseTerminal();
    GiveBack();
    ReleaseStops();
    if (StopAsked()) StopNow();  // a Ctrl-Z that came after the last frame
    if (!keyKeptProblem_.empty())
        std::fprintf(stderr, "dorvane: the key that ended the intro could not be left for the shell (%s)\n",
                     keyKeptProblem_.c_str());
}

// Keys count at once and unseen; the picture on a screen of its own, with no
// cursor, drawn whole at the next frame.
void Terminal::Take() {
    termios mode = savedMode_;
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
    Write(TakeScreen);
    shown_.clear();
}

bool Terminal::Write(std::string_view text) {
    const bool written = WriteAll(STDOUT_FILENO, text);
    if (!written && failure_.empty()) failure_ = std::string("cannot write to standard output: ") + std::strerror(errno);
    return written;
}

// The screen, the cursor and the settings as they were. TCSANOW keeps the
// input queue: the key that ended the intro is the shell's.
void Terminal::GiveBack() { RestoreTerminal(STDOUT_FILENO, GiveScreenBack, STDIN_FILENO, &savedMode_); }

// Ctrl-Z: the terminal given back, then the stop. Continued (after our stop
// or anybody's SIGSTOP), or where no stop could happen (a process group the
// shell has left), the terminal is taken again.
void Terminal::FollowStopsAndContinues() {
    const bool stopAsked = StopAsked();
    if (stopAsked) {
        GiveBack();
        StopNow();
        CatchStops();
    }
    if (Continued() || stopAsked) Take();
}

PictureCells FitPicture(int width, int height) {
    const int columns = std::min({width, height * 2 * 4 / 3, static_cast<int>(vga::ScreenWidth)});
    const int rows = std::max(1, columns * 3 / 4 / 2);
    return {columns, rows, (width - columns) / 2, (height - rows) / 2};
}

// The picture as large as the terminal's size allows.
void Terminal::Fit() {
    winsize size{};
    int width = FallbackColumns, height = FallbackRows;
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        width = size.ws_col;
        height = size.ws_row;
    }
    const PictureCells fit = FitPicture(width, height);
    if (fit.columns == columns_ && fit.rows == rows_) return;
    columns_ = fit.columns;
    rows_ = fit.rows;
    left_ = fit.left;
    top_ = fit.top;
    shown_.clear();
    output_ += "\x1b[0m\x1b[2J";
}

void Terminal::Present(const pc::ShownFrame& frame) {
    FollowStopsAndContinues();
    Fit();
    std::vector<Cell> cells = ScaleToCells(frame.Rgb().data(), columns_, rows_);
    for (Cell& cell : cells) cell = {Nearest(depth_, cell.top), Nearest(depth_, cell.bottom)};
    const bool redrawAll = shown_.size() != cells.size();
    std::optional<Cell> pen;  // the colours last set on this frame
    int nextIndex = -1;       // where the cursor stands after the last cell written
    for (int index = 0; index < static_cast<int>(cells.size()); ++index) {
        const Cell& cell = cells[static_cast<size_t>(index)];
        if (!redrawAll && shown_[static_cast<size_t>(index)] == cell) continue;
        if (nextIndex >= 0 && index > nextIndex && index / columns_ == nextIndex / columns_)
            output_ += "\x1b[" + std::to_string(index - nextIndex) + "C";  // forward on the same row
        else if (index != nextIndex)
            output_ += "\x1b[" + std::to_string(top_ + index / columns_ + 1) + ";" +
                       std::to_string(left_ + index % columns_ + 1) + "H";
        AppendColours(output_, depth_, pen, cell);
        pen = cell;
        output_ += UpperHalf;
        nextIndex = (index + 1) % columns_ == 0 ? -1 : index + 1;
    }
    // A frame that did not reach the terminal whole is drawn whole next time.
    if (Write(output_)) shown_ = cells;
    else shown_.clear();
    output_.clear();
}

// One press is all the intro needs; a key with a character stays in the
// input queue.
unsigned Terminal::TakeKeyPresses() {
    if (keySeen_) return 0;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    keySeen_ = ::poll(&input, 1, 0) > 0 && (input.revents & POLLIN);
    if (keySeen_) keyKeptProblem_ = TakeOnlyEscapeSequences(STDIN_FILENO);
    return keySeen_ ? 1 : 0;
}

}  // namespace host
