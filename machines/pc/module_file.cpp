#include "machines/pc/module_file.h"

#include <algorithm>
#include <new>

#include "intro/module_player.h"
#include "player/disguised_formats.h"
#include "player/song.h"

namespace pc {
namespace {
using Bytes = std::vector<uint8_t>;

constexpr uint16_t ReadChunk = 0xFFFF;  // the most one DOS read gives
constexpr uint8_t HighNibble = 0xF0;     // a cell's instrument, in its bytes 0 and 2
}  // namespace

uint16_t ModuleStatus(Bytes& file) {
    player::Song song;
    if (file.size() > UINT32_MAX || player::ReadModuleHeader(file.data(), static_cast<uint32_t>(file.size()), song) != player::Refusal::None)
        return PlayerCannotRead;
    const size_t placed = size_t{song.paragraphs} * player::ParagraphBytes;
    if (placed > ConventionalMemory) return PlayerOutOfMemory;
    Bytes memory(placed);
    player::PlaceModule(file.data(), song, memory.data());
    if (player::HoldsProTrackerData(song, memory.data()) != player::Refusal::None) return PlayerCannotRead;
    // The song's length as played, no garbage in the order list past it.
    file[mod::SongLengthAt] = song.length;
    for (uint16_t i = song.length; i < mod::OrderCount; ++i)
        if (file[mod::OrderAt + i] >= mod::FirstNonPattern) file[mod::OrderAt + i] = 0;
    for (uint16_t i = 0; i < mod::InstrumentCount; ++i) {
        uint8_t* instrument = &file[mod::InstrumentsAt + i * mod::InstrumentBytes];
        instrument[mod::FinetuneAt] = song.samples[i].finetune;
        instrument[mod::VolumeAt] = song.samples[i].volume;
    }
    const auto patterns = file.begin() + mod::HeaderBytes;
    for (auto cell = patterns; cell != patterns + player::PatternBytes(song); cell += mod::CellBytes) {
        if (((cell[0] & HighNibble) | cell[2] >> 4) <= mod::InstrumentCount) continue;
        cell[0] &= ~HighNibble;
        cell[2] &= ~HighNibble;
    }
    return PlayerPlaying;
}

uint16_t ReadModule(DosFiles& files, const std::string& name, Bytes& file) {
    if (name.size() > LongestModuleName) return PlayerCannotRead;
    uint16_t handle = 0;
    if (files.Open(name, handle) != 0) return PlayerCannotRead;
    uint16_t status = PlayerPlaying;
    uint32_t size = 0;
    if (files.Size(handle, size) != 0) {
        status = PlayerCannotRead;
    } else if (size > ConventionalMemory) {
        status = PlayerOutOfMemory;
    } else {
        try {
            file.resize(size);
        } catch (const std::bad_alloc&) {
            status = PlayerOutOfMemory;
        }
    }
    for (uint32_t at = 0; status == PlayerPlaying && at < size;) {
        uint16_t got = 0;
        const auto count = static_cast<uint16_t>(std::min<uint32_t>(size - at, ReadChunk));
        if (files.Read(handle, file.data() + at, count, got) != 0 || got == 0) status = PlayerCannotRead;
        at += got;
    }
    files.Close(handle);
    return status;
}

}  // namespace pc
