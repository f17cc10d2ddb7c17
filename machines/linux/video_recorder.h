// Recordings of the frames shown: an animated GIF (giflib) or WebP (libwebp),
// each frame lasting until the next one, as the machine's clock says; or a
// video with the music (movie_module.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "machines/linux/audio_output.h"
#include "machines/pc/shown_frame.h"

namespace host {

// How a recording is made; the formats without sound or a size of their
// own ignore what they do not use.
struct VideoSettings {
    int width = 0, height = 0;  // the picture's size; 0: the format's own
    double frameRate = 0;       // the machine's frames a second
    double start = 0;           // the machine time the recording starts at
};

class VideoRecorder {
public:
    virtual ~VideoRecorder() = default;
    virtual void Add(const pc::ShownFrame& frame) = 0;
    // The music as it was rendered: `count` samples, the first for machine
    // time `time`. None (count 0) says that the music plays from `time` on.
    virtual void AddMusic(const uint8_t* samples, size_t count, AudioFormat format, double time) {
        (void)samples, (void)count, (void)format, (void)time;
    }
    // Ends the recording, the last frame lasting `lastFrameLength` seconds;
    // returns false when the file could not be written, Problem() says why.
    virtual bool Finish(double lastFrameLength) = 0;
    const std::string& Problem() const { return problem_; }

protected:
    std::string problem_;
};

// Whether `path` names a format we record, in either case.
bool IsVideoFileName(const std::string& path);
// The names --record-video takes: "FILE.gif, ... or FILE.webm".
std::string VideoFileNames();
// Whether `path` names a video with the music, of a picture size of its own.
bool IsMovieFileName(const std::string& path);

// By the extension of `path`; nothing for other names, nor for a movie where
// its module cannot be loaded (MovieModuleProblem says why).
std::unique_ptr<VideoRecorder> StartVideoRecording(const std::string& path, const VideoSettings& settings = {});

}  // namespace host
