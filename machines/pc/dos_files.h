// DOS files over the host file system, relative to a folder, read-only,
// with DOS error numbers. Only regular files of less than 4 GiB open: any
// other name is access denied, at once.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "hardware/dos_errors.h"

namespace pc {

// The host file a DOS name in `directory` means: DOS names ignore case and
// separate folders with backslashes.
std::filesystem::path HostPath(const std::filesystem::path& directory, const std::string& name);

class DosFiles {
public:
    static constexpr uint16_t NotFound = dos::FileNotFound;
    static constexpr uint16_t PathNotFound = dos::PathNotFound;
    static constexpr uint16_t NoHandle = dos::NoHandleLeft;
    static constexpr uint16_t AccessDenied = dos::AccessDenied;
    static constexpr uint16_t InvalidHandle = dos::InvalidHandle;
    static constexpr uint16_t HandleCount = 20;  // a process's handle table
    static constexpr uint16_t FirstFileHandle = 5;  // 0-4 are the standard devices
    static constexpr uint64_t LargestSize = UINT32_MAX;  // what a 32-bit size can hold

    DosFiles();
    virtual ~DosFiles();
    DosFiles(const DosFiles&) = delete;
    DosFiles& operator=(const DosFiles&) = delete;

    // The host folder DOS sees as its current directory.
    void SetDirectory(std::filesystem::path directory) { directory_ = std::move(directory); }
    const std::filesystem::path& Directory() const { return directory_; }
    // Each returns 0 or a DOS error number.
    uint16_t Open(const std::string& name, uint16_t& handle);
    uint16_t Seek(uint16_t handle, uint32_t position);
    virtual uint16_t Read(uint16_t handle, void* buffer, uint16_t count, uint16_t& got);
    uint16_t Size(uint16_t handle, uint32_t& size);
    uint16_t Close(uint16_t handle);
    uint16_t OpenCount() const;  // files opened and not yet closed

private:
    std::filesystem::path directory_ = ".";
    std::array<int, HandleCount> descriptors_;  // host file descriptors, -1 free
    int Descriptor(uint16_t handle) const;
};

}  // namespace pc
