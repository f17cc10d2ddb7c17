#include "machines/pc/engine_module.h"

#include "intro/module_player.h"
#include "player/disguised_formats.h"

namespace pc {

uint16_t LoadModule(const uint8_t* file, uint32_t bytes, player::Song& song, uint8_t* memory) {
    if (!player::ReadModuleHeader(file, bytes, song)) return PlayerCannotRead;
    if (song.paragraphs * player::ParagraphBytes > ModuleMemoryBytes) return PlayerOutOfMemory;
    player::PlaceModule(file, song, memory);
    return player::HoldsProTrackerData(song, memory) ? PlayerPlaying : PlayerCannotRead;
}

}  // namespace pc
