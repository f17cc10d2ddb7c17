// The host build of the page's music engine: render_music MODULE RATE COUNT
// writes COUNT samples of MODULE at RATE Hz (8-bit unsigned) to standard
// output, block by block as the worklet asks for them.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "machines/web/worklet/music_engine.h"

namespace {
constexpr uint16_t RenderQuantum = 128;  // Web Audio's block

bool ParseNumber(std::string_view text, unsigned long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}
}  // namespace

int main(int argc, char** argv) {
    unsigned long rate = 0, count = 0;
    if (argc != 4 || !ParseNumber(argv[2], rate) || !ParseNumber(argv[3], count) || rate > UINT16_MAX) {
        std::fputs("usage: render_music MODULE RATE COUNT\n", stderr);
        return 64;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    uint8_t* buffer = MusicFileBuffer(static_cast<uint32_t>(file.size()));
    if (!in.is_open() || !buffer) {
        std::fprintf(stderr, "render_music: cannot take %s\n", argv[1]);
        return 66;
    }
    std::copy(file.begin(), file.end(), buffer);
    if (const uint16_t status = StartMusic(static_cast<uint32_t>(file.size()), static_cast<uint16_t>(rate))) {
        std::fprintf(stderr, "render_music: status %u\n", status);
        return 65;
    }
    for (unsigned long done = 0; done < count; done += RenderQuantum) {
        const auto block = static_cast<uint16_t>(std::min<unsigned long>(count - done, RenderQuantum));
        std::fwrite(RenderMusic(block), 1, block, stdout);
    }
    return 0;
}
