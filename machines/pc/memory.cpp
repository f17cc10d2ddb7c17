/*
 * Stores words low byte first in the flat memory, and fills in what the BIOS leaves there: two
 * font tables and a full set of interrupt vectors.
 */
#include "machines/pc/memory.h"

#include <cstring>

#include "machines/pc/bios_font.h"

namespace pc {
namespace {
constexpr uint32_t TableBytes = bios::GlyphBytes * bios::GlyphsPerTable;

constexpr uint16_t VectorCount = 256;
constexpr FarPtr BiosIret = {0xFF53, 0xF000};   // where the BIOS points the vectors it leaves alone
constexpr uint8_t Iret = 0xCF;

void SetVector(Memory& memory, uint8_t number, FarPtr handler) {
    const FarPtr entry = VectorEntry(number);
    memory.SetWord(entry, handler.offset);
    memory.SetWord({static_cast<uint16_t>(entry.offset + 2), 0}, handler.segment);
}
}  // namespace

uint16_t Memory::Word(FarPtr address) {
    const uint8_t low = Byte(address);
    // Steps on linearly, so a word at offset FFFFh takes its high byte from just past the segment,
    // not from offset 0.
    const uint8_t high = Byte(Linear(address) + 1);
    return static_cast<uint16_t>(low | high << 8);
}

void Memory::SetWord(FarPtr address, uint16_t value) {
    Byte(address) = static_cast<uint8_t>(value);
    Byte(Linear(address) + 1) = static_cast<uint8_t>(value >> 8);
}

void InstallRom(Memory& memory) {
    std::memcpy(&memory.Byte(bios::RomGlyphs), BiosFont, TableBytes);
    std::memcpy(&memory.Byte(HighGlyphs), BiosFont + TableBytes, TableBytes);
    memory.Byte(BiosIret) = Iret;
    for (uint16_t number = 0; number < VectorCount; ++number)
        SetVector(memory, static_cast<uint8_t>(number), BiosIret);
    // These two vectors hold glyph addresses, not code, and must follow the loop, which would
    // overwrite them with the IRET's address.
    SetVector(memory, bios::HighGlyphsVector, HighGlyphs);
    SetVector(memory, bios::GraphicsGlyphsVector, bios::RomGlyphs);
}

}  // namespace pc
