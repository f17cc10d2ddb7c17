/*
 * Shows frames in an SDL window and turns the window's events into key presses. The constructor
 * brings up the video subsystem, window, renderer and streaming texture in that order, each
 * needing the one before, and the destructor releases them in reverse. Present converts palette
 * indices to 32-bit pixels, lets SDL scale them and then drains the event queue, as PollKeys does
 * too. Both add to one count of pressed keys, which PollKeys empties into the keyboard.
 */
#include "platform/host/program/window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "screen/screen.h"

namespace host {
namespace {
constexpr int LogicalHeight = 240;  // 320x200 shown at 4:3
constexpr int InitialScale = 3;

// Keys that put nothing into the BIOS buffer on their own.
constexpr std::array ShiftKeys = {SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL,    SDLK_LALT,
                                  SDLK_RALT,   SDLK_LGUI,   SDLK_RGUI,  SDLK_CAPSLOCK, SDLK_NUMLOCKCLEAR,
                                  SDLK_SCROLLLOCK, SDLK_MODE};

// SDL's video drivers that show nothing to anybody.
constexpr std::array<std::string_view, 3> InvisibleDrivers = {"offscreen", "dummy", "evdev"};

bool ShowsAWindow(const char* driver) {
    // SDL returns null when no video driver is running, which counts as showing nothing.
    return driver && std::ranges::find(InvisibleDrivers, std::string_view(driver)) == InvisibleDrivers.end();
}

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// Whether `renderer` draws through OpenGL that the CPU renders (llvmpipe
// and its kin, as under Xvfb): SDL's own software renderer costs less there.
bool RendersOnTheCpu(SDL_Renderer* renderer) {
    constexpr unsigned GlRendererName = 0x1F01;  // GL_RENDERER
    SDL_RendererInfo info{};
    // SDL's OpenGL renderers have names that begin with "opengl", such as "opengles2", so a match
    // at position 0 takes them all; any other renderer must not reach the GL query below.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).find("opengl") != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(GlRendererName)) : nullptr;
    if (!name) return false;
    const std::string_view rendererName(name);
    return std::ranges::any_of(std::array<std::string_view, 3>{"llvmpipe", "softpipe", "Software"},
                               [&](std::string_view cpu) { return rendererName.find(cpu) != std::string_view::npos; });
}
}  // namespace

WindowEvent Meaning(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return WindowEvent::Key;  // closing the window counts as a key
    // Auto-repeat is dropped, so a held key counts once and holding F11 does not flip the mode
    // back and forth.
    if (event.type != SDL_KEYDOWN || event.key.repeat) return WindowEvent::Nothing;
    const SDL_Keysym& key = event.key.keysym;
    // Tested before the general case, or the shortcut would also count as a key press. The Alt
    // pressed first for Alt+Enter is itself ignored as a shift key.
    if (key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT)))
        return WindowEvent::ToggleFullScreen;
    if (std::ranges::find(ShiftKeys, key.sym) != ShiftKeys.end()) return WindowEvent::Nothing;
    return WindowEvent::Key;
}

bool DisplayAvailable() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool shows = ShowsAWindow(SDL_GetCurrentVideoDriver());
    // SDL counts initialisations of a subsystem, so this undoes just the one made above.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shows;
}

Window::Window() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl-C stays ours
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the software renderer draws straight to X
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("SDL video");
    // SDL can initialise successfully on a driver that shows nothing, so success alone does not
    // prove there is a display.
    if (!ShowsAWindow(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no display to open a window on (try --terminal or --headless)");
    }
    window_ = SDL_CreateWindow("dorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               ScreenWidth * InitialScale, LogicalHeight * InitialScale,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) Fail("SDL window");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ && RendersOnTheCpu(renderer_)) {
        // A window can have one renderer at a time, so the first must go before the software one
        // is created.
        SDL_DestroyRenderer(renderer_);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) Fail("SDL renderer");
    SDL_RenderSetLogicalSize(renderer_, ScreenWidth, LogicalHeight);
    // The 320x240 logical area grows by whole factors only: a 1000x800 window gets factor 3, a
    // 960x720 picture with borders around it.
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 ScreenWidth, ScreenHeight);
    if (!texture_) Fail("SDL texture");
}

Window::~Window() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

void Window::Present(const ShownFrame& frame) {
    std::array<uint32_t, 256> palette{};
    const auto colours = frame.Colours();
    // Packs each colour as 0x00RRGGBB, the layout of the texture's RGB888 format: red 255, green
    // 128, blue 0 gives 0xFF8000.
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = colours[i][0] << 16 | colours[i][1] << 8 | colours[i][2];
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &texels, &pitch) == 0) {
        for (int y = 0; y < ScreenHeight; ++y) {
            // The pitch is in bytes and may exceed the width times 4, so the row is found in bytes
            // before the cast to pixels.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + y * pitch);
            const uint8_t* pixels = &frame.pixels[y * ScreenWidth];
            for (int x = 0; x < ScreenWidth; ++x) row[x] = palette[pixels[x]];
        }
        SDL_UnlockTexture(texture_);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // With no rectangles given, the 200 texture rows stretch over all 240 logical ones, which
    // gives the 4:3 shape.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    HandleEvents();
}

void Window::PollKeys(Keyboard& keyboard) {
    HandleEvents();
    // Whichever key was pressed, the keyboard receives a space; the count ends at 0, so no press
    // is delivered twice.
    for (; keysPressed_ > 0; --keysPressed_) keyboard.Push(Keyboard::Space);
}

void Window::HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (Meaning(event)) {
            case WindowEvent::Key:
                ++keysPressed_;
                break;
            case WindowEvent::ToggleFullScreen:
                ToggleFullScreen();
                break;
            case WindowEvent::Nothing:
                break;
        }
    }
}

void Window::ToggleFullScreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace host
