/*
 * Reads a module in two steps, since the header tells how far the rest goes. ReadModule opens the
 * file, reads the header, asks ModuleBytesRead for the end and reads on to there. ReadOn does both
 * reads into one vector, carrying on at its current size, so the vector must come in empty.
 */
#include "machines/pc/module_file.h"

#include <algorithm>
#include <string>

#include "intro/module_player.h"
#include "machines/pc/engine_module.h"
#include "player/mod_format.h"

namespace pc {
namespace {
using Bytes = std::vector<uint8_t>;

constexpr uint16_t ReadChunk = 0xFFFF;  // the most one DOS read gives

// Reads on to byte `to` of the open file, onto the end of `file`.
bool ReadOn(DosFiles& files, uint16_t handle, Bytes& file, uint32_t to) {
    uint32_t at = static_cast<uint32_t>(file.size());
    // Grown before reading, so after a failure the tail holds zeros and the size doesn't tell how
    // much was read.
    file.resize(to);
    while (at < to) {
        uint16_t got = 0;
        const auto count = static_cast<uint16_t>(std::min<uint32_t>(to - at, ReadChunk));
        // A read may give less than asked, so the loop goes on; one that gives nothing would
        // repeat forever, so it counts as failure.
        if (files.Read(handle, file.data() + at, count, got) != 0 || got == 0) return false;
        at += got;
    }
    return true;
}

std::string OpenProblem(uint16_t error) {
    switch (error) {
        case DosFiles::NotFound:
        case DosFiles::PathNotFound:
            return "not found";
        case DosFiles::AccessDenied:
            return "cannot be opened (no regular file, or not readable)";
        default:
            return "cannot be opened (DOS error " + std::to_string(error) + ")";
    }
}
}  // namespace

uint16_t ReadModule(DosFiles& files, const std::string& name, Bytes& file, uint32_t& fileBytes,
                    std::string& problem) {
    if (name.size() > LongestModuleName) {
        problem = "a name longer than " + std::to_string(LongestModuleName) + " characters";
        return PlayerCannotRead;
    }
    uint16_t handle = 0;
    if (const uint16_t error = files.Open(name, handle); error != 0) {
        problem = OpenProblem(error);
        return PlayerCannotRead;
    }
    // The header, then as far as it says the parts go, as the DOS program reads.
    const bool read = files.Size(handle, fileBytes) == 0 &&
                      ReadOn(files, handle, file, std::min<uint32_t>(fileBytes, mod::HeaderBytes)) &&
                      ReadOn(files, handle, file,
                             ModuleBytesRead(file.data(), static_cast<uint32_t>(file.size()), fileBytes));
    // Reached whether or not the reads worked, so the handle isn't left open.
    files.Close(handle);
    if (!read) problem = "cannot be read in full";
    return read ? PlayerPlaying : PlayerCannotRead;
}

}  // namespace pc
