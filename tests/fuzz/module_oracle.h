// The host's module loading (the virtual PC's DOS files, then our engine's
// way in) on any bytes named tolvu.mod: the start answers one of its
// statuses, the one our engine answers on the bytes themselves (the rule DOS
// and the page play by), plays only when it says so, renders and stops
// cleanly, and leaves no file open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "machines/pc/dos_files.h"

namespace fuzz {

class ModuleOracle {
public:
    // Puts its tolvu.mod into `folder`.
    explicit ModuleOracle(std::filesystem::path folder);
    // Starts the player on `module`; returns the first thing that went
    // wrong, or an empty text. `status` is the start's status.
    std::string Check(std::span<const uint8_t> module, uint16_t& status);
    // Called at each read of the file: tests use it to make loading misbehave.
    std::function<void(pc::DosFiles& files)> duringRead;

private:
    std::filesystem::path folder_;
};

}  // namespace fuzz
