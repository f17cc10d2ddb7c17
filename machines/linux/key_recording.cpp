/*
 * One recorder pointer holds the whole state: Toggle ends the recording where there is one and
 * starts one otherwise. While it runs, Add hands it frames and the speakers' tap hands it music,
 * so the two meet in one file.
 */
#include "machines/linux/key_recording.h"

#include "machines/linux/movie_module.h"
#include "machines/linux/numbered_name.h"

namespace host {

void KeyRecording::Toggle(double now) {
    if (recorder_) {
        End();
        return;
    }
    name_ = NextNumberedName(".mkv");
    recorder_ = StartVideoRecording(name_, {0, 0, frameRate_, now});
    if (!recorder_) {
        say_("cannot record the video " + name_ + ": " + MovieModuleProblem());
        name_.clear();
        return;
    }
    if (!speakers_) return;
    VideoRecorder* recorder = recorder_.get();
    speakers_->SetTap([recorder](const uint8_t* samples, size_t count, AudioFormat format,
                                 double time) { recorder->AddMusic(samples, count, format, time); },
                      now);
}

void KeyRecording::Add(const pc::ShownFrame& frame) {
    if (recorder_) recorder_->Add(frame);
}

void KeyRecording::End() {
    if (!recorder_) return;
    // The tap keeps a bare pointer to the recorder, so it must be gone before the recorder is
    // finished and destroyed.
    if (speakers_) speakers_->SetTap(nullptr, 0);
    if (!recorder_->Finish(1 / frameRate_))
        say_("cannot write the video " + name_ + (recorder_->Problem().empty() ? "" : ": " + recorder_->Problem()));
    recorder_.reset();
    name_.clear();
}

}  // namespace host
