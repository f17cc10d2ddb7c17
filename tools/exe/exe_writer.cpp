// Writes a DOS executable from a flat real-mode program:
//   exe_writer OUTPUT.exe PROGRAM.bin LINK.map [PICTURE.pcx]
// The link map gives the end of the program's uninitialised data (__bss_end)
// and where the image's bytes come from; the picture, when given, starts at
// PictureOffset and ends the file. Prints the image's budget.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "intro/load_picture.h"
#include "tools/exe/exe_image.h"
#include "tools/exe/link_map.h"

namespace {

// Empty only when the file cannot be opened; a file of no bytes gives an empty vector.
std::optional<std::vector<uint8_t>> ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The stream-buffer iterator takes the bytes as they are, without skipping white space, and
    // the {} is its end marker.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Returns the exit code so that main can report and leave in one statement.
int Fail(const std::string& name, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: exe_writer OUTPUT.exe PROGRAM.bin LINK.map [PICTURE.pcx]\n");
        return 64;
    }
    const std::string name = std::filesystem::path(argv[1]).filename().string();
    const auto program = ReadAll(argv[2]);
    if (!program) return Fail(name, std::string("cannot read ") + argv[2]);
    const auto map = link_map::ReadLinkMapFile(argv[3]);
    if (!map) return Fail(name, std::string("cannot read the link map ") + argv[3]);
    const auto bssEnd = map->symbols.find("__bss_end");
    if (bssEnd == map->symbols.end()) return Fail(name, std::string("no __bss_end in ") + argv[3]);
    std::vector<uint8_t> picture;
    if (argc == 5) {
        auto read = ReadAll(argv[4]);
        if (!read) return Fail(name, std::string("cannot read ") + argv[4]);
        picture = std::move(*read);
    }

    const link_map::ImageCount count = link_map::CountImage(*map, static_cast<uint32_t>(program->size()));
    const exe::Result result = exe::BuildExe(*program, {PictureOffset, bssEnd->second}, picture);
    if (!result.error.empty()) {
        std::filesystem::remove(argv[1]);
        return Fail(name, result.error + " (" + exe::DescribeShares(count) + ")");
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(result.file.data()), static_cast<std::streamsize>(result.file.size()));
    if (!out.flush()) return Fail(name, "cannot write the file");
    std::printf("%s: %s\n", name.c_str(), exe::DescribeBudget(count, PictureOffset).c_str());
    return 0;
}
