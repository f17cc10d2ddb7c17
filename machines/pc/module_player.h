// The module player of the virtual PC: libxmp, loading a module through the
// machine's DOS files and rendering it for an AudioOutput. Render may be
// called from the output's own thread; everything else from the program's.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "machines/pc/audio_output.h"
#include "machines/pc/dos_files.h"
#include "intro/module_player.h"

namespace host {

class ModulePlayer {
public:
    // PlayerStart's status.
    static constexpr uint16_t Playing = PlayerPlaying;
    static constexpr uint16_t Unplayable = PlayerCannotRead;  // missing, unreadable, short or no module
    static constexpr uint16_t AlreadyPlaying = PlayerAlreadyPlaying;
    static constexpr uint16_t OutOfMemory = PlayerOutOfMemory;
    // DOS holds no more than conventional memory for the module.
    static constexpr uint32_t ConventionalMemory = 640 * 1024;
    static constexpr uint16_t Channels = 4;
    static constexpr int StereoSeparation = 50;  // percent of Amiga's hard left and right

    ModulePlayer() = default;
    ~ModulePlayer();  // stops playback
    ModulePlayer(const ModulePlayer&) = delete;
    ModulePlayer& operator=(const ModulePlayer&) = delete;

    AudioOutput* output = nullptr;  // none: playback runs but nothing takes samples
    int volume = 100;               // the music's loudness, percent, from the next Start on
    // Each of the four operations as the intro calls it, with its arguments.
    std::function<void(const std::string& call)> onCall;

    void Prepare();
    // Each channel's volume, value/256 of full.
    void SetVolumes(const std::array<uint8_t, Channels>& volumes);
    // Reads `name` through `files`, loads it and starts playback at `rate` Hz,
    // looping the song from its first position; returns the status.
    uint16_t Start(DosFiles& files, const std::string& name, uint16_t rate);
    void Stop();  // nothing when nothing plays
    bool IsPlaying() const;
    // The next `frames` stereo frames of the music; silence when nothing plays.
    void Render(int16_t* samples, size_t frames);
    int Position() const;  // the song position playing, -1 when nothing plays

private:
    mutable std::mutex mutex_;
    char* context_ = nullptr;  // libxmp's, while playing
    std::array<uint8_t, Channels> volumes_ = {255, 255, 255, 255};
    void ApplyVolumes();
};

}  // namespace host
