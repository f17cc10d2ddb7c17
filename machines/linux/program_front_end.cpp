#include "machines/linux/program_front_end.h"

#include "machines/linux/host_program.h"
#include "machines/linux/signals.h"
#include "machines/pc/keyboard.h"

namespace host {

void ProgramFrontEnd::SamplesDue(double now) {
    if (audio_) audio_->CatchUp(now);
}

// The view is shown the frame and asked for its key presses once a frame.
void ProgramFrontEnd::ShowFrame(const pc::ShownFrame& frame, uint64_t framesShown) {
    if (view_) {
        view_->Present(frame);
        keysPressed_ += view_->TakeKeyPresses();
        if (keyRecording_ && view_->TakeRecordPresses() % 2 == 1) {
            keyRecording_->Toggle(frame.time);
            view_->ShowRecording(keyRecording_->Name());
        }
    }
    if (keyRecording_) keyRecording_->Add(frame);
    if (recorder_) recorder_->Add(frame);
    if (progress_) progress_->Update(framesShown);
    if (keyAfterFrames_ && framesShown >= *keyAfterFrames_) {
        ++keysPressed_;
        keyAfterFrames_.reset();
    }
}

// Every key press reaches the intro as the space bar: any key ends it.
std::optional<uint16_t> ProgramFrontEnd::NextKey() {
    if (keysPressed_ == 0) return std::nullopt;
    --keysPressed_;
    return pc::Keyboard::Space;
}

// A signal, or a view that can no longer show the intro (said once).
std::optional<uint8_t> ProgramFrontEnd::StopRequested() {
    if (const std::optional<uint8_t> code = SignalledExit()) return code;
    if (!view_ || view_->Failure().empty()) return std::nullopt;
    say_(view_->Failure());
    return OutputFileExitCode;
}

}  // namespace host
