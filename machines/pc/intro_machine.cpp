// The intro's machine and module player on the virtual PC: each function
// acts on the machine attached last.
#include <cstring>
#include <string>

#include "hardware/dos_errors.h"
#include "intro/machine.h"
#include "intro/module_player.h"
#include "machines/pc/virtual_pc.h"

namespace pc {

// The intro's functions reach the attached machine's devices.
struct IntroMachine {
    static inline Machine* attached = nullptr;
    static Machine& Current() { return *attached; }
    static IoBus& Bus() { return attached->bus; }
    static Memory& Ram() { return attached->memory; }
    static Vga& Screen() { return attached->vga; }
    static Keyboard& Keys() { return attached->keyboard; }
    static DosFiles& Files() { return attached->files; }
    static Clock& Time() { return *attached->clock; }
};

namespace {
Machine& Current() { return IntroMachine::Current(); }

// Ends the program with the report when `error` is not 0, located at the
// intro code that made the call.
void CheckIo(uint16_t error, const void* caller) {
    if (error != 0) Current().RunTimeError(static_cast<uint8_t>(error), caller);
}

std::string Name(TextView text) { return std::string(text.Chars(), text.Length()); }
}  // namespace

void Attach(Machine& machine) { IntroMachine::attached = &machine; }

}  // namespace pc

using pc::CheckIo;
using pc::Current;
using pc::IntroMachine;

#define CALLER __builtin_return_address(0)

void StartPlatform() {}  // the virtual PC has no vectors of its own to take over

void ExitProgram(uint8_t code) { Current().Exit(code); }

uint8_t PortIn(uint16_t port) { return IntroMachine::Bus().In(port); }

void PortOut(uint16_t port, uint8_t value) { IntroMachine::Bus().Out(port, value); }

uint8_t ReadFarByte(FarPtr address) { return IntroMachine::Ram().Byte(address); }

uint16_t ReadFarWord(FarPtr address) { return IntroMachine::Ram().Word(address); }

uint8_t ReadVideo(uint16_t offset) { return IntroMachine::Ram().Byte(pc::Memory::VideoBase + offset); }

void WriteVideo(uint16_t offset, uint8_t colour) { IntroMachine::Ram().Byte(pc::Memory::VideoBase + offset) = colour; }

void CopyVideo(uint16_t target, uint16_t source, uint16_t count) {
    constexpr uint32_t SegmentSize = 0x10000;
    uint8_t* segment = IntroMachine::Ram().Video();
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

void SetVideoMode(uint8_t mode) { IntroMachine::Screen().SetMode(mode); }

void SetDisplayRefresh(bool enabled) { IntroMachine::Screen().SetRefresh(enabled); }

void SetDacRegisters(uint16_t first, uint16_t count, const uint8_t* table) {
    IntroMachine::Screen().LoadDacBlock(first, count, table);
}

bool KeyWaiting() { return IntroMachine::Keys().Test(); }

// The machine's time of day as DOS gives it: hour, minute, second, hundredths.
uint32_t ReadClockSeed() {
    const auto hundredths = static_cast<uint32_t>(IntroMachine::Time().TimeOfDay() * 100);
    const uint32_t hour = hundredths / 360000;
    const uint32_t minute = hundredths / 6000 % 60;
    const uint32_t second = hundredths / 100 % 60;
    return hour << 24 | minute << 16 | second << 8 | hundredths % 100;
}

void OpenFile(DosFile& file, TextView name) { CheckIo(IntroMachine::Files().Open(pc::Name(name), file.handle), CALLER); }

void SeekFile(DosFile& file, uint32_t position) { CheckIo(IntroMachine::Files().Seek(file.handle, position), CALLER); }

uint16_t ReadBlock(DosFile& file, void* buffer, uint16_t count) {
    uint16_t got = 0;
    CheckIo(IntroMachine::Files().Read(file.handle, buffer, count, got), CALLER);
    return got;
}

void ReadExact(DosFile& file, void* buffer, uint16_t count) {
    uint16_t got = 0;
    CheckIo(IntroMachine::Files().Read(file.handle, buffer, count, got), CALLER);
    CheckIo(got == count ? 0 : dos::ShortRead, CALLER);
}

uint32_t FileSize(DosFile& file) {
    uint32_t size = 0;
    CheckIo(IntroMachine::Files().Size(file.handle, size), CALLER);
    return size;
}

void CloseFile(DosFile& file) { CheckIo(IntroMachine::Files().Close(file.handle), CALLER); }

// The module player: device, option and repeat mode are the intro's 7, 0
// and 4 (the Sound Blaster, every effect, endless loop), all this player knows.
void PlayerInit() { Current().Player().Prepare(); }

void PlayerSetVolumes(uint16_t channel1, uint16_t channel2, uint16_t channel3, uint16_t channel4) {
    Current().Player().SetVolumes({static_cast<uint8_t>(channel1), static_cast<uint8_t>(channel2),
                                   static_cast<uint8_t>(channel3), static_cast<uint8_t>(channel4)});
}

void PlayerStart(uint16_t& status, uint16_t, uint16_t mixRate, uint16_t, uint16_t, TextView moduleName) {
    status = Current().StartMusic(pc::Name(moduleName), mixRate);
}

void PlayerStop() { Current().Player().Stop(); }
