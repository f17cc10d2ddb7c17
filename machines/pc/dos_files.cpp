/*
 * Maps DOS names and handles onto host paths and file descriptors. Open resolves a name against
 * the current directory, checks the file and stores its descriptor in a table whose index is the
 * DOS handle; Seek, Read, Size and Close look the descriptor up there. The file position lives in
 * the host descriptor, so Seek and Read share it. Failures come back as DOS error numbers, and the
 * output arguments are then left as they were.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "machines/pc/dos_files.h"

namespace pc {
namespace {
constexpr int Free = -1;

// The four-iterator std::equal also compares lengths, so a prefix doesn't match. The unsigned char
// parameters keep bytes above 127 from reaching tolower as negative values.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// The host entry in `folder` for a DOS name part: the same name, or one that
// differs only in case.
std::string HostName(const std::filesystem::path& folder, const std::string& part) {
    std::error_code error;
    // An exact match wins over one that differs in case; among several of the latter, the first
    // the folder lists is taken.
    if (std::filesystem::exists(folder / part, error)) return part;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string candidate = entry.path().filename().string();
        if (SameNameIgnoringCase(candidate, part)) return candidate;
    }
    // A missing name goes back unchanged, so that the later stat reports the error.
    return part;
}


// Regular files that DOS's 32-bit sizes and positions can describe: no
// folders, FIFOs or devices, nothing of 4 GiB or more.
bool Openable(const struct stat& status) {
    return S_ISREG(status.st_mode) && static_cast<uint64_t>(status.st_size) <= DosFiles::LargestSize;
}

uint16_t OpenError(int error, const std::filesystem::path& path) {
    switch (error) {
        case ENOENT: {
            std::error_code ignored;
            // ENOENT covers both a missing file and a missing folder, which DOS tells apart: the
            // parent folder decides.
            return std::filesystem::is_directory(path.parent_path(), ignored) ? DosFiles::NotFound
                                                                               : DosFiles::PathNotFound;
        }
        case ENOTDIR:
        case ENAMETOOLONG:
            return DosFiles::PathNotFound;
        case EMFILE:
        case ENFILE:
            return DosFiles::NoHandle;
        default:
            return DosFiles::AccessDenied;
    }
}
}  // namespace

std::filesystem::path HostPath(const std::filesystem::path& directory, const std::string& name) {
    std::filesystem::path path = directory;
    size_t start = 0;
    // Empty parts, from leading or doubled separators, are skipped. For "DATA\SONG.MOD", 13
    // characters long, the parts end at 4 and 13; start then becomes 14 and the loop ends.
    while (start <= name.size()) {
        const size_t end = std::min(name.find_first_of("\\/", start), name.size());
        const std::string part = name.substr(start, end - start);
        if (!part.empty()) path /= HostName(path, part);
        start = end + 1;
    }
    return path;
}

DosFiles::DosFiles() { descriptors_.fill(Free); }

DosFiles::~DosFiles() {
    for (int descriptor : descriptors_)
        if (descriptor != Free) ::close(descriptor);
}

int DosFiles::Descriptor(uint16_t handle) const {
    return handle < HandleCount ? descriptors_[handle] : Free;
}

uint16_t DosFiles::Open(const std::string& name, uint16_t& handle) {
    // The lowest free handle from 5 up is taken. The search comes before any file access, so a
    // full table gives NoHandle even for a missing file.
    const auto slot = std::find(descriptors_.begin() + FirstFileHandle, descriptors_.end(), Free);
    if (slot == descriptors_.end()) return NoHandle;
    const std::filesystem::path path = HostPath(directory_, name);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return OpenError(errno, path);
    if (!Openable(status)) return AccessDenied;
    // O_NONBLOCK: should the name turn into a FIFO or a device after the
    // stat, the open still returns at once, and the fstat refuses it.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) return OpenError(errno, path);
    // The name may mean another file by now, so the opened descriptor itself is checked again.
    if (::fstat(descriptor, &status) != 0 || !Openable(status)) {
        ::close(descriptor);
        return AccessDenied;
    }
    *slot = descriptor;
    handle = static_cast<uint16_t>(slot - descriptors_.begin());
    return 0;
}

uint16_t DosFiles::Seek(uint16_t handle, uint32_t position) {
    const int descriptor = Descriptor(handle);
    if (descriptor == Free) return InvalidHandle;
    // lseek accepts a position past the end; a Read from there gets 0 bytes.
    return ::lseek(descriptor, position, SEEK_SET) < 0 ? AccessDenied : 0;
}

uint16_t DosFiles::Read(uint16_t handle, void* buffer, uint16_t count, uint16_t& got) {
    const int descriptor = Descriptor(handle);
    if (descriptor == Free) return InvalidHandle;
    // A host read may return less than asked, so reading goes on until count bytes are in or the
    // file ends. Reaching the end is no error: got is just smaller than count, 0 at the end
    // itself.
    size_t total = 0;
    while (total < count) {
        const ssize_t part = ::read(descriptor, static_cast<uint8_t*>(buffer) + total, count - total);
        if (part < 0 && errno == EINTR) continue;
        if (part < 0) return AccessDenied;
        if (part == 0) break;
        total += static_cast<size_t>(part);
    }
    got = static_cast<uint16_t>(total);
    return 0;
}

uint16_t DosFiles::Size(uint16_t handle, uint32_t& size) {
    const int descriptor = Descriptor(handle);
    if (descriptor == Free) return InvalidHandle;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !Openable(status)) return AccessDenied;  // grown since
    size = static_cast<uint32_t>(status.st_size);
    return 0;
}

uint16_t DosFiles::OpenCount() const {
    return static_cast<uint16_t>(std::count_if(descriptors_.begin(), descriptors_.end(), [](int descriptor) { return descriptor != Free; }));
}

uint16_t DosFiles::Close(uint16_t handle) {
    const int descriptor = Descriptor(handle);
    if (descriptor == Free) return InvalidHandle;
    ::close(descriptor);
    // Frees the slot for the next Open; a second Close of this handle gives InvalidHandle.
    descriptors_[handle] = Free;
    return 0;
}

}  // namespace pc
