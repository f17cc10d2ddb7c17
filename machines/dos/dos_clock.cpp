#include "machines/dos/dos_clock.h"

#include "machines/dos/dos.h"

namespace {

constexpr uint16_t ReadRtcTime = 0x0200;  // CH hours, CL minutes, DH seconds, BCD
constexpr uint16_t ReadRtcDate = 0x0400;  // CH century, CL year, DH month, DL day, BCD

// CX and DX of both readings, time first.
union RtcReadings {
    uint16_t words[4];
    uint8_t bytes[8];
};

// Carry set: the clock does not run.
bool ReadRtc(uint16_t function, uint16_t* cxDx) {
    bool stopped;
    asm volatile("int $0x1a" : "+a"(function), "=c"(cxDx[0]), "=d"(cxDx[1]), "=@ccc"(stopped) : : "memory");
    return !stopped;
}

void CallDosWith(DosFunction function, uint16_t cx, uint16_t dx) {
    DosRegisters registers{DosCall(function), 0, cx, dx};
    CallDos(registers);
}

}  // namespace

void SetDosClockFromRtc() {
    RtcReadings rtc;
    if (!ReadRtc(ReadRtcTime, rtc.words) || !ReadRtc(ReadRtcDate, rtc.words + 2)) return;
    for (uint8_t& value : rtc.bytes) value = static_cast<uint8_t>((value >> 4) * 10 + (value & 0x0F));
    CallDosWith(SetDateFunction, static_cast<uint16_t>(rtc.bytes[5] * 100 + rtc.bytes[4]), rtc.words[3]);
    CallDosWith(SetTimeFunction, rtc.words[0], static_cast<uint16_t>(rtc.bytes[3] << 8));  // hundredths 0
}
