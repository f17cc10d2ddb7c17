#include <SDL.h>

#include "machines/linux/window_canvas.h"

namespace host {
namespace {

// SDL sends the rects to the display and waits for it (on X11 a round trip
// for every update).
class WindowSurface final : public WindowCanvas {
public:
    WindowSurface(SDL_Window* window, SDL_Surface* surface) : window_(window) {
        pixels = static_cast<uint8_t*>(surface->pixels);
        pitch = surface->pitch;
        width = surface->w;
        height = surface->h;
        format = surface->format;
    }
    CanvasKind Kind() const override { return CanvasKind::WindowSurface; }
    // SDL replaces the surface whenever the window changes.
    bool StillFits(int, int) const override { return false; }
    void Show(std::span<const SDL_Rect> rects) override {
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
    }

private:
    SDL_Window* window_;
};

}  // namespace

std::unique_ptr<WindowCanvas> WindowSurfaceCanvas(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return nullptr;
    return std::make_unique<WindowSurface>(window, surface);
}

}  // namespace host
