/*
 * Plays one module from static buffers: the caller fills File through MusicFileBuffer, StartMusic
 * loads it into Song and Memory and starts Player, and both render calls then draw on that one
 * Player.
 */
#include "machines/web/worklet/music_engine.h"

#include "intro/module_player.h"
#include "machines/pc/engine_module.h"
#include "player/player.h"
#include "player/smooth_mixer.h"

namespace {
uint8_t File[pc::LargestModuleMemory + mod::HeaderBytes];  // what the engine reads of a file it plays
uint8_t Memory[pc::LargestModuleMemory];  // the virtual PC has held the module to its DOS's
uint8_t Block[MusicBlockLimit];
int16_t SmoothBlock[MusicBlockLimit];
player::Song Song;
player::Player Player;
}  // namespace

uint8_t* MusicFileBuffer(uint32_t bytes) { return bytes <= sizeof File ? File : nullptr; }

uint16_t StartMusic(uint32_t fileBytes, uint32_t mixRate) {
    const uint16_t status = pc::LoadModule(File, fileBytes, Song, Memory, sizeof Memory).status;
    if (status != PlayerPlaying) return status;
    // Player goes on using Song and Memory while it plays, so both must outlive this call.
    player::StartPlayer(Player, Song, Memory, mixRate, true);
    return PlayerPlaying;
}

void SetMusicVolume(uint8_t channel, uint8_t volume) { player::SetChannelVolume(Player, channel, volume); }

const uint8_t* RenderMusic(uint16_t count) {
    // A count of 1500 renders 1024 samples; the next call overwrites Block.
    player::RenderSamples(Player, Block, count <= MusicBlockLimit ? count : MusicBlockLimit);
    return Block;
}

const int16_t* RenderSmoothMusic(uint16_t count) {
    // SmoothBlock holds 16-bit samples, so the limit counts samples, not bytes.
    player::RenderSmoothSamples(Player, SmoothBlock, count <= MusicBlockLimit ? count : MusicBlockLimit);
    return SmoothBlock;
}
