// The Linux program's module player: libxmp, rendering the module the
// virtual PC hands it for an AudioOutput. Render may be called from the
// output's own thread; everything else from the program's.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "machines/linux/audio_output.h"
#include "machines/pc/module_player.h"

namespace host {

class XmpPlayer : public pc::ModulePlayer {
public:
    static constexpr int StereoSeparation = 50;  // percent of Amiga's hard left and right

    // `output` none: playback runs but nothing takes samples.
    explicit XmpPlayer(AudioOutput* output = nullptr) : output_(output) {}
    ~XmpPlayer() override;  // stops playback
    XmpPlayer(const XmpPlayer&) = delete;
    XmpPlayer& operator=(const XmpPlayer&) = delete;

    // Where the music goes from the next start on.
    void SetOutput(AudioOutput* output) { output_ = output; }
    // The music's loudness, percent (libxmp's master volume), from the next start on.
    void SetLoudness(int percent) { loudness_ = percent; }
    void Prepare() override;
    void SetVolumes(const Volumes& volumes) override;
    uint16_t Start(std::vector<uint8_t> module, uint16_t rate) override;
    void Stop() override;
    bool IsPlaying() const override;
    // The next `frames` stereo frames of the music; silence when nothing plays.
    void Render(int16_t* samples, size_t frames);
    int Position() const;  // the song position playing, -1 when nothing plays

private:
    AudioOutput* output_;
    int loudness_ = 100;
    mutable std::mutex mutex_;
    char* context_ = nullptr;  // libxmp's, while playing
    Volumes volumes_ = {255, 255, 255, 255};
    void ApplyVolumes();
};

}  // namespace host
