// The intro in the page: the virtual PC with the browser's clock (or the
// virtual one, for tests), its frames on the canvas at each retrace, keys
// from the page, a Sound Blaster where the page can play music, and the end
// as DOS shows it: text mode, the program's output, the prompt and the keys
// left in the buffer.
#include <emscripten.h>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hardware/vga_registers.h"
#include "machines/pc/virtual_pc.h"
#include "machines/web/browser_clock.h"
#include "machines/web/page.h"
#include "machines/web/page_player.h"
#include "machines/web/shell.h"
#include "machines/web/text_screen.h"

namespace web {
namespace {
using vga::ScreenHeight;
using vga::ScreenWidth;

std::unique_ptr<pc::Machine> Machine;  // the last run's, for its end screen
TextCursor Cursor;

std::unique_ptr<pc::Clock> ClockFor(bool virtualTime) {
    if (virtualTime) return std::make_unique<pc::VirtualClock>();
    return std::make_unique<BrowserClock>();
}

constexpr size_t BytesPerPixel = 4;

void ToRgba(const std::array<pc::ShownFrame::Colour, vga::DacRegisters>& colours, const uint8_t* pixels, size_t count,
            uint8_t* out) {
    for (const uint8_t pixel : std::span(pixels, count)) {
        for (const uint8_t level : colours[pixel]) *out++ = level;
        *out++ = 0xFF;
    }
}

// The page at each retrace: the frame on the canvas, keys from the page.
// Virtual time never waits, so there each frame gives the browser its turn.
class PageFrontEnd : public pc::FrontEnd {
public:
    explicit PageFrontEnd(bool virtualTime) : virtualTime_(virtualTime) {}

    // Only what changed is converted and drawn: the rows from the first
    // changed one to the last, all of them when the colours changed.
    void ShowFrame(const pc::ShownFrame& frame, uint64_t framesShown) override {
        const auto colours = frame.Colours();
        if (frame.coloursChanged) {
            ToRgba(colours, frame.pixels.data(), frame.pixels.size(), rgba_.data());
            DrawFrame(rgba_.data(), ScreenWidth, ScreenHeight, 0, ScreenHeight);
        } else if (!frame.changed.empty()) {
            for (const auto [row, begin, end] : frame.changed) {
                const size_t at = size_t{row} * ScreenWidth + begin;
                ToRgba(colours, &frame.pixels[at], end - begin, &rgba_[at * BytesPerPixel]);
            }
            DrawFrame(rgba_.data(), ScreenWidth, ScreenHeight, frame.changed.front().row,
                      frame.changed.back().row + 1);
        }
        CountFrame(framesShown);
        if (virtualTime_) YieldToPage();
    }

    void MusicRefused(const std::string& line) override { ShowMusicRefusal(line); }

    std::optional<uint16_t> NextKey() override {
        const int key = TakePageKey();
        if (key == NoPageKey) return std::nullopt;
        return static_cast<uint16_t>(key);
    }

private:
    bool virtualTime_;
    std::array<uint8_t, ScreenWidth * ScreenHeight * BytesPerPixel> rgba_{};
};

std::unique_ptr<PageFrontEnd> FrontEnd;
}  // namespace
}  // namespace web

// Runs the intro once; returns its exit code.
extern "C" EMSCRIPTEN_KEEPALIVE int RunPageIntro(int virtualTime) {
    using namespace web;
    const auto card = PageCanPlayMusic() ? pc::SoundCard::Present : pc::SoundCard::Absent;
    Machine = std::make_unique<pc::Machine>(ClockFor(virtualTime != 0), card, std::make_unique<PagePlayer>());
    FrontEnd = std::make_unique<PageFrontEnd>(virtualTime != 0);
    Machine->Connect(*FrontEnd);
    const int code = Machine->Run(RunIntro);
    Cursor = {};
    WriteTeletype(Machine->Ram(), Cursor, ShellText(Machine->Output(), Machine->KeysLeft()));
    return code;
}

// The last run's end screen as text, for screen readers.
extern "C" EMSCRIPTEN_KEEPALIVE const char* EndScreenText() {
    using namespace web;
    static std::string text;
    text = ScreenText(Machine->Ram());
    return text.c_str();
}

// Draws the last run's end screen, with or without the cursor (it blinks).
extern "C" EMSCRIPTEN_KEEPALIVE void DrawEndScreen(int cursorVisible) {
    using namespace web;
    static std::vector<uint8_t> rgba(TextScreenWidth * TextScreenHeight * 4);
    RenderTextScreen(Machine->Ram(), Cursor, cursorVisible != 0, rgba.data());
    DrawTextScreen(rgba.data(), TextScreenWidth, TextScreenHeight);
}
