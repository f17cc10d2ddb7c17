/*
 * Shows frames in an SDL window, scaled by whole numbers to 4:3, and turns SDL's events into key
 * presses, recording presses and actions. Present remembers the frame and Draw paints it into a
 * canvas, touching just the changed runs unless the window or the colours changed. TakeKeyPresses
 * empties the event queue, so it has to run before TakeRecordPresses, which merely hands over a
 * count. Events reach Draw through windowChanged_: once it is set, the next frame checks the
 * canvas and renews the borders and colour values.
 */
#include "machines/linux/window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "machines/linux/numbered_name.h"
#include "machines/linux/screenshot.h"
#include "machines/linux/standard_output.h"
#include "machines/linux/window_icon.h"
#include "hardware/vga_registers.h"

namespace host {
namespace {
using pc::ShownFrame;

constexpr int LogicalHeight = 240;  // 320x200 shown at 4:3
constexpr int InitialScale = 3;
constexpr double FallbackRefreshRate = 60;
constexpr const char* Title = "dorvane";

// Keys that put nothing into the BIOS buffer on their own.
constexpr std::array ShiftKeys = {SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL,    SDLK_LALT,
                                  SDLK_RALT,   SDLK_LGUI,   SDLK_RGUI,  SDLK_CAPSLOCK, SDLK_NUMLOCKCLEAR,
                                  SDLK_SCROLLLOCK, SDLK_MODE};

// SDL's video drivers that show nothing to anybody.
constexpr std::array<std::string_view, 3> InvisibleDrivers = {"offscreen", "dummy", "evdev"};

// A null driver, SDL's answer when video is not initialised, counts as showing nothing.
bool ShowsAWindow(const char* driver) {
    return driver && std::ranges::find(InvisibleDrivers, std::string_view(driver)) == InvisibleDrivers.end();
}

// SDL's video as the window needs it: Ctrl-C stays ours, no renderer (the
// window draws its own pixels), and an empty compose table: X's table serves
// text input, which the window never reads, and parsing the locale's costs
// about 9 ms at start. A compose file the user names is kept.
int InitVideo() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    return WithoutStandardError([] { return SDL_InitSubSystem(SDL_INIT_VIDEO); });
}

// Why no window opens: no display named, or none answering where named.
std::string NoDisplay() {
    // With just DISPLAY=:0 set, the message reads "no display answers at DISPLAY=:0", followed by
    // the options to try.
    std::string named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* display = std::getenv(variable))
            named += (named.empty() ? "" : " or ") + std::string(variable) + "=" + display;
    return (named.empty() ? "no display to open a window on" : "no display answers at " + named) +
           " (try --terminal or --headless)";
}

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// `width` pixels of `colour` at `target`, in a surface of `Bytes` a pixel.
template <size_t Bytes>
uint8_t* Fill(uint8_t* target, uint32_t colour, int width) {
    for (int i = 0; i < width; ++i, target += Bytes) std::memcpy(target, &colour, Bytes);
    return target;
}

// Source columns [begin, end) of one row, scaled, into the window row `target`.
template <size_t Bytes>
void DrawColumns(uint8_t* target, const uint8_t* source, const std::array<uint32_t, 256>& values, uint16_t begin,
                 uint16_t end, int scale) {
    // `begin` is a source column, so the target moves on by `scale` pixels for each: column 10 at
    // scale 3 starts 30 pixels in.
    target += size_t{begin} * scale * Bytes;
    for (uint16_t x = begin; x < end; ++x) target = Fill<Bytes>(target, values[source[x]], scale);
}

using ColumnDrawer = void (*)(uint8_t*, const uint8_t*, const std::array<uint32_t, 256>&, uint16_t, uint16_t, int);

