// Writes the picture fuzzer's seeds into a folder, one file each.
//   picture_seeds SHIPPED.pcx FOLDER
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "picture_seeds.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: picture_seeds SHIPPED.pcx FOLDER\n";
        return 64;
    }
    std::ifstream in(argv[1], std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open leaves the stream in error; an empty file opens well, so it needs its own
    // test.
    if (!in || shipped.empty()) {
        std::cerr << "picture_seeds: cannot read " << argv[1] << "\n";
        return 66;
    }
    std::filesystem::create_directories(argv[2]);
    // Each temporary stream closes at the end of its statement, before the next seed's file is
    // opened.
    for (const auto& [name, bytes] : fuzz::PictureSeeds(shipped))
        std::ofstream(std::filesystem::path(argv[2]) / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return 0;
}
