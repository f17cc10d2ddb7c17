// Video and keyboard BIOS, and the DOS clock.
#include "machines/dos/dos.h"
#include "intro/machine.h"

namespace {

// Int 10h. Some BIOSes do not preserve BP, SI and DI.
void CallVideoBios(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    asm volatile("pushw %%bp\n\tint $0x10\n\tpopw %%bp"
                 : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx)
                 :
                 : "si", "di", "memory");
}

constexpr uint16_t SetModeCall = 0x0000;
constexpr uint16_t SetDacBlockCall = 0x1012;
constexpr uint16_t RefreshOnCall = 0x1200;
constexpr uint16_t RefreshOffCall = 0x1201;
constexpr uint16_t RefreshControl = 0x36;  // BL of the refresh call

}  // namespace

void SetVideoMode(uint8_t mode) { CallVideoBios(SetModeCall | mode); }

void SetDisplayRefresh(bool enabled) { CallVideoBios(enabled ? RefreshOnCall : RefreshOffCall, RefreshControl); }

// ES:DX = the table; ES = DS holds throughout the program.
void SetDacRegisters(uint16_t first, uint16_t count, const uint8_t* table) {
    CallVideoBios(SetDacBlockCall, first, count, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(table)));
}

// A waiting key comes back in AX and stays in the buffer.
bool KeyWaiting() {
    uint16_t ax = 0x0100;
    bool none;
    asm volatile("int $0x16" : "+a"(ax), "=@ccz"(none) : : "memory");
    return !none;
}

uint32_t ReadClockSeed() {
    DosRegisters registers{DosCall(GetTimeFunction), 0, 0, 0};
    CallDos(registers);
    return static_cast<uint32_t>(registers.cx) << 16 | registers.dx;
}
