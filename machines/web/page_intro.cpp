// The intro in the page: the virtual PC with the browser's clock (or the
// virtual one, for tests), its frames on the canvas at each retrace, keys
// from the page, a Sound Blaster where the page can play music, and the end
// as DOS shows it: text mode, the program's output, the prompt and the keys
// left in the buffer.
#include <emscripten.h>

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "intro/intro.h"
#include "machines/pc/machine.h"
#include "machines/pc/runtime.h"
#include "machines/web/browser_clock.h"
#include "machines/web/page.h"
#include "machines/web/shell.h"
#include "machines/web/text_screen.h"
#include "intro/screen.h"

namespace web {
namespace {
std::unique_ptr<host::Machine> Machine;  // the last run's, for its end screen
TextCursor Cursor;

std::unique_ptr<host::Clock> ClockFor(bool virtualTime) {
    if (virtualTime) return std::make_unique<host::VirtualClock>();
    return std::make_unique<BrowserClock>();
}

constexpr size_t BytesPerPixel = 4;

void ToRgba(const std::array<host::ShownFrame::Colour, 256>& colours, const uint8_t* pixels, size_t count,
            uint8_t* out) {
    for (const uint8_t pixel : std::span(pixels, count)) {
        for (const uint8_t level : colours[pixel]) *out++ = level;
        *out++ = 0xFF;
    }
}

// Only what changed is converted and drawn: the rows from the first changed
// one to the last, all of them when the colours changed.
void ShowFrame(const host::ShownFrame& frame) {
    static std::array<uint8_t, ScreenWidth * ScreenHeight * BytesPerPixel> rgba;
    const auto colours = frame.Colours();
    if (frame.coloursChanged) {
        ToRgba(colours, frame.pixels.data(), frame.pixels.size(), rgba.data());
        DrawFrame(rgba.data(), ScreenWidth, ScreenHeight, 0, ScreenHeight);
        return;
    }
    if (frame.changed.empty()) return;
    for (const auto [row, begin, end] : frame.changed) {
        const size_t at = size_t{row} * ScreenWidth + begin;
        ToRgba(colours, &frame.pixels[at], end - begin, &rgba[at * BytesPerPixel]);
    }
    DrawFrame(rgba.data(), ScreenWidth, ScreenHeight, frame.changed.front().row, frame.changed.back().row + 1);
}

// Virtual time never waits, so each frame gives the browser its turn.
void ConnectPage(host::Machine& machine, bool virtualTime) {
    machine.vga.onFrame = ShowFrame;
    machine.vga.onRetrace = [virtualTime](uint64_t frame) {
        CountFrame(frame);
        if (virtualTime) YieldToPage();
    };
    machine.keyboard.onTest = [&machine](uint64_t) {
        for (int key = TakePageKey(); key != NoPageKey; key = TakePageKey())
            machine.keyboard.Push(static_cast<uint16_t>(key));
    };
}
}  // namespace
}  // namespace web

// Runs the intro once; returns its exit code.
extern "C" EMSCRIPTEN_KEEPALIVE int RunPageIntro(int virtualTime) {
    using namespace web;
    const auto card = PageCanPlayMusic() ? host::SoundCard::Present : host::SoundCard::Absent;
    Machine = std::make_unique<host::Machine>(ClockFor(virtualTime != 0), card);
    ConnectPage(*Machine, virtualTime != 0);
    host::Attach(*Machine);
    int code = 0;
    try {
        RunIntro();
    } catch (const host::ProgramExit& exit) {
        code = exit.code;
    }
    Cursor = {};
    WriteTeletype(Machine->memory, Cursor, ShellText(Machine->output, Machine->keyboard.buffer));
    return code;
}

// Draws the last run's end screen, with or without the cursor (it blinks).
extern "C" EMSCRIPTEN_KEEPALIVE void DrawEndScreen(int cursorVisible) {
    using namespace web;
    static std::vector<uint8_t> rgba(TextScreenWidth * TextScreenHeight * 4);
    RenderTextScreen(Machine->memory, Cursor, cursorVisible != 0, rgba.data());
    DrawTextScreen(rgba.data(), TextScreenWidth, TextScreenHeight);
}
