// Recordings of the frames shown: an animated GIF (giflib) or WebP (libwebp),
// each frame lasting until the next one, as the machine's clock says.
#pragma once

#include <memory>
#include <string>

#include "machines/pc/shown_frame.h"

namespace host {

class VideoRecorder {
public:
    virtual ~VideoRecorder() = default;
    virtual void Add(const pc::ShownFrame& frame) = 0;
    // Ends the recording, the last frame lasting `lastFrameLength` seconds;
    // returns false when the file could not be written.
    virtual bool Finish(double lastFrameLength) = 0;
};

// Whether `path` names a format we record: .gif or .webp, in either case.
bool IsVideoFileName(const std::string& path);

// By the extension of `path`; nothing for other names.
std::unique_ptr<VideoRecorder> StartVideoRecording(const std::string& path);

}  // namespace host
