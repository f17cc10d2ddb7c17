// The window's recording key: each press starts or ends a lossless video of
// what the window shows, with the music the speakers play, as
// dorvane-NNNN.mkv in the current directory, in real time.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "machines/linux/sdl_audio.h"
#include "machines/linux/video_recorder.h"

namespace host {

class KeyRecording {
public:
    // `speakers` none: no music to record. `say` takes what went wrong.
    KeyRecording(double frameRate, SdlAudio* speakers, std::function<void(const std::string&)> say)
        : frameRate_(frameRate), speakers_(speakers), say_(std::move(say)) {}
    ~KeyRecording() { End(); }
    KeyRecording(const KeyRecording&) = delete;
    KeyRecording& operator=(const KeyRecording&) = delete;

    // Starts a recording at machine time `now`, or ends the one running.
    void Toggle(double now);
    void Add(const pc::ShownFrame& frame);
    void End();  // before the speakers go
    const std::string& Name() const { return name_; }  // empty while none runs

private:
    double frameRate_;
    SdlAudio* speakers_;
    std::function<void(const std::string&)> say_;
    std::unique_ptr<VideoRecorder> recorder_;
    std::string name_;
};

}  // namespace host
