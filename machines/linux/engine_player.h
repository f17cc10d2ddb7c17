// The Linux program's module player: our engine, as the DOS program and the
// page play it, rendering the module the virtual PC placed for an
// AudioOutput: the Sound Blaster's samples at the intro's rate, or with the
// smoother sound each voice interpolated at the output's own rate into
// 16-bit samples. Render may be called from the output's own thread;
// everything else from the program's.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "machines/linux/audio_output.h"
#include "machines/pc/module_player.h"
#include "player/player.h"

namespace host {

class EnginePlayer : public pc::ModulePlayer {
public:
    static constexpr int FullLoudness = 100;  // percent

    // `output` none: playback runs but nothing takes samples.
    explicit EnginePlayer(AudioOutput* output = nullptr) : output_(output) {}
    ~EnginePlayer() override;  // stops playback
    EnginePlayer(const EnginePlayer&) = delete;
    EnginePlayer& operator=(const EnginePlayer&) = delete;

    // Where the music goes from the next start on.
    void SetOutput(AudioOutput* output) { output_ = output; }
    // The music's loudness, percent, from the next start on: each sample's
    // distance from silence scaled.
    void SetLoudness(int percent) { loudness_ = percent; }
    // The smoother sound instead of the Sound Blaster's, from the next start on.
    void SetSmooth(bool smooth) { smooth_ = smooth; }
    void Prepare() override;
    void SetVolumes(const Volumes& volumes) override;
    uint16_t Start(std::unique_ptr<pc::PlacedModule> module, uint16_t rate) override;
    void Stop() override;
    bool IsPlaying() const override;
    // The samples playing take, from the start on.
    AudioFormat Format() const { return format_; }
    // The next `count` samples of the music; silence when nothing plays.
    void Render(uint8_t* samples, size_t count);
    int Position() const;  // the song position playing, -1 when nothing plays

private:
    AudioOutput* output_;
    int loudness_ = FullLoudness;
    bool smooth_ = false;
    AudioFormat format_;
    mutable std::mutex mutex_;
    std::unique_ptr<pc::PlacedModule> module_;  // while playing
    player::Player engine_{};
    Volumes volumes_ = {player::FullChannelVolume, player::FullChannelVolume, player::FullChannelVolume,
                        player::FullChannelVolume};
    void RenderSmooth(int16_t* samples, size_t count);
    void Scale(uint8_t* samples, size_t count) const;
    void ScaleSmooth(int16_t* samples, size_t count) const;
};

}  // namespace host
