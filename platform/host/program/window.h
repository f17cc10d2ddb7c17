// The SDL2 window: the 320x200 frame at 4:3, integer-scaled, nearest-neighbour.
#pragma once

#include "platform/host/machine.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace host {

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
