#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <string_view>

#include "machines/linux/window_canvas.h"

namespace host {
namespace {
constexpr int NativeByteOrder = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;

bool attachFailed = false;
int NoteAttachFailure(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// Shared memory reaches only a server on this machine.
bool LocalServer(Display* display) {
    const std::string_view name = DisplayString(display);
    return name.starts_with(':') || name.starts_with("unix:");
}

// The X server reads the rects straight from our memory. Nothing waits for
// it: a rect it reads while the next frame is drawn shows pixels of one frame
// or the other, and the next frame's rects cover every pixel that differs.
class SharedImage final : public WindowCanvas {
public:
    SharedImage(Display* display, ::Window window) : display_(display), window_(window) {}
    ~SharedImage() override;
    bool Open(int width, int height);
    CanvasKind Kind() const override { return CanvasKind::SharedImage; }
    bool StillFits(int newWidth, int newHeight) const override { return newWidth == width && newHeight == height; }
    void Show(std::span<const SDL_Rect> rects) override {
        for (const SDL_Rect& r : rects)
            XShmPutImage(display_, window_, gc_, image_, r.x, r.y, r.x, r.y, unsigned(r.w), unsigned(r.h), False);
        XFlush(display_);
    }

private:
    Display* display_;
    ::Window window_;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    bool attached_ = false;
    GC gc_ = nullptr;
    SDL_PixelFormat* format_ = nullptr;
};

SharedImage::~SharedImage() {
    if (attached_) XShmDetach(display_, &segment_);
    if (segment_.shmaddr) shmdt(segment_.shmaddr);
    if (image_) {
        image_->data = nullptr;  // not Xlib's to free
        XDestroyImage(image_);
    }
    if (gc_) XFreeGC(display_, gc_);
    if (format_) SDL_FreeFormat(format_);
    XFlush(display_);
}

bool SharedImage::Open(int imageWidth, int imageHeight) {
    // SDL gives a DirectColor window a colour map that passes levels unchanged.
    XWindowAttributes window{};
    if (!XGetWindowAttributes(display_, window_, &window) ||
        (window.visual->c_class != TrueColor && window.visual->c_class != DirectColor))
        return false;
    image_ = XShmCreateImage(display_, window.visual, unsigned(window.depth), ZPixmap, nullptr, &segment_,
                             unsigned(imageWidth), unsigned(imageHeight));
    if (!image_ || image_->byte_order != NativeByteOrder || image_->bits_per_pixel % 8 != 0) return false;
    const Uint32 pixelFormat = SDL_MasksToPixelFormatEnum(image_->bits_per_pixel, Uint32(window.visual->red_mask),
                                                          Uint32(window.visual->green_mask),
                                                          Uint32(window.visual->blue_mask), 0);
    if (pixelFormat == SDL_PIXELFORMAT_UNKNOWN || !(format_ = SDL_AllocFormat(pixelFormat))) return false;
    const size_t size = size_t(image_->bytes_per_line) * imageHeight;
    segment_.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (segment_.shmid < 0) return false;
    void* memory = shmat(segment_.shmid, nullptr, 0);
    shmctl(segment_.shmid, IPC_RMID, nullptr);  // freed once we and the server let go (Linux still attaches it)
    if (memory == reinterpret_cast<void*>(-1)) return false;
    // Its pages in one go rather than a fault for each as the first frame
    // is drawn (a kernel without this faults them in as before).
    madvise(memory, size, MADV_POPULATE_WRITE);
    segment_.shmaddr = image_->data = static_cast<char*>(memory);
    segment_.readOnly = False;
    // A server that cannot reach the segment answers with an error.
    XSync(display_, False);
    attachFailed = false;
    const auto previous = XSetErrorHandler(NoteAttachFailure);
    XShmAttach(display_, &segment_);
    XSync(display_, False);
    XSetErrorHandler(previous);
    if (attachFailed) return false;
    attached_ = true;
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    pixels = reinterpret_cast<uint8_t*>(image_->data);
    pitch = image_->bytes_per_line;
    width = imageWidth;
    height = imageHeight;
    format = format_;
    return true;
}

}  // namespace

std::unique_ptr<WindowCanvas> SharedImageCanvas(SDL_Window* window) {
    SDL_SysWMinfo system{};
    SDL_VERSION(&system.version);
    if (!SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = system.info.x11.display;
    if (!LocalServer(display) || !XShmQueryExtension(display)) return nullptr;
    int width = 0, height = 0;
    WindowPixelSize(window, width, height);
    auto image = std::make_unique<SharedImage>(display, system.info.x11.window);
    if (!image->Open(width, height)) return nullptr;
    return image;
}

}  // namespace host
