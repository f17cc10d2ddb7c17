#include "machines/pc/module_player.h"
#include "machines/web/worklet/music_engine.h"
#include "player/module_memory.h"

// Files and module memory beyond conventional memory are DOS memory requests
// that fail.
uint16_t MusicStatus(const uint8_t* file, uint32_t bytes, player::Song& song) {
    using host::ModulePlayer;
    if (bytes > ModulePlayer::ConventionalMemory) return ModulePlayer::OutOfMemory;
    if (!player::ReadModuleHeader(file, bytes, song)) return ModulePlayer::Unplayable;
    if (song.paragraphs * player::ParagraphBytes > ModulePlayer::ConventionalMemory) return ModulePlayer::OutOfMemory;
    return ModulePlayer::Playing;
}
