// Writes a DOS executable from a flat real-mode program:
//   exe_writer OUTPUT.exe PROGRAM.bin BSS_END [PICTURE.pcx]
// BSS_END is the end of the program's uninitialised data (an offset in its
// segment); the picture, when given, starts at PictureOffset and ends the file.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "intro/load_picture.h"
#include "tools/exe/exe_image.h"

namespace {

// Empty only when the file cannot be opened; a file of no bytes gives an empty vector.
std::optional<std::vector<uint8_t>> ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The stream-buffer iterator takes the bytes as they are, without skipping white space, and
    // the {} is its end marker.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The whole text must be one decimal number that fits 32 bits. "4096" passes; "", "-1", "12x" and
// "0x100" do not, the last because parsing stops at the x.
std::optional<uint32_t> ParseNumber(std::string_view text) {
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Returns the exit code so that main can report and leave in one statement.
int Fail(const std::string& name, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: exe_writer OUTPUT.exe PROGRAM.bin BSS_END [PICTURE.pcx]\n");
        // A wrong call gets its own exit code, apart from the 1 of a failed build.
        return 64;
    }
    const std::string name = std::filesystem::path(argv[1]).filename().string();
    const auto program = ReadAll(argv[2]);
    if (!program) return Fail(name, std::string("cannot read ") + argv[2]);
    const auto bssEnd = ParseNumber(argv[3]);
    if (!bssEnd) return Fail(name, std::string("bad BSS end: ") + argv[3]);
    // Stays empty when no picture is named, and then nothing is appended to the image.
    std::vector<uint8_t> picture;
    if (argc == 5) {
        auto read = ReadAll(argv[4]);
        if (!read) return Fail(name, std::string("cannot read ") + argv[4]);
        picture = std::move(*read);
    }

    // PictureOffset serves as the size of the load image, which is what puts the picture at that
    // offset.
    const exe::Result result = exe::BuildExe(*program, {PictureOffset, *bssEnd}, picture);
    if (!result.error.empty()) {
        // An executable left by an earlier run would otherwise remain and look like the result of
        // this one.
        std::filesystem::remove(argv[1]);
        return Fail(name, result.error);
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(result.file.data()), static_cast<std::streamsize>(result.file.size()));
    // Writes are buffered, so a full disk may show only at the flush. A failed open also ends up
    // here, because it leaves the stream in a failed state.
    if (!out.flush()) return Fail(name, "cannot write the file");
    std::printf("%s: program %u of %u bytes\n", name.c_str(), exe::ProgramBytes(program->size()), PictureOffset);
    return 0;
}
