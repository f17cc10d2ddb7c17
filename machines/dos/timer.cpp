/*
 * Swaps the timer's interrupt vector and its rate in one step.
 */
#include "machines/dos/timer.h"

#include "hardware/pit_ports.h"

namespace {
constexpr uint16_t TimerVectorEntry = VectorEntry(pit::TimerVector).offset;
}  // namespace

// With interrupts off, no tick can meet a half-written vector or the wrong rate; popfw restores
// the caller's interrupt flag. The exchange leaves the old vector in the registers of `vector`.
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
        : "Q"(divisor), "i"(TimerVectorEntry), "i"(pit::Channel0SquareWave), "N"(pit::CommandPort),
          "N"(pit::Channel0Port)
        : "eax", "memory", "cc");
    return vector;
}
