// The X server's side of a window test: a window found by its title, resized
// and grabbed as the server shows it. Xlib stays out of the header.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct _XDisplay;

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // 8-bit R, G, B a pixel, row by row
    const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

class XDisplay {
public:
    using WindowId = unsigned long;
    XDisplay();  // the one $DISPLAY names
    ~XDisplay();
    bool Open() const { return display_ != nullptr; }
    std::optional<WindowId> Find(const char* title);
    void Resize(WindowId window, int width, int height);
    Image Grab(WindowId window);

private:
    _XDisplay* display_;
};