// Every row whole: the frame drawn from scratch.
const std::vector<pc::ShownFrame::Run>& AllRows() {
    // Built once, in the same form as a frame's changed runs, so that Draw needs one loop for both
    // cases.
    static const std::vector<pc::ShownFrame::Run> rows = [] {
        std::vector<pc::ShownFrame::Run> all;
        for (uint16_t y = 0; y < vga::ScreenHeight; ++y) all.push_back({y, 0, vga::ScreenWidth});
        return all;
    }();
    return rows;
}
// Black around the picture, which covers the rest.
void ClearBorders(const WindowCanvas& canvas, const Placement& placement) {
    // The surface wraps the canvas's own memory, so filling it paints the canvas, and freeing it
    // leaves the pixels alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(canvas.pixels, canvas.width, canvas.height,
                                                              canvas.format->BitsPerPixel, canvas.pitch,
                                                              canvas.format->format);
    if (!surface) return;
    // A 1000x800 canvas at scale 3 has left 20, top 40 and a picture of 960x720, so the borders
    // are 40 lines above and below and 20 columns on either side.
    const int top = placement.top, height = placement.RowTop(vga::ScreenHeight), left = placement.left;
    const int right = left + vga::ScreenWidth * placement.scale, bottom = top + height;
    const SDL_Rect borders[] = {{0, 0, canvas.width, top},
                                {0, bottom, canvas.width, canvas.height - bottom},
                                {0, top, left, height},
                                {right, top, canvas.width - right, height}};
    SDL_FillRects(surface, borders, int(std::size(borders)), SDL_MapRGB(canvas.format, 0, 0, 0));
    SDL_FreeSurface(surface);
}

// Indexed by bytes per pixel. Slot 0 is null, so Draw must rule out 0 and anything above 4 before
// it calls one.
constexpr std::array<ColumnDrawer, 5> ColumnDrawers = {nullptr, DrawColumns<1>, DrawColumns<2>, DrawColumns<3>,
                                                       DrawColumns<4>};
}  // namespace

// Translates without acting, so that Handle and WaitWhileMinimised can each respond to the same
// meaning in their own way.
WindowEvent Meaning(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return WindowEvent::Key;  // closing the window counts as a key
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_EXPOSED:
                return WindowEvent::Redraw;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                return WindowEvent::Minimised;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
                return WindowEvent::Restored;
            default:
                return WindowEvent::Nothing;
        }
    }
    // Key releases and the repeats of a held key do not count, so one long press is one key.
    if (event.type != SDL_KEYDOWN || event.key.repeat) return WindowEvent::Nothing;
    const SDL_Keysym& key = event.key.keysym;
    // Tested before the general case, or these keys would count as presses for the intro. The Alt
    // of Alt+Enter arrives first as a key of its own, which ShiftKeys filters out below.
    if (key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT)))
        return WindowEvent::ToggleFullScreen;
    if (key.sym == SDLK_F12 || key.sym == SDLK_PRINTSCREEN) return WindowEvent::Screenshot;
    if (key.sym == SDLK_F9) return WindowEvent::Record;
    if (std::ranges::find(ShiftKeys, key.sym) != ShiftKeys.end()) return WindowEvent::Nothing;
    return WindowEvent::Key;
}

// Leaves SDL's video running when it returns true; the Window made afterwards adds its own start
// to it, and its destructor's SDL_Quit ends both.
bool DisplayAvailable() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    if (InitVideo() != 0) return false;
    const bool shows = ShowsAWindow(SDL_GetCurrentVideoDriver());
    if (!shows) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shows;
}

Placement Placement::Fit(int width, int height) {
    Placement placement;
    // The largest whole scale that fits both ways: 1000x800 gives min(3, 3) = 3. A window too
    // small for scale 1 still gets 1, and Draw then checks whether the picture fits.
    placement.scale = std::max(1, std::min(width / vga::ScreenWidth, height / LogicalHeight));
    placement.left = std::max(0, (width - vga::ScreenWidth * placement.scale) / 2);
    placement.top = std::max(0, (height - LogicalHeight * placement.scale) / 2);
    return placement;
}

// The window line where a source row starts, rounded up. 200 rows fill 240 lines, so heights vary:
// at scale 1 rows 0 to 5 start at 0, 2, 3, 4, 5, 6, the first being two lines high. A row's height
// is the distance to the next row's top, which leaves no gaps or overlaps.
int Placement::RowTop(int row) const {
    return (row * LogicalHeight * scale + vga::ScreenHeight - 1) / vga::ScreenHeight;
}

Window::Window(pc::Clock& clock, CanvasKind preferred) : clock_(clock), preferred_(preferred) {
    if (InitVideo() != 0) throw std::runtime_error(NoDisplay());
    // SDL can start successfully on a driver without any visible output, which would leave the
    // user with no picture and no keys.
    if (!ShowsAWindow(SDL_GetCurrentVideoDriver())) {
        // The destructor does not run for a constructor that throws, so the video start is undone
        // here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(NoDisplay());
    }
    window_ = SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               vga::ScreenWidth * InitialScale, LogicalHeight * InitialScale,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) Fail("SDL window");
    // At this size scale 1 still fits: 320x240.
    SDL_SetWindowMinimumSize(window_, vga::ScreenWidth, LogicalHeight);
    // Our icon for the title bar and the task bar; the window works without it.
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(WindowIconPixels), WindowIconSize,
                                                               WindowIconSize, 32, WindowIconSize * 4,
                                                               SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
}

