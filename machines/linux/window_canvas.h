// The pixels a window shows, in the window's own pixel format, and how
// rectangles of them reach the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

struct SDL_Window;
struct SDL_PixelFormat;
struct SDL_Rect;

namespace host {

enum class CanvasKind {
    SharedImage,    // X11: an image in memory shared with the X server
    WindowSurface,  // SDL's window surface, anywhere SDL shows a window
};

class WindowCanvas {
public:
    virtual ~WindowCanvas() = default;
    virtual CanvasKind Kind() const = 0;
    // Whether these pixels still serve the window after it changed, now
    // `width` x `height` pixels.
    virtual bool StillFits(int width, int height) const = 0;
    // Puts `rects` of the pixels onto the window.
    virtual void Show(std::span<const SDL_Rect> rects) = 0;
    uint8_t* pixels = nullptr;
    int pitch = 0, width = 0, height = 0;
    const SDL_PixelFormat* format = nullptr;
};

// The size the window has on the display, in pixels: on X11 the server's
// word, SDL's taking a full-screen request as done even where no window
// manager carries it out; elsewhere SDL's.
void WindowPixelSize(SDL_Window* window, int& width, int& height);

// Shown without any round trip to the X server; nullptr where the window is
// not on X11 or the server cannot share memory with us. As large as the
// window is (WindowPixelSize).
std::unique_ptr<WindowCanvas> SharedImageCanvas(SDL_Window* window);
// nullptr when SDL has no surface for the window.
std::unique_ptr<WindowCanvas> WindowSurfaceCanvas(SDL_Window* window);

}  // namespace host
