#include "machines/pc/module_file.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "machines/pc/module_player.h"
#include "player/disguised_formats.h"
#include "player/mod_format.h"
#include "player/song.h"

namespace host {
namespace {
using Bytes = std::vector<uint8_t>;

constexpr uint16_t ReadChunk = 0xFFFF;  // the most one DOS read gives

uint16_t WordAt(const Bytes& file, size_t at) { return static_cast<uint16_t>(file[at] << 8 | file[at + 1]); }
}  // namespace

bool RefusesFourChannelMod(const Bytes& file) {
    if (file.size() < mod::HeaderBytes) return false;
    const std::string_view signature(reinterpret_cast<const char*>(&file[mod::SignatureAt]), mod::SignatureBytes);
    if (std::find(std::begin(mod::Signatures), std::end(mod::Signatures), signature) == std::end(mod::Signatures))
        return false;
    player::Song song{};
    if (!player::ReadModuleHeader(file.data(), static_cast<uint32_t>(file.size()), song)) return true;
    size_t expected = mod::HeaderBytes + player::PatternBytes(song);
    for (uint16_t i = 0; i < mod::InstrumentCount; ++i)
        expected += size_t{2} * WordAt(file, mod::InstrumentsAt + i * mod::InstrumentBytes + mod::LengthAt);
    if (file.size() < expected) return true;
    std::vector<uint8_t> memory(size_t{song.paragraphs} * player::ParagraphBytes);
    player::PlaceModule(file.data(), song, memory.data());
    return !player::HoldsProTrackerData(song, memory.data());
}

uint16_t ReadModule(DosFiles& files, const std::string& name, Bytes& file) {
    if (name.size() > LongestModuleName) return ModulePlayer::Unplayable;
    uint16_t handle = 0;
    if (files.Open(name, handle) != 0) return ModulePlayer::Unplayable;
    uint16_t status = ModulePlayer::Playing;
    uint32_t size = 0;
    if (files.Size(handle, size) != 0) {
        status = ModulePlayer::Unplayable;
    } else if (size > ModulePlayer::ConventionalMemory) {
        status = ModulePlayer::OutOfMemory;
    } else {
        try {
            file.resize(size);
        } catch (const std::bad_alloc&) {
            status = ModulePlayer::OutOfMemory;
        }
    }
    for (uint32_t at = 0; status == ModulePlayer::Playing && at < size;) {
        uint16_t got = 0;
        const auto count = static_cast<uint16_t>(std::min<uint32_t>(size - at, ReadChunk));
        if (files.Read(handle, file.data() + at, count, got) != 0 || got == 0) status = ModulePlayer::Unplayable;
        at += got;
    }
    files.Close(handle);
    return status;
}

}  // namespace host
