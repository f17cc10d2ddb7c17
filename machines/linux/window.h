// The SDL2 window: the 320x200 frame at 4:3, integer-scaled, nearest-neighbour,
// drawn by us through the colour registers straight into the window's
// pixels, and only where the frame changed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "machines/linux/view.h"
#include "machines/linux/window_canvas.h"
#include "machines/pc/clock.h"

struct SDL_Window;
struct SDL_Rect;
union SDL_Event;

namespace host {

// What a window event means to the machine: a key for the BIOS buffer, or
// something the window does itself that the intro never sees.
enum class WindowEvent { Nothing, Key, ToggleFullScreen, Screenshot, Record, Redraw, Minimised, Restored };
WindowEvent Meaning(const SDL_Event& event);

// Whether a display is there to open a window on. When there is, SDL's
// video stays up for the window to come.
bool DisplayAvailable();

// Where the 320x200 frame lies in a window of `width` x `height`: each
// column `scale` pixels wide, each row 6 * `scale` / 5 on average (4:3).
struct Placement {
    int scale = 1, left = 0, top = 0;
    static Placement Fit(int width, int height);
    int RowTop(int row) const;  // the first window row that shows `row`
};

class Window : public View {
public:
    // `clock` stands still while the window is minimised. The window draws
    // into a `preferred` canvas where it can, else into SDL's window
    // surface. Throws std::runtime_error when SDL fails.
    explicit Window(pc::Clock& clock, CanvasKind preferred = CanvasKind::SharedImage);
    ~Window() override;
    void Present(const pc::ShownFrame& frame) override;
    unsigned TakeKeyPresses() override;
    unsigned TakeRecordPresses() override;  // F9
    void ShowRecording(const std::string& name) override;
    // The display's refresh rate in Hz; 60 when the display does not say.
    double DisplayRefreshRate() const;
    // What the window draws into now; nothing before the first frame.
    std::optional<CanvasKind> CanvasInUse() const;

private:
    pc::Clock& clock_;
    CanvasKind preferred_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowCanvas> canvas_;
    bool windowChanged_ = true;  // its size may have, or it needs drawing whole
    Placement placement_;
    std::array<uint32_t, 256> pixelValues_{};  // the colour registers in the surface's format
    const pc::ShownFrame* last_ = nullptr;  // the frame on the window
    unsigned keysPressed_ = 0;              // since the last TakeKeyPresses
    unsigned recordPresses_ = 0;            // since the last TakeRecordPresses
    std::vector<SDL_Rect> changedRects_;
    std::vector<size_t> rectsAbove_, rectsHere_;  // indices into changedRects_
    void HandleEvents();
    void Handle(WindowEvent meaning);
    void WaitWhileMinimised();
    void ToggleFullScreen();
    void SaveScreenshot() const;
    bool CanvasFitsWindow();
    void Draw(const pc::ShownFrame& frame);
};

}  // namespace host