Window::~Window() {
    // The canvas belongs to the window, so it has to go first.
    canvas_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

double Window::DisplayRefreshRate() const {
    SDL_DisplayMode mode{};
    // SDL returns a negative index on failure; the first display then stands in.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    // SDL reports a rate of 0 when it is unknown, and callers get a usable rate instead.
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return FallbackRefreshRate;
    return mode.refresh_rate;
}

std::optional<CanvasKind> Window::CanvasInUse() const {
    if (!canvas_) return std::nullopt;
    return canvas_->Kind();
}

void Window::Present(const pc::ShownFrame& frame) {
    // Just the address is kept, for SaveScreenshot: the frame has to stay alive until the next
    // Present or the last event handled.
    last_ = &frame;
    Draw(frame);
}

// After a change of the window: the canvas kept if it still fits, else a
// new one, and the frame's place in it.
bool Window::CanvasFitsWindow() {
    int width = 0, height = 0;
    WindowPixelSize(window_, width, height);
    if (canvas_ && canvas_->StillFits(width, height)) return true;
    // The old canvas is released before another is made for the same window.
    canvas_.reset();
    // The shared image is tried when preferred; where it yields no canvas, SDL's window surface
    // takes over.
    if (preferred_ == CanvasKind::SharedImage) canvas_ = SharedImageCanvas(window_);
    if (!canvas_) canvas_ = WindowSurfaceCanvas(window_);
    if (!canvas_) return false;
    // SDL's surface may be larger than the window: what the window shows of it.
    placement_ = Placement::Fit(std::min(canvas_->width, width), std::min(canvas_->height, height));
    return true;
}

void Window::Draw(const pc::ShownFrame& frame) {
    // Pixel values depend on the canvas's format and on the palette, so a change of either makes
    // what is already drawn stale, and all rows are drawn again.
    const bool all = windowChanged_ || frame.coloursChanged;
    // Without a canvas the flag stays set, so the next frame tries again.
    if (windowChanged_ && !CanvasFitsWindow()) return;
    WindowCanvas& canvas = *canvas_;
    const int scale = placement_.scale;
    const int bytes = canvas.format->BytesPerPixel;
    // The drawing below writes straight into the canvas's memory without clipping, so a picture
    // reaching past its edge must not be drawn.
    const bool fits = placement_.left + vga::ScreenWidth * scale <= canvas.width &&
                      placement_.top + placement_.RowTop(vga::ScreenHeight) <= canvas.height;
    if (!fits || bytes < 1 || bytes > 4) return;
    if (all) {
        const auto colours = frame.Colours();
        for (size_t i = 0; i < colours.size(); ++i)
            pixelValues_[i] = SDL_MapRGB(canvas.format, colours[i][0], colours[i][1], colours[i][2]);
    }
    const SDL_Rect whole{0, 0, canvas.width, canvas.height};
    if (windowChanged_) ClearBorders(canvas, placement_);
    // Cleared after the early returns, so a frame that could not be drawn leaves the full redraw
    // to the next one.
    windowChanged_ = false;
    changedRects_.clear();
    // The rects reaching down to the row above, which a run below may extend,
    // and those reaching this row.
    rectsAbove_.clear();
    rectsHere_.clear();
    int lastRow = -1;
    for (const auto [y, begin, end] : all ? AllRows() : frame.changed) {
        if (y != lastRow) {
            // After a gap no rectangle touches this row: going from row 4 to row 6, the list is
            // emptied before the swap, so rectsAbove_ ends up empty.
            if (y != lastRow + 1) rectsHere_.clear();
            std::swap(rectsAbove_, rectsHere_);
            rectsHere_.clear();
            lastRow = y;
        }
        const int top = placement_.top + placement_.RowTop(y);
        const int height = placement_.RowTop(y + 1) - placement_.RowTop(y);
        uint8_t* first = canvas.pixels + size_t(top) * canvas.pitch + size_t(placement_.left) * bytes;
        // Draws the run's first window line; the loop below copies it to the others of the same
        // source row, which is cheaper than converting the colours again.
        ColumnDrawers[bytes](first, &frame.pixels[size_t(y) * vga::ScreenWidth], pixelValues_, begin, end, scale);
        const size_t from = size_t{begin} * scale * bytes, width = size_t(end - begin) * scale * bytes;
        for (int copy = 1; copy < height; ++copy)
            std::memcpy(first + size_t(copy) * canvas.pitch + from, first + from, width);
        const SDL_Rect rect{placement_.left + begin * scale, top, (end - begin) * scale, height};
        // Joins runs of equal place and width in touching rows, so the canvas gets fewer
        // rectangles. At scale 3, columns 10 to 20 changed in rows 0 and 1 give two rectangles 30
        // wide and 4 high, joined into one 8 high.
        const auto above = std::ranges::find_if(rectsAbove_, [&](size_t i) {
            const SDL_Rect& r = changedRects_[i];
            return r.x == rect.x && r.w == rect.w && r.y + r.h == rect.y;
        });
        if (above != rectsAbove_.end()) {
            changedRects_[*above].h += rect.h;
            rectsHere_.push_back(*above);
        } else {
            // An index and not a pointer, since changedRects_ may move its elements as it grows.
            rectsHere_.push_back(changedRects_.size());
            changedRects_.push_back(rect);
        }
    }
    // The whole canvas, as the borders may have been painted as well; with nothing changed,
    // nothing is shown.
    if (all)
        canvas.Show({&whole, 1});
    else if (!changedRects_.empty())
        canvas.Show(changedRects_);
}

unsigned Window::TakeKeyPresses() {
    HandleEvents();
    // Hands the count over and zeroes it, so each press is reported once.
    return std::exchange(keysPressed_, 0);
}

unsigned Window::TakeRecordPresses() { return std::exchange(recordPresses_, 0); }

void Window::ShowRecording(const std::string& name) {
    // The joined title is a temporary that lives until the call has returned.
    SDL_SetWindowTitle(window_, name.empty() ? Title : (std::string(Title) + " - recording " + name).c_str());
}

void Window::HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(Meaning(event));
}

