/*
 * Puts the fuzzed bytes behind PictureOffset filler bytes as dorvane.exe, lets LoadPicture draw
 * them on the virtual PC, and compares what it leaves with the result of Decode, which works on
 * the whole file in memory. Screen and colour registers start from known values on both sides, so
 * whatever a picture leaves untouched is compared too. The machine and a copy of its memory are
 * kept from check to check, and dropped after a fault.
 */
#include "picture_oracle.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "intro/load_picture.h"
#include "intro/pcx_format.h"
#include "intro/screen.h"
#include "machines/linux/engine_player.h"
#include "machines/pc/runtime.h"

namespace fuzz {
namespace {
using Registers = std::array<std::array<uint8_t, 3>, 256>;
using Screen = std::array<uint8_t, ScreenWidth * ScreenHeight>;
constexpr uint8_t ScreenBefore = 0x55;
constexpr uint8_t ProgramFiller = 0xAA;
// Registers 0 to 254; 255 is not the picture's to change.
constexpr uint16_t PictureRegisters = 255;

// Gives each register a different colour within 0-63, so that one left alone, cleared or swapped
// shows: register 100 gets 36, 27, 25.
Registers RegistersBefore() {
    Registers registers{};
    for (int i = 0; i < 256; ++i) registers[i] = {uint8_t(i & 63), uint8_t(63 - (i & 63)), uint8_t(i >> 2)};
    return registers;
}

// Low byte first; `at + 1` must lie inside the bytes.
uint16_t Word(std::span<const uint8_t> bytes, size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); }

// The picture decoded the plain way, from a whole file in memory.
struct Decoded {
    Screen screen;
    Registers registers;
};

// A picture refused by the header test returns here with screen and registers as they were. Once
// accepted, it blackens registers 0 to 254 even if no pixel or palette follows.
Decoded Decode(std::span<const uint8_t> file) {
    Decoded result;
    result.screen.fill(ScreenBefore);
    result.registers = RegistersBefore();
    const auto picture = file.subspan(PictureOffset);
    if (picture.size() < pcx::HeaderSize || picture[0] != pcx::Manufacturer || picture[3] != pcx::BitsPerPixel)
        return result;
    // Its colours black while it is drawn, and its palette at the end if it has one.
    for (int i = 0; i < PictureRegisters; ++i) result.registers[i] = {};
    // Window extents in 16-bit arithmetic; the window's place is not used.
    const uint16_t width = uint16_t(Word(picture, 8) - Word(picture, 4) + 1);
    const uint16_t height = uint16_t(Word(picture, 10) - Word(picture, 6) + 1);
    uint16_t column = 0, row = 0;
    auto put = [&](uint8_t colour) {
        // Pixels beyond the screen are dropped but still counted, so a wider picture keeps its
        // rows aligned.
        if (column < ScreenWidth && row < ScreenHeight) result.screen[row * ScreenWidth + column] = colour;
        if (++column == width) {
            column = 0;
            ++row;
        }
    };
    // Ends at the last row or the last byte, whichever comes first. If rows are still missing, the
    // palette's bytes are drawn as pixels too. A height of 0 draws nothing.
    for (size_t at = pcx::HeaderSize; at < picture.size() && row < height; ++at) {
        const uint8_t byte = picture[at];
        if ((byte & 0xC0) != 0xC0) {
            put(byte);
        } else if (++at < picture.size()) {  // a count, then its colour
            // The bytes C5 07 put five pixels of colour 7. A run may go on into the next row, and
            // a count of 0 uses up its colour byte without drawing.
            for (int count = byte & 0x3F; count > 0 && row < height; --count) put(picture[at]);
        }
    }
    // Counted back from the end of the file, not from the pixels. For a picture too short to hold
    // a palette, the marker's place falls among the filler bytes.
    const auto palette = file.subspan(file.size() - 1 - pcx::PaletteSize);
    // Palette bytes are 8 bits wide and the registers 6: 255 becomes 63. The last byte used, i =
    // 764, is the blue of register 254.
    if (palette[0] == pcx::PaletteMarker)
        for (int i = 0; i < PictureRegisters * 3; ++i) result.registers[i / 3][i % 3] = palette[1 + i] >> 2;
    return result;
}

}  // namespace

PictureOracle::PictureOracle(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string PictureOracle::Check(std::span<const uint8_t> picture) {
    std::vector<uint8_t> file(PictureOffset, ProgramFiller);
    file.insert(file.end(), picture.begin(), picture.end());
    std::ofstream(folder_ / "dorvane.exe", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

    // A machine is kept while its loads go right: they leave it as they
    // found it, but for the screen and the colour registers.
    if (!machine_) {
        machine_ = std::make_unique<OpenMachine>(std::make_unique<pc::VirtualClock>(), pc::SoundCard::Present,
                                                 std::make_unique<host::EnginePlayer>());
        machine_->files.SetDirectory(folder_);
        // Taken once, before any load, so every later check on this machine is held to the same
        // bytes.
        const uint8_t* memory = &machine_->memory.Byte(0u);
        memoryBefore_.assign(memory, memory + pc::Memory::Size);
    }
    OpenMachine& machine = *machine_;
    pc::Attach(machine);
    machine.vga.SetMode(GraphicsMode);
    // Screen and registers are filled after the mode is set, because setting a VGA mode may
    // replace both.
    std::fill_n(machine.memory.Video(), pc::Memory::VideoSize, ScreenBefore);
    const Registers before = RegistersBefore();
    for (uint16_t i = 0; i < vga::DacRegisters; ++i) machine.vga.SetDac(static_cast<uint8_t>(i), before[i]);
    // The machine outlives this call, so a hook from an earlier check has to be taken off first.
    machine.files.onRead = nullptr;
    if (duringRead) machine.files.onRead = [&](uint16_t) { duringRead(machine); };
    const std::string fault = Load(machine, file);
    // The next check then starts on a new machine with a new memory copy, and one fault cannot
    // cause another.
    if (!fault.empty()) machine_.reset();
    return fault;
}

std::string PictureOracle::Load(OpenMachine& machine, std::span<const uint8_t> file) {
    const uint8_t* memory = &machine.memory.Byte(0u);
    try {
        LoadPicture(MakeText("dorvane.exe"));
    } catch (const pc::ProgramExit& exit) {
        return "the load ended the program with " + std::to_string(exit.code);
    }

    const Decoded expected = Decode(file);
    // The two ranges are the memory below and above the frame buffer, each without its end
    // address.
    for (const auto& [from, to] : {std::pair{0u, pc::Memory::VideoBase},
                                  std::pair{pc::Memory::VideoBase + pc::Memory::VideoSize, pc::Memory::Size}}) {
        if (std::memcmp(memory + from, memoryBefore_.data() + from, to - from) == 0) continue;
        // Runs after memcmp has found a difference, to name the first changed address.
        const auto changed = std::mismatch(memory + from, memory + to, memoryBefore_.begin() + from).first;
        return "memory outside the frame buffer changed at " + std::to_string(changed - memory);
    }
    if (machine.vga.Dac()[255] != RegistersBefore()[255]) return "colour register 255 changed";
    if (machine.files.OpenCount() != 0) return "a file was left open";
    if (!machine.vga.RefreshEnabled()) return "the display was left off";
    if (std::memcmp(machine.memory.Video(), expected.screen.data(), expected.screen.size()) != 0)
        return "the screen is not the decoded picture";
    if (machine.vga.Dac() != expected.registers) return "the colour registers are not the picture's palette";
    return {};
}

}  // namespace fuzz
