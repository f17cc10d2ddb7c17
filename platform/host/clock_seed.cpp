#include "platform/clock_seed.h"

#include "platform/host/machine.h"

// The machine's time of day as DOS gives it: hour, minute, second, hundredths.
uint32_t ReadClockSeed() {
    const auto hundredths = static_cast<uint32_t>(host::Current().clock->TimeOfDay() * 100);
    const uint32_t hour = hundredths / 360000;
    const uint32_t minute = hundredths / 6000 % 60;
    const uint32_t second = hundredths / 100 % 60;
    return hour << 24 | minute << 16 | second << 8 | hundredths % 100;
}
