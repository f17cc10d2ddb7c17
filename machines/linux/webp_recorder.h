// Animated lossless WebP: every frame's exact colours, timestamps in
// milliseconds; libwebp keeps only what changed.
#pragma once

#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdint>

#include "machines/linux/output_file.h"
#include "machines/linux/video_recorder.h"

namespace host {

class WebpRecorder : public VideoRecorder {
public:
    explicit WebpRecorder(const std::string& path);
    ~WebpRecorder() override;
    void Add(const pc::ShownFrame& frame) override;
    bool Finish(double lastFrameLength) override;

private:
    OutputFile file_;  // made at the start, written at the end
    WebPAnimEncoder* encoder_ = nullptr;
    WebPConfig config_{};
    bool failed_ = false;
    bool started_ = false;
    double start_ = 0;       // the first frame's time
    double lastTime_ = 0;    // the last frame's
    int Milliseconds(double time) const;
};

}  // namespace host
