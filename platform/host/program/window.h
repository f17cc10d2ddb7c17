// The SDL2 window: the 320x200 frame at 4:3, integer-scaled, nearest-neighbour.
#pragma once

#include "platform/host/program/front_end.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace host {

// What a window event means to the machine: a key for the BIOS buffer,
// the full-screen toggle (Alt+Enter, F11) that the intro never sees, or nothing.
enum class WindowEvent { Nothing, Key, ToggleFullScreen };
WindowEvent Meaning(const SDL_Event& event);

// Whether a display is there to open a window on.
bool DisplayAvailable();

class Window : public FrontEnd {
public:
    Window();  // throws std::runtime_error when SDL fails
    ~Window() override;
    void Present(const ShownFrame& frame) override;
    void PollKeys(Keyboard& keyboard) override;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    unsigned keysPressed_ = 0;  // since the last PollKeys
    void HandleEvents();
    void ToggleFullScreen();
};

}  // namespace host
