/*
 * Finds, resizes and reads windows through Xlib, over one server connection that the constructor
 * opens and the destructor closes. A search by title gives the window id that the other calls
 * take. The reading calls copy what the server returns into plain vectors and free Xlib's own
 * memory before they return, so a caller has nothing of Xlib's to release.
 */
#include "machines/linux/display/x_display.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <string>

XDisplay::XDisplay() : display_(XOpenDisplay(nullptr)) {}

XDisplay::~XDisplay() {
    if (display_) XCloseDisplay(display_);
}

std::optional<XDisplay::WindowId> XDisplay::Find(const char* title) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::optional<WindowId> found;
    XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
    // Looks only at the root's direct children and stops at the first whose title matches in full.
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display_, children[i], &name) && name && std::string(name) == title) found = children[i];
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

void XDisplay::Resize(WindowId window, int width, int height) {
    XResizeWindow(display_, window, unsigned(width), unsigned(height));
    // XResizeWindow only queues the request; XSync sends it and waits until the server has
    // processed it. False keeps the events already queued.
    XSync(display_, False);
}

Image XDisplay::Grab(WindowId window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    Image image{attributes.width, attributes.height, {}};
    XImage* x = XGetImage(display_, window, 0, 0, unsigned(image.width), unsigned(image.height), AllPlanes, ZPixmap);
    if (!x) return {};
    const auto component = [](unsigned long pixel, unsigned long mask) {
        // Shifts the masked bits down by the mask's lowest set bit: pixel 0x123456 with mask
        // 0xFF00 gives 0x3400, shifted by 8 to 0x34.
        return uint8_t((pixel & mask) >> __builtin_ctzl(mask));
    };
    image.rgb.resize(size_t(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y)
        for (int column = 0; column < image.width; ++column) {
            const unsigned long pixel = XGetPixel(x, column, y);
            uint8_t* out = &image.rgb[(size_t(y) * image.width + column) * 3];
            out[0] = component(pixel, x->red_mask);
            out[1] = component(pixel, x->green_mask);
            out[2] = component(pixel, x->blue_mask);
        }
    XDestroyImage(x);
    return image;
}

std::vector<uint32_t> XDisplay::Icon(WindowId window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(display_, "_NET_WM_ICON", False);
    std::vector<uint32_t> values;
    // The length limit counts 32-bit units, so up to 4 MiB are read. A window without the property
    // still gives Success, but with format 0, and the result stays empty.
    if (XGetWindowProperty(display_, window, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);  // Xlib's format 32: a long each
        // Where a long has 64 bits, each element is narrowed here to the 32 bits that carry the
        // value.
        values.assign(longs, longs + count);
    }
    if (data) XFree(data);
    return values;
}
