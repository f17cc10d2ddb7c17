#include "machines/web/worklet/music_engine.h"

#include "intro/module_player.h"
#include "machines/pc/module_file.h"
#include "player/player.h"

namespace {
using pc::ConventionalMemory;

uint8_t File[ConventionalMemory];
uint8_t Memory[ConventionalMemory];  // the virtual PC's check keeps modules to this
uint8_t Block[MusicBlockLimit];
player::Song Song;
player::Player Player;
}  // namespace

uint8_t* MusicFileBuffer(uint32_t bytes) { return bytes <= sizeof File ? File : nullptr; }

uint16_t StartMusic(uint32_t bytes, uint16_t mixRate) {
    if (player::ReadModuleHeader(File, bytes, Song) != player::Refusal::None) return PlayerCannotRead;
    player::PlaceModule(File, Song, Memory);
    player::StartPlayer(Player, Song, Memory, mixRate, true);
    return PlayerPlaying;
}

void SetMusicVolume(uint8_t channel, uint8_t volume) { player::SetChannelVolume(Player, channel, volume); }

const uint8_t* RenderMusic(uint16_t count) {
    player::RenderSamples(Player, Block, count <= MusicBlockLimit ? count : MusicBlockLimit);
    return Block;
}
