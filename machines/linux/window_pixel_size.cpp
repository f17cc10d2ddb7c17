/*
 * Takes SDL's size for the window, then overwrites it with the X server's if the window is on X11
 * and the query succeeds.
 */
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "machines/linux/window_canvas.h"

namespace host {

void WindowPixelSize(SDL_Window* window, int& width, int& height) {
    SDL_GetWindowSizeInPixels(window, &width, &height);
    SDL_SysWMinfo system{};
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in before the call.
    SDL_VERSION(&system.version);
    if (!SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11) return;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(system.info.x11.display, system.info.x11.window, &attributes)) return;
    width = attributes.width;
    height = attributes.height;
}

}  // namespace host
