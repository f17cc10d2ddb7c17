#include "machines/pc/module_file.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "intro/module_player.h"
#include "player/mod_format.h"

namespace pc {
namespace {
using Bytes = std::vector<uint8_t>;

constexpr uint16_t ReadChunk = 0xFFFF;  // the most one DOS read gives

uint16_t WordAt(const Bytes& file, size_t at) { return static_cast<uint16_t>(file[at] << 8 | file[at + 1]); }
}  // namespace

bool IsShortFourChannelMod(const Bytes& file) {
    if (file.size() < mod::HeaderBytes) return false;
    const std::string_view signature(reinterpret_cast<const char*>(&file[mod::SignatureAt]), mod::SignatureBytes);
    if (std::find(std::begin(mod::Signatures), std::end(mod::Signatures), signature) == std::end(mod::Signatures))
        return false;
    const uint8_t* order = &file[mod::OrderAt];
    const size_t patterns = *std::max_element(order, order + mod::OrderCount) + size_t{1};
    size_t expected = mod::HeaderBytes + patterns * mod::PatternBytes;
    for (uint16_t i = 0; i < mod::InstrumentCount; ++i)
        expected += size_t{2} * WordAt(file, mod::InstrumentsAt + i * mod::InstrumentBytes + mod::LengthAt);
    return file.size() < expected;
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
