/*
 * Encodes shown frames as an animated GIF through giflib. Add holds one frame back, because its
 * delay is known only once the next change arrives; Write then encodes the held frame's rectangle
 * and remembers its pixels for comparison with the next. Finish writes the last held frame, closes
 * the encoder and commits the file. A failure on the way sticks in failed_, after which Add
 * ignores frames and Finish abandons the file.
 */
#include "machines/linux/gif_recorder.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {
constexpr int ColourCount = 256;
constexpr int BitsPerPixel = 8;
constexpr unsigned char LoopForever[] = {1, 0, 0};  // NETSCAPE2.0 sub-block: loop, count 0
constexpr char LoopExtension[] = "NETSCAPE2.0";

// Callers round two times and subtract, rather than rounding the difference, so errors do not
// build up: frames 1/70 s apart fall on 0, 1, 3 and 4, giving delays of 1, 2 and 1.
int64_t Hundredths(double seconds) { return std::llround(seconds * 100); }

ColorMapObject* ColoursOf(const pc::ShownFrame& frame) {
    ColorMapObject* map = GifMakeMapObject(ColourCount, nullptr);
    if (!map) return nullptr;
    const auto colours = frame.Colours();
    for (int i = 0; i < ColourCount; ++i) map->Colors[i] = {colours[i][0], colours[i][1], colours[i][2]};
    return map;
}

// An index that no pixel of `frame` in `rect` takes where it differs from
// `written`, or NO_TRANSPARENT_COLOR.
template <typename Rect>
int FreeIndex(const pc::ShownFrame& frame, const std::array<uint8_t, pc::Memory::VideoSize>& written, const Rect& r) {
    // Pixels equal to `written` are left out because they will be drawn transparent, so their own
    // index may be the one returned. If the differing pixels use 0, 1 and 3, the result is 2.
    std::array<bool, ColourCount> used{};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const size_t at = size_t(y) * vga::ScreenWidth + x;
            if (frame.pixels[at] != written[at]) used[frame.pixels[at]] = true;
        }
    const auto free = std::ranges::find(used, false);
    return free == used.end() ? NO_TRANSPARENT_COLOR : int(free - used.begin());
}

bool SameColours(const ColorMapObject* a, const ColorMapObject* b) {
    return std::equal(a->Colors, a->Colors + ColourCount, b->Colors, [](const GifColorType& x, const GifColorType& y) {
        return x.Red == y.Red && x.Green == y.Green && x.Blue == y.Blue;
    });
}


// giflib writes through this into the recorder's file.
int WriteToFile(GifFileType* gif, const GifByteType* bytes, int count) {
    return int(std::fwrite(bytes, 1, size_t(count), static_cast<std::FILE*>(gif->UserData)));
}
}  // namespace

GifRecorder::GifRecorder(const std::string& path) : file_(path) {
    int error = 0;
    if (file_.Stream()) gif_ = EGifOpen(file_.Stream(), WriteToFile, &error);
    failed_ = !gif_;
}

GifRecorder::~GifRecorder() {
    // Closing still writes to the stream, so it comes before file_ is destroyed. Finish clears
    // gif_, which keeps it from being closed twice.
    if (gif_) EGifCloseFile(gif_, nullptr);
    GifFreeMapObject(globalColours_);
}

GifRecorder::Rect GifRecorder::ChangedRect(const pc::ShownFrame& frame) {
    if (frame.coloursChanged) return {0, 0, vga::ScreenWidth, vga::ScreenHeight};
    // Starts inside out, so that a frame without runs leaves it empty. The bottom comes from the
    // latest run alone, which relies on runs in order of rows.
    Rect rect{vga::ScreenWidth, vga::ScreenHeight, 0, 0};
    for (const auto [y, begin, end] : frame.changed)
        rect = {std::min<int>(rect.left, begin), std::min<int>(rect.top, y), std::max<int>(rect.right, end), y + 1};
    return rect;
}

