// Video and keyboard BIOS, and the DOS clock, on the virtual PC.
#include "intro/clock_seed.h"
#include "machines/pc/signals.h"
#include "machines/pc/machine.h"
#include "intro/machine.h"

using host::Current;

void SetVideoMode(uint8_t mode) { Current().vga.SetMode(mode); }

void SetDisplayRefresh(bool enabled) { Current().vga.refreshEnabled = enabled; }

void SetDacRegisters(uint16_t first, uint16_t count, const uint8_t* table) {
    Current().vga.LoadDacBlock(first, count, table);
}

bool KeyWaiting() {
    host::CheckSignals();
    return Current().keyboard.Test();
}

// The machine's time of day as DOS gives it: hour, minute, second, hundredths.
uint32_t ReadClockSeed() {
    const auto hundredths = static_cast<uint32_t>(Current().clock->TimeOfDay() * 100);
    const uint32_t hour = hundredths / 360000;
    const uint32_t minute = hundredths / 6000 % 60;
    const uint32_t second = hundredths / 100 % 60;
    return hour << 24 | minute << 16 | second << 8 | hundredths % 100;
}
