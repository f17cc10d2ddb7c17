// The Linux program's side of the virtual PC at each retrace: the music
// rendered in step with machine time, the frame on the view and into the
// video recording, the keys from the view or the key after frame N, the
// signals that end the program, and why the music cannot play.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "machines/linux/clocked_audio.h"
#include "machines/linux/key_recording.h"
#include "machines/linux/progress_bar.h"
#include "machines/linux/video_recorder.h"
#include "machines/linux/view.h"
#include "machines/pc/front_end.h"

namespace host {

class ProgramFrontEnd : public pc::FrontEnd {
public:
    // Where a line for the user goes: standard error, or a list for later
    // while the terminal shows the intro.
    using Say = std::function<void(const std::string& line)>;
    // Each part may be missing: no view headless, no clocked audio with
    // SDL's (which runs on its own), no recording, no key after frames, no
    // progress shown, no recording key.
    ProgramFrontEnd(View* view, ClockedAudio* audio, VideoRecorder* recorder, std::optional<uint64_t> keyAfterFrames,
                    Say say, ProgressBar* progress = nullptr, KeyRecording* keyRecording = nullptr)
        : view_(view),
          audio_(audio),
          recorder_(recorder),
          keyAfterFrames_(keyAfterFrames),
          say_(std::move(say)),
          progress_(progress),
          keyRecording_(keyRecording) {}

    void SamplesDue(double now) override;
    void ShowFrame(const pc::ShownFrame& frame, uint64_t framesShown) override;
    std::optional<uint16_t> NextKey() override;
    void MusicRefused(const std::string& line) override { say_(line); }
    std::optional<uint8_t> StopRequested() override;

private:
    View* view_;
    ClockedAudio* audio_;
    VideoRecorder* recorder_;
    std::optional<uint64_t> keyAfterFrames_;
    Say say_;
    ProgressBar* progress_;
    KeyRecording* keyRecording_;
    unsigned keysPressed_ = 0;
};

}  // namespace host
