// The music through SDL2 audio, in real time from SDL's own thread: the same
// path for the window and the terminal. Without a device that plays to
// somebody it stays silent and says why.
#pragma once

#include <cstdint>
#include <string>

#include "machines/linux/audio_output.h"

namespace host {

class SdlAudio : public AudioOutput {
public:
    // `silentDriversCount`: whether SDL's dummy and disk drivers, which play
    // to nobody, may serve (tests drive SDL's thread with them).
    explicit SdlAudio(bool silentDriversCount = false) : silentDriversCount_(silentDriversCount) {}
    ~SdlAudio() override;
    void Prepare() override;
    uint32_t NativeRate() override;  // the default device's
    void Start(AudioFormat format, Render render) override;
    void Stop() override;  // the device closed, SDL's thread out of Render
    // Why nothing could be heard; empty while a device plays.
    const std::string& Problem() const { return problem_; }

private:
    bool silentDriversCount_;
    bool prepared_ = false;
    uint32_t device_ = 0;
    Render render_;
    size_t sampleBytes_ = 1;
    std::string problem_;
    static void Fill(void* self, uint8_t* stream, int bytes);
};

}  // namespace host
