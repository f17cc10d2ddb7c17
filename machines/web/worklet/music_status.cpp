#include "intro/module_player.h"
#include "machines/pc/module_file.h"
#include "machines/web/worklet/music_engine.h"
#include "player/module_memory.h"
#include "player/song.h"

// Files and module memory beyond conventional memory are DOS memory requests
// that fail.
uint16_t MusicStatus(const uint8_t* file, uint32_t bytes) {
    using pc::ConventionalMemory;
    player::Song song;
    if (bytes > ConventionalMemory) return PlayerOutOfMemory;
    if (!player::ReadModuleHeader(file, bytes, song)) return PlayerCannotRead;
    if (song.paragraphs * player::ParagraphBytes > ConventionalMemory) return PlayerOutOfMemory;
    return PlayerPlaying;
}
