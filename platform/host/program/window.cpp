#include "platform/host/program/window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "screen/screen.h"

namespace host {
namespace {
constexpr int LogicalHeight = 240;  // 320x200 shown at 4:3
constexpr int InitialScale = 3;

// Keys that put nothing into the BIOS buffer on their own.
constexpr std::array ShiftKeys = {SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL,    SDLK_LALT,
                                  SDLK_RALT,   SDLK_LGUI,   SDLK_RGUI,  SDLK_CAPSLOCK, SDLK_NUMLOCKCLEAR,
                                  SDLK_SCROLLLOCK, SDLK_MODE};

bool TogglesFullScreen(const SDL_Keysym& key) {
    return key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT));
}

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}
}  // namespace

bool DisplayAvailable() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

Window::Window() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl-C stays ours
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("SDL video");
    window_ = SDL_CreateWindow("dorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               ScreenWidth * InitialScale, LogicalHeight * InitialScale,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) Fail("SDL window");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) Fail("SDL renderer");
    SDL_RenderSetLogicalSize(renderer_, ScreenWidth, LogicalHeight);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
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

void Window::Present(const uint8_t* rgb) {
    SDL_UpdateTexture(texture_, nullptr, rgb, ScreenWidth * 3);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    HandleEvents();
}

void Window::PollKeys(Keyboard& keyboard) {
    HandleEvents();
    for (; keysPressed_ > 0; --keysPressed_) keyboard.Push(Keyboard::Space);
}

void Window::HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            ++keysPressed_;  // closing the window counts as a key
        } else if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            if (TogglesFullScreen(event.key.keysym))
                ToggleFullScreen();
            else if (std::ranges::find(ShiftKeys, event.key.keysym.sym) == ShiftKeys.end())
                ++keysPressed_;
        }
    }
}

void Window::ToggleFullScreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace host