void Window::Handle(WindowEvent meaning) {
    switch (meaning) {
        case WindowEvent::Key:
            ++keysPressed_;
            break;
        case WindowEvent::ToggleFullScreen:
            ToggleFullScreen();
            break;
        case WindowEvent::Screenshot:
            SaveScreenshot();
            break;
        case WindowEvent::Record:
            ++recordPresses_;
            break;
        case WindowEvent::Redraw:
            windowChanged_ = true;
            break;
        case WindowEvent::Minimised:
            // Blocks inside the event loop until the window is back, so TakeKeyPresses does not
            // return before then.
            WaitWhileMinimised();
            break;
        // A restore matters just to WaitWhileMinimised, which reads it from the queue itself.
        case WindowEvent::Restored:
        case WindowEvent::Nothing:
            break;
    }
}

// The intro's clock stands still until the window is back, so nothing
// jumps: no frames skipped, the text where it was.
void Window::WaitWhileMinimised() {
    clock_.Pause();
    SDL_Event event;
    bool back = false;
    // Sleeps between events. An error from SDL ends the wait too, so the clock is resumed in any
    // case.
    while (!back && SDL_WaitEvent(&event)) {
        // Events that mean a screenshot, a recording or full screen are dropped while the window
        // is away.
        const WindowEvent meaning = Meaning(event);
        if (meaning == WindowEvent::Key) ++keysPressed_;  // closed while minimised
        // A redraw request also counts as being back, as does a key, which has to reach the intro
        // without waiting for a restore.
        back = meaning == WindowEvent::Restored || meaning == WindowEvent::Redraw || meaning == WindowEvent::Key;
    }
    clock_.Resume();
    // The window's contents may be gone after its absence, so the next frame is drawn whole.
    windowChanged_ = true;
}

void Window::ToggleFullScreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Takes the desktop's size without changing the display mode. The new size comes back as an
    // event meaning Redraw, which makes Draw check the canvas.
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::SaveScreenshot() const {
    // Before the first Present there is no picture to save.
    if (!last_) return;
    const std::string name = NextNumberedName(".png");
    OutputFile file(name);
    // A failure is reported on standard error and the intro runs on.
    if (!WriteScreenshot(*last_, file))
        std::fprintf(stderr, "dorvane: cannot write %s: %s\n", name.c_str(), file.Problem().c_str());
}

}  // namespace host
