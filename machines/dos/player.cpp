// The module player on DOS: our engine in player/, fed to the Sound
// Blaster's DSP from the timer interrupt. Device and option: this player
// knows only the Sound Blaster and plays every effect.
#include "intro/module_player.h"

#include "machines/dos/dos.h"
#include "machines/dos/dos_clock.h"
#include "machines/dos/module_file.h"
#include "machines/dos/music_ring.h"
#include "machines/dos/sound_blaster.h"
#include "hardware/dsp_ports.h"
#include "hardware/pit_ports.h"
#include "machines/dos/timer.h"
#include "machines/dos/timer_handler.h"

FarPtr OldTimerVector;
player::Player MusicEngine;

namespace {

constexpr uint32_t StandardTicksPerTenSeconds = 182;

uint8_t ChannelVolumes[mod::Channels] = {player::FullChannelVolume, player::FullChannelVolume,
                                         player::FullChannelVolume, player::FullChannelVolume};
player::Song Song;
uint16_t ModuleSegment;
bool Playing;

}  // namespace

void PlayerInit() { FindDsp(); }

void PlayerSetVolumes(uint16_t channel1, uint16_t channel2, uint16_t channel3, uint16_t channel4) {
    ChannelVolumes[0] = static_cast<uint8_t>(channel1);
    ChannelVolumes[1] = static_cast<uint8_t>(channel2);
    ChannelVolumes[2] = static_cast<uint8_t>(channel3);
    ChannelVolumes[3] = static_cast<uint8_t>(channel4);
}

void PlayerStart(uint16_t& status, uint16_t, uint16_t mixRate, uint16_t, uint16_t repeatMode,
                 TextView moduleName) {
    if (Playing) {
        status = PlayerAlreadyPlaying;
        return;
    }
    status = DspWritePort == 0 ? PlayerCannotRead : LoadModule(moduleName, Song, ModuleSegment);
    if (status != PlayerPlaying) return;
    // The engine mixes at the rate the timer really runs at.
    const uint16_t rate = mixRate < player::MinMixRate ? player::MinMixRate : mixRate;
    const auto divisor = static_cast<uint16_t>(pit::ClockHz / rate);
    player::StartPlayer(MusicEngine, Song, ModuleSegment, {pit::ClockHz, divisor}, repeatMode == RepeatEndlessly);
    __builtin_memcpy(MusicEngine.channelVolumes, ChannelVolumes, sizeof ChannelVolumes);
    StartRing();
    WriteDsp(dsp::SpeakerOn);
    WriteDsp(dsp::DirectOutput);  // the first sample's; the timer handler sends each next one
    StartTimerEvents(static_cast<uint16_t>(rate * uint32_t{10} / StandardTicksPerTenSeconds));
    OldTimerVector = SwapTimer({static_cast<uint16_t>(reinterpret_cast<uintptr_t>(TimerHandler)), ProgramSegment()}, divisor);
    Playing = true;
}

void PlayerStop() {
    if (!Playing) return;
    Playing = false;
    SwapTimer(OldTimerVector, pit::StandardDivisor);
    WriteDsp(player::MixBias >> 8);  // the sample the last command waits for: silence
    WriteDsp(dsp::SpeakerOff);
    SetDosClockFromRtc();
    FreeParagraphs(ModuleSegment);
}
