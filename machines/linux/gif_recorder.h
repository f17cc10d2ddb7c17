// Animated GIF: the frames' own 256 colours, each frame only the rectangle
// that changed, drawn over the one before, its unchanged pixels transparent;
// delays in hundredths of a second, rounded so that the times add up.
#pragma once

#include <gif_lib.h>

#include <array>
#include <optional>
#include <vector>

#include "machines/linux/output_file.h"
#include "machines/linux/video_recorder.h"

namespace host {

class GifRecorder : public VideoRecorder {
public:
    explicit GifRecorder(const std::string& path);
    ~GifRecorder() override;
    void Add(const pc::ShownFrame& frame) override;
    bool Finish(double lastFrameLength) override;

private:
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;  // [left, right) x [top, bottom)
        bool Empty() const { return left >= right || top >= bottom; }
    };
    OutputFile file_;
    GifFileType* gif_ = nullptr;
    bool failed_ = false;
    std::optional<pc::ShownFrame> pending_;  // shown, not yet written: its length is not known
    Rect pendingRect_;
    ColorMapObject* globalColours_ = nullptr;
    std::array<uint8_t, pc::Memory::VideoSize> written_{};  // the pixels written so far
    bool wroteAny_ = false;
    std::vector<uint8_t> line_;
    static Rect ChangedRect(const pc::ShownFrame& frame);
    void Write(int delay);
};

}  // namespace host
