// LoadPicture on the virtual PC held against a straightforward decoder of
// its own: for any bytes after PictureOffset, the screen and colour
// registers the load leaves must be the decoder's, nothing outside the frame
// buffer may change, register 255 keeps its value, the display is on again
// and no file is left open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "support/open_machine.h"

namespace fuzz {

class PictureOracle {
public:
    // Puts its dorvane.exe into `folder`.
    explicit PictureOracle(std::filesystem::path folder);
    // Loads `picture` appended to a program and returns the first thing the
    // load did wrong, or an empty text.
    std::string Check(std::span<const uint8_t> picture);
    // Called on the machine at each read of the file: tests use it to make
    // the load misbehave.
    std::function<void(OpenMachine& machine)> duringRead;

private:
    std::filesystem::path folder_;
    std::unique_ptr<OpenMachine> machine_;
    std::vector<uint8_t> memoryBefore_;  // the machine's memory when it was made
    std::string Load(OpenMachine& machine, std::span<const uint8_t> file);
};

}  // namespace fuzz
