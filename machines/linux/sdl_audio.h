// The music through SDL2 audio, in real time from SDL's own thread: the same
// path for the window and the terminal. Without a device that plays to
// somebody it stays silent and says why.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machines/linux/audio_output.h"
#include "machines/linux/clocked_audio.h"

namespace host {

class SdlAudio : public AudioOutput {
public:
    ~SdlAudio() override;
    void Prepare() override;
    uint32_t NativeRate() override;  // the default device's
    void Start(AudioFormat format, Render render) override;
    void Stop() override;  // the device closed, SDL's thread out of Render
    // Why nothing could be heard; empty while a device plays.
    const std::string& Problem() const { return problem_; }
    // A copy of what plays from machine time `now` on, as ClockedAudio's
    // sink takes it (the start at once while the music plays), until the
    // tap is none again; SDL's thread calls it.
    void SetTap(ClockedAudio::Sink tap, double now);

protected:
    // Whether SDL's audio driver `driver` plays to somebody: not its dummy
    // and disk drivers.
    virtual bool PlaysToSomebody(std::string_view driver) const;

private:
    bool prepared_ = false;
    uint32_t device_ = 0;
    Render render_;
    size_t sampleBytes_ = 1;
    AudioFormat format_;
    std::string problem_;
    ClockedAudio::Sink tap_;
    double tapStart_ = 0;      // the machine time the tap was set at
    uint64_t tapped_ = 0;      // samples it has had
    static void Fill(void* self, uint8_t* stream, int bytes);
};

}  // namespace host
