#include <cstring>

#include "platform/host/bios_font.h"
#include "platform/host/machine.h"

namespace host {
namespace {
constexpr uint32_t GlyphBytes = 8;
constexpr uint32_t GlyphsPerTable = 128;
constexpr uint32_t TableBytes = GlyphBytes * GlyphsPerTable;

Machine* Attached = nullptr;

// The ROM's glyphs and the vector to the upper half.
void InstallFont(Memory& memory) {
    std::memcpy(&memory.Byte(LowGlyphs), BiosFont, TableBytes);
    std::memcpy(&memory.Byte(HighGlyphs), BiosFont + TableBytes, TableBytes);
    memory.SetWord(HighGlyphsVector, HighGlyphs.offset);
    memory.SetWord({HighGlyphsVector.offset + 2, HighGlyphsVector.segment}, HighGlyphs.segment);
}
}  // namespace

Machine::Machine(std::unique_ptr<Clock> clock_)
    : clock(std::move(clock_)), vga(memory, bus, *clock) {
    InstallFont(memory);
}

Machine::Machine() : Machine(std::make_unique<VirtualClock>()) {}

void Machine::Connect(FrontEnd& frontEnd) {
    vga.frontEnd = &frontEnd;
    keyboard.frontEnd = &frontEnd;
}

void Attach(Machine& machine) { Attached = &machine; }

Machine& Current() { return *Attached; }

}  // namespace host
