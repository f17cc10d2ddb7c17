#include "machines/dos/timer.h"

namespace {

constexpr uint16_t PitChannel0Port = 0x40;
constexpr uint16_t PitCommandPort = 0x43;
constexpr uint8_t Channel0SquareWave = 0x36;  // channel 0, low then high byte, mode 3, binary
constexpr uint16_t TimerVectorEntry = 0x08 * 4;

uint16_t DisableInterrupts() {
    uint16_t flags;
    asm volatile("pushfw\n\tpopw %0\n\tcli" : "=r"(flags) : : "memory");
    return flags;
}

void RestoreInterrupts(uint16_t flags) { asm volatile("pushw %0\n\tpopfw" : : "r"(flags) : "memory", "cc"); }

void WriteTimerVector(FarPtr vector) {
    asm volatile("movw %w2, %%fs\n\tmovw %w0, %%fs:(%3)\n\tmovw %w1, %%fs:2(%3)"
                 :
                 : "r"(vector.offset), "r"(vector.segment), "r"(uint16_t{0}), "b"(TimerVectorEntry)
                 : "memory");
}

void SetDivisor(uint16_t divisor) {
    PortOut(PitCommandPort, Channel0SquareWave);
    PortOut(PitChannel0Port, static_cast<uint8_t>(divisor));
    PortOut(PitChannel0Port, static_cast<uint8_t>(divisor >> 8));
}

}  // namespace

FarPtr TakeTimer(FarPtr handler, uint16_t divisor) {
    const uint16_t flags = DisableInterrupts();
    const FarPtr old = {ReadFarWord({TimerVectorEntry, 0}), ReadFarWord({TimerVectorEntry + 2, 0})};
    WriteTimerVector(handler);
    SetDivisor(divisor);
    RestoreInterrupts(flags);
    return old;
}

void GiveBackTimer(FarPtr vector) {
    const uint16_t flags = DisableInterrupts();
    WriteTimerVector(vector);
    SetDivisor(StandardDivisor);
    RestoreInterrupts(flags);
}
