/*
 * Fills the one MusicSettings record from the probe's answer and readies the player for a later
 * PlayerStart; without a card only SoundDevice is written.
 */
#include "intro/prepare_music.h"

#include "intro/machine.h"
#include "intro/music_settings.h"
#include "intro/probe_sound_blaster.h"
#include "intro/module_player.h"

MusicSettingsRecord MusicSettings;

namespace {
constexpr uint16_t EveryEffect = 0;
constexpr auto IntroModule = MakeFixedText(ModuleFileName);
constexpr uint16_t FullVolume = 255;
}  // namespace

void PrepareMusic() {
    MusicSettings.SoundDevice = ProbeSoundBlaster() ? SoundBlaster : NoSound;
    if (MusicSettings.SoundDevice != SoundBlaster) return;
    PlayerInit();
    MusicSettings.MixRate = IntroMixRate;
    MusicSettings.PlayerOption = EveryEffect;
    // Copies 10 bytes, the length byte and the nine characters of the name; the rest of ModuleName
    // stays as it was.
    __builtin_memcpy(&MusicSettings.ModuleName, &IntroModule, sizeof IntroModule);
    MusicSettings.RepeatMode = RepeatEndlessly;
    PlayerSetVolumes(FullVolume, FullVolume, FullVolume, FullVolume);
}
