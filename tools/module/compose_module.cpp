// compose_module SCORE OUTPUT.mod: synthesises the module a score describes.
// A score with a fault gets "file:line: what is wrong" and no module.
#include <cstdio>
#include <exception>
#include <fstream>

#include "tools/module/composer.h"
#include "tools/module/score_reader.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SCORE OUTPUT.mod\n", argv[0]);
        return 64;
    }
    try {
        const std::vector<uint8_t> file = mod::WriteModule(score::Compose(score::ReadScore(argv[1])));
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        if (!out.flush()) throw std::runtime_error(std::string(argv[2]) + ": cannot be written");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
