#include "machines/dos/timer.h"

namespace {

constexpr uint16_t PitChannel0Port = 0x40;
constexpr uint16_t PitCommandPort = 0x43;
constexpr uint8_t Channel0SquareWave = 0x36;  // channel 0, low then high byte, mode 3, binary
constexpr uint16_t TimerVectorEntry = 0x08 * 4;

}  // namespace

FarPtr SwapTimer(FarPtr vector, uint16_t divisor) {
    asm volatile(
        "pushfw\n\t"
        "cli\n\t"
        "xorw %%ax, %%ax\n\t"
        "movw %%ax, %%fs\n\t"
        "xchgw %w0, %%fs:%c3\n\t"
        "xchgw %w1, %%fs:%c3+2\n\t"
        "movb %4, %%al\n\t"
        "outb %%al, %5\n\t"
        "movb %b2, %%al\n\t"
        "outb %%al, %6\n\t"
        "movb %h2, %%al\n\t"
        "outb %%al, %6\n\t"
        "popfw"
        : "+r"(vector.offset), "+r"(vector.segment)
        : "Q"(divisor), "i"(TimerVectorEntry), "i"(Channel0SquareWave), "N"(PitCommandPort), "N"(PitChannel0Port)
        : "eax", "memory", "cc");
    return vector;
}
