/*
 * Looks for a Sound Blaster by resetting a DSP at one base after another, and sends bytes to the
 * one that answered. The two steps share DspWritePort: FindDsp sets it, WriteDsp uses it, so the
 * search has to come first.
 */
#include "machines/dos/sound_blaster.h"

#include "hardware/dsp_ports.h"
#include "intro/machine.h"

uint16_t DspWritePort;

namespace {

using namespace dsp;
constexpr uint8_t ResetPulseReads = 8;  // status reads as the reset pulse's 3 us
// The loop count for one base: a port that stays silent costs this many status reads before the
// search moves on.
constexpr uint16_t AnswerPolls = 0xFFFF;

}  // namespace

// DX walks the ports of each base: reset, status, data, then the next base.
void FindDsp() {
    // With a DSP at 220h, DX goes from reset port 226h to status port 22Eh and ends at 22Ch, the
    // write port. When no base answers, DX is loaded with the very distance that the last
    // instruction subtracts, which leaves 0.
    uint16_t port = FirstBase + ResetPort;
    asm volatile(
        "1:\n\t"
        "movb $1, %%al\n\t"
        "outb %%al, %%dx\n\t"
        "addw %[toStatus], %%dx\n\t"
        "movw %[pulse], %%cx\n"
        "2:\n\t"
        "inb %%dx, %%al\n\t"
        "loop 2b\n\t"
        "subw %[toStatus], %%dx\n\t"
        "movb $0, %%al\n\t"
        "outb %%al, %%dx\n\t"
        "addw %[toStatus], %%dx\n\t"
        "movw %[polls], %%cx\n"
        "3:\n\t"
        "inb %%dx, %%al\n\t"
        "testb %[waiting], %%al\n\t"
        "jnz 4f\n\t"
        "loop 3b\n\t"
        "jmp 5f\n"
        "4:\n\t"
        "subw %[statusToData], %%dx\n\t"
        "inb %%dx, %%al\n\t"
        "addw %[statusToData], %%dx\n\t"
        "cmpb %[answer], %%al\n\t"
        "je 6f\n"
        "5:\n\t"
        "addw %[nextBase], %%dx\n\t"
        "cmpw %[end], %%dx\n\t"
        "jb 1b\n\t"
        "movw %[statusToWrite], %%dx\n"  // none: DspWritePort 0
        "6:\n\t"
        "subw %[statusToWrite], %%dx"
        : "+d"(port)
        : [toStatus] "i"(ReadStatusPort - ResetPort), [pulse] "i"(ResetPulseReads), [polls] "i"(AnswerPolls),
          [waiting] "i"(Bit7), [statusToData] "i"(ReadStatusPort - ReadDataPort), [answer] "i"(ResetAnswer),
          [nextBase] "i"(BaseStep - ReadStatusPort + ResetPort), [end] "i"(EndBase + ResetPort),
          [statusToWrite] "i"(ReadStatusPort - WritePort)
        : "eax", "ecx", "cc");
    DspWritePort = port;
}

// The wait has no limit, so a DSP must have been found; PlayerStart gives up earlier when the port
// is 0.
void WriteDsp(uint8_t value) {
    asm volatile(
        "1:\n\t"
        "inb %%dx, %%al\n\t"
        "testb %[busy], %%al\n\t"
        "jnz 1b\n\t"
        "movb %b[value], %%al\n\t"
        "outb %%al, %%dx"
        :
        : "d"(DspWritePort), [value] "q"(value), [busy] "i"(Bit7)
        : "eax", "cc");
}