void GifRecorder::Add(const pc::ShownFrame& frame) {
    if (failed_) return;
    Rect rect = ChangedRect(frame);
    if (!pending_) {
        rect = {0, 0, vga::ScreenWidth, vga::ScreenHeight};
    } else {
        if (rect.Empty()) return;  // the frame before lasts longer
        const int delay = int(Hundredths(frame.time) - Hundredths(pending_->time));
        if (delay == 0) {
            // Too soon after the one before for a delay of its own: the two
            // become one frame.
            rect = {std::min(rect.left, pendingRect_.left), std::min(rect.top, pendingRect_.top),
                    std::max(rect.right, pendingRect_.right), std::max(rect.bottom, pendingRect_.bottom)};
            // The merged frame keeps the earlier start and any colour change: times 0.010 and
            // 0.014 both round to 1, and a lost flag would let transparent pixels stand over a
            // picture of other colours.
            const double start = pending_->time;
            const bool coloursChanged = pending_->coloursChanged;
            pending_ = frame;
            pending_->time = start;
            pending_->coloursChanged |= coloursChanged;
            pendingRect_ = rect;
            return;
        }
        // Has to run before pending_ is replaced, since it encodes the held frame.
        Write(delay);
    }
    pending_ = frame;
    pendingRect_ = rect;
}

void GifRecorder::Write(int delay) {
    ColorMapObject* colours = ColoursOf(*pending_);
    if (!colours) {
        failed_ = true;
        return;
    }
    bool ok = true;
    if (!globalColours_) {
        // The first frame written supplies the global colours, and the screen and loop headers go
        // out once, ahead of the images. Later frames carry a table of their own only where they
        // differ from this one.
        globalColours_ = GifMakeMapObject(ColourCount, colours->Colors);
        ok = globalColours_ && EGifPutScreenDesc(gif_, vga::ScreenWidth, vga::ScreenHeight, BitsPerPixel, 0, globalColours_) == GIF_OK &&
             EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(gif_, sizeof LoopExtension - 1, LoopExtension) == GIF_OK &&
             EGifPutExtensionBlock(gif_, sizeof LoopForever, LoopForever) == GIF_OK &&
             EGifPutExtensionTrailer(gif_) == GIF_OK;
    }
    const bool local = globalColours_ && !SameColours(colours, globalColours_);
    // Over a picture of other colours, or none, every pixel is drawn.
    const int transparent = !wroteAny_ || pending_->coloursChanged ? NO_TRANSPARENT_COLOR
                                                                        : FreeIndex(*pending_, written_, pendingRect_);
    GraphicsControlBlock control{};
    // The picture stays in place after its delay, which the next frame's transparent pixels depend
    // on.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delay;
    control.TransparentColor = transparent;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    const Rect& r = pendingRect_;
    ok = ok && EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK &&
         EGifPutImageDesc(gif_, r.left, r.top, r.right - r.left, r.bottom - r.top, false, local ? colours : nullptr) ==
             GIF_OK;
    line_.resize(size_t(r.right - r.left));
    for (int y = r.top; ok && y < r.bottom; ++y) {
        const size_t row = size_t(y) * vga::ScreenWidth + r.left;
        for (size_t x = 0; x < line_.size(); ++x) {
            const uint8_t pixel = pending_->pixels[row + x];
            line_[x] = transparent != NO_TRANSPARENT_COLOR && pixel == written_[row + x] ? uint8_t(transparent) : pixel;
        }
        ok = EGifPutLine(gif_, line_.data(), int(line_.size())) == GIF_OK;
    }
    GifFreeMapObject(colours);
    written_ = pending_->pixels;
    wroteAny_ = true;
    failed_ = !ok;
}

bool GifRecorder::Finish(double lastFrameLength) {
    // Both ends are rounded as in Add; the minimum of 1 keeps a very short last frame from getting
    // a delay of 0.
    if (!failed_ && pending_)
        Write(std::max<int>(1, int(Hundredths(pending_->time + lastFrameLength) - Hundredths(pending_->time))));
    int error = 0;
    const bool closed = gif_ && EGifCloseFile(gif_, &error) == GIF_OK;
    gif_ = nullptr;
    // Closing writes the GIF's end, so the commit comes after it and is skipped when anything
    // failed.
    const bool ok = closed && !failed_ && file_.Commit();
    if (!ok) {
        file_.Abandon("giflib could not encode it");
        problem_ = file_.Problem();
    }
    return ok;
}

}  // namespace host
