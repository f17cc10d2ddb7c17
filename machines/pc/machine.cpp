// The virtual PC put together, and the machine interface's ports, far memory
// and frame buffer on it: each call acts on host::Current().
#include "machines/pc/machine.h"

#include <cstring>

#include "machines/pc/signals.h"
#include "intro/machine.h"

namespace host {
namespace {
Machine* Attached = nullptr;
}

Machine::Machine(std::unique_ptr<Clock> clock_, SoundCard card)
    : clock(std::move(clock_)), vga(memory, bus, *clock) {
    InstallRom(memory);
    if (card == SoundCard::Present) dsp.emplace(bus);
}

Machine::Machine() : Machine(std::make_unique<VirtualClock>()) {}

void Attach(Machine& machine) { Attached = &machine; }

Machine& Current() { return *Attached; }

}  // namespace host

using host::Current;

uint8_t PortIn(uint16_t port) {
    host::CheckSignals();
    return Current().bus.In(port);
}

void PortOut(uint16_t port, uint8_t value) { Current().bus.Out(port, value); }

uint8_t ReadFarByte(FarPtr address) { return Current().memory.Byte(address); }

uint16_t ReadFarWord(FarPtr address) { return Current().memory.Word(address); }

uint8_t ReadVideo(uint16_t offset) {
    return Current().memory.Byte(host::Memory::VideoBase + offset);
}

void WriteVideo(uint16_t offset, uint8_t colour) {
    Current().memory.Byte(host::Memory::VideoBase + offset) = colour;
}

void CopyVideo(uint16_t target, uint16_t source, uint16_t count) {
    constexpr uint32_t SegmentSize = 0x10000;
    uint8_t* segment = Current().memory.Video();
    // An ascending byte copy is a memmove unless it runs into its own output
    // or wraps around the segment's end.
    const bool staysInSegment = target + count <= SegmentSize && source + count <= SegmentSize;
    const bool readsAheadOfWrites = target <= source || target >= source + count;
    if (staysInSegment && readsAheadOfWrites) {
        std::memmove(segment + target, segment + source, count);
        return;
    }
    for (uint16_t i = 0; i < count; ++i)
        segment[static_cast<uint16_t>(target + i)] = segment[static_cast<uint16_t>(source + i)];
}
