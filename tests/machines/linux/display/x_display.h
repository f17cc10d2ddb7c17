// The X server's side of a window test: a window found by its title, resized
// and grabbed as the server shows it. Xlib stays out of the header.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "support/png_image.h"

struct _XDisplay;

using Image = support::RgbImage;

class XDisplay {
public:
    using WindowId = unsigned long;
    XDisplay();  // the one $DISPLAY names
    ~XDisplay();
    bool Open() const { return display_ != nullptr; }
    std::optional<WindowId> Find(const char* title);
    void Resize(WindowId window, int width, int height);
    Image Grab(WindowId window);
    // The window's _NET_WM_ICON: width, height, then each pixel as ARGB.
    std::vector<uint32_t> Icon(WindowId window);

private:
    _XDisplay* display_;
};
