// The machine interface on the virtual PC: each call acts on host::Current().
#include "platform/platform.h"

#include <cstring>

#include "platform/host/ctrl_c.h"
#include "platform/host/machine.h"

using host::Current;

void StartPlatform() {}  // the virtual PC has no vectors of its own to take over

void ExitProgram(uint8_t code) { throw host::ProgramExit{code}; }

uint8_t PortIn(uint16_t port) {
    host::CheckCtrlC();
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

void SetVideoMode(uint8_t mode) { Current().vga.SetMode(mode); }

void SetDisplayRefresh(bool enabled) { Current().vga.refreshEnabled = enabled; }

void SetDacRegisters(uint16_t first, uint16_t count, const uint8_t* table) {
    Current().vga.LoadDacBlock(first, count, table);
}

bool KeyWaiting() {
    host::CheckCtrlC();
    return Current().keyboard.Test();
}
