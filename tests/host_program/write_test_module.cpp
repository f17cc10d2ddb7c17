// Writes the tests' two-position module to the file named on the command line.
#include <fstream>

#include "test_module.h"

int main(int argc, char** argv) {
    if (argc != 2) return 64;
    const std::vector<uint8_t> bytes = test_module::TwoPositionSongFile();
    std::ofstream(argv[1], std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return 0;
}
