#include "machines/pc/memory.h"

#include <cstring>

#include "machines/pc/bios_font.h"

namespace host {
namespace {
constexpr uint32_t GlyphBytes = 8;
constexpr uint32_t GlyphsPerTable = 128;
constexpr uint32_t TableBytes = GlyphBytes * GlyphsPerTable;

constexpr uint16_t VectorCount = 256;
constexpr uint8_t GraphicsGlyphsVector = 0x43;  // the video BIOS's 8x8 glyphs, codes 0-127
constexpr FarPtr BiosIret = {0xFF53, 0xF000};   // where the BIOS points the vectors it leaves alone
constexpr uint8_t Iret = 0xCF;

void SetVector(Memory& memory, uint8_t number, FarPtr handler) {
    const auto at = static_cast<uint16_t>(number * 4);
    memory.SetWord({at, 0}, handler.offset);
    memory.SetWord({static_cast<uint16_t>(at + 2), 0}, handler.segment);
}
}  // namespace

uint16_t Memory::Word(FarPtr address) {
    const uint8_t low = Byte(address);
    const uint8_t high = Byte(Linear(address) + 1);
    return static_cast<uint16_t>(low | high << 8);
}

void Memory::SetWord(FarPtr address, uint16_t value) {
    Byte(address) = static_cast<uint8_t>(value);
    Byte(Linear(address) + 1) = static_cast<uint8_t>(value >> 8);
}

void InstallRom(Memory& memory) {
    std::memcpy(&memory.Byte(LowGlyphs), BiosFont, TableBytes);
    std::memcpy(&memory.Byte(HighGlyphs), BiosFont + TableBytes, TableBytes);
    memory.Byte(BiosIret) = Iret;
    for (uint16_t number = 0; number < VectorCount; ++number)
        SetVector(memory, static_cast<uint8_t>(number), BiosIret);
    SetVector(memory, HighGlyphsVector, HighGlyphs);
    SetVector(memory, GraphicsGlyphsVector, LowGlyphs);
}

}  // namespace host
