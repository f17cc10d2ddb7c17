#include "machines/pc/module_file.h"

#include <algorithm>
#include <new>
#include <string>

#include "intro/module_player.h"

namespace pc {
namespace {
using Bytes = std::vector<uint8_t>;

constexpr uint16_t ReadChunk = 0xFFFF;  // the most one DOS read gives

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

uint16_t ReadModule(DosFiles& files, const std::string& name, Bytes& file, std::string& problem) {
    if (name.size() > LongestModuleName) {
        problem = "a name longer than " + std::to_string(LongestModuleName) + " characters";
        return PlayerCannotRead;
    }
    uint16_t handle = 0;
    if (const uint16_t error = files.Open(name, handle); error != 0) {
        problem = OpenProblem(error);
        return PlayerCannotRead;
    }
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
    if (status == PlayerCannotRead) problem = "cannot be read in full";
    if (status == PlayerOutOfMemory) problem = "larger than conventional memory";
    return status;
}

}  // namespace pc
