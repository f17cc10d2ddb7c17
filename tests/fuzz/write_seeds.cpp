// Writes a fuzz target's seeds into a folder, one file each, made from the
// built file they start from.
//   write_seeds picture|module BUILT_FILE FOLDER
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "module_seeds.h"
#include "picture_seeds.h"

int main(int argc, char** argv) {
    using Maker = std::vector<fuzz::Seed> (*)(std::span<const uint8_t>);
    const std::string_view kind = argc == 4 ? argv[1] : "";
    const Maker make = kind == "picture" ? fuzz::PictureSeeds : kind == "module" ? fuzz::ModuleSeeds : nullptr;
    if (!make) {
        std::cerr << "usage: write_seeds picture|module BUILT_FILE FOLDER\n";
        return 64;
    }
    const std::vector<uint8_t> built = fuzz::ReadWholeFile(argv[2]);
    if (built.empty()) {
        std::cerr << "write_seeds: cannot read " << argv[2] << "\n";
        return 66;
    }
    std::filesystem::create_directories(argv[3]);
    for (const auto& [name, bytes] : make(built))
        std::ofstream(std::filesystem::path(argv[3]) / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return 0;
}
