// The SDL2 window: the 320x200 frame at 4:3, integer-scaled, nearest-neighbour,
// drawn by us through the colour registers straight into the window's
// surface, and only where the frame changed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/host/clock.h"
#include "platform/host/program/front_end.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;
union SDL_Event;

namespace host {

// What a window event means to the machine: a key for the BIOS buffer, or
// something the window does itself that the intro never sees.
enum class WindowEvent { Nothing, Key, ToggleFullScreen, Screenshot, Redraw, Minimised, Restored };
WindowEvent Meaning(const SDL_Event& event);

// Whether a display is there to open a window on.
bool DisplayAvailable();

// Where the 320x200 frame lies in a window of `width` x `height`: each
// column `scale` pixels wide, each row 6 * `scale` / 5 on average (4:3).
struct Placement {
    int scale = 1, left = 0, top = 0;
    static Placement Fit(int width, int height);
    int RowTop(int row) const;  // the first window row that shows `row`
};

class Window : public FrontEnd {
public:
    // `clock` stands still while the window is minimised. Throws
    // std::runtime_error when SDL fails.
    explicit Window(Clock& clock);
    ~Window() override;
    void Present(const ShownFrame& frame) override;
    void PollKeys(Keyboard& keyboard) override;
    // The display's refresh rate in Hz; 60 when the display does not say.
    double DisplayRefreshRate() const;

private:
    Clock& clock_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window's, until its size changes
    Placement placement_;
    std::array<uint32_t, 256> pixelValues_{};  // the colour registers in the surface's format
    bool redrawAll_ = true;
    const ShownFrame* last_ = nullptr;  // the frame on the window
    unsigned keysPressed_ = 0;          // since the last PollKeys
    std::vector<SDL_Rect> changedRects_;
    std::vector<size_t> rectsAbove_, rectsHere_;  // indices into changedRects_
    void HandleEvents();
    void Handle(WindowEvent meaning);
    void WaitWhileMinimised();
    void ToggleFullScreen();
    void SaveScreenshot() const;
    void Draw(const ShownFrame& frame);
};

}  // namespace host
