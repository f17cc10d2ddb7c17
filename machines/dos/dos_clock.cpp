#include "machines/dos/dos_clock.h"

#include "machines/dos/dos.h"

namespace {

constexpr uint8_t ReadRtcTime = 0x02;  // CH hours, CL minutes, DH seconds, BCD
constexpr uint8_t ReadRtcDate = 0x04;  // CH century, CL year, DH month, DL day, BCD

}  // namespace

// Each BCD byte becomes binary through AAM 16 (tens to AH, units to AL)
// and AAD (AH * 10 + AL). The carry of int 1Ah means the clock does not
// run. The date goes to DOS first, then the time with 0 hundredths.
void SetDosClockFromRtc() {
    asm volatile(
        "movb %[time], %%ah\n\t"
        "int $0x1a\n\t"
        "jc 3f\n\t"
        "pushw %%cx\n\t"
        "pushw %%dx\n\t"
        "movb %[date], %%ah\n\t"
        "int $0x1a\n\t"
        "jc 2f\n\t"
        "movb %%ch, %%al\n\t"
        "call 1f\n\t"
        "movb $100, %%ah\n\t"
        "mulb %%ah\n\t"
        "xchgw %%ax, %%cx\n\t"
        "call 1f\n\t"
        "addw %%ax, %%cx\n\t"
        "movb %%dl, %%al\n\t"
        "call 1f\n\t"
        "movb %%al, %%dl\n\t"
        "movb %%dh, %%al\n\t"
        "call 1f\n\t"
        "movb %%al, %%dh\n\t"
        "movb %[setDate], %%ah\n\t"
        "int $0x21\n\t"
        "popw %%dx\n\t"
        "popw %%cx\n\t"
        "movb %%ch, %%al\n\t"
        "call 1f\n\t"
        "movb %%al, %%ch\n\t"
        "movb %%cl, %%al\n\t"
        "call 1f\n\t"
        "movb %%al, %%cl\n\t"
        "movb %%dh, %%al\n\t"
        "call 1f\n\t"
        "movb %%al, %%dh\n\t"
        "movb $0, %%dl\n\t"
        "movb %[setTime], %%ah\n\t"
        "int $0x21\n\t"
        "jmp 3f\n"
        "1:\n\t"
        "aam $16\n\t"
        "aad\n\t"
        "ret\n"
        "2:\n\t"
        "addw $4, %%sp\n"
        "3:"
        :
        : [time] "i"(ReadRtcTime), [date] "i"(ReadRtcDate), [setDate] "i"(SetDateFunction),
          [setTime] "i"(SetTimeFunction)
        : "eax", "ecx", "edx", "memory", "cc");
}
