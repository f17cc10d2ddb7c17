// The mixer's inner loop: two voices at once into a run of words, each word
// taking both voices' products, the first sample at first[0] and the later
// ones downwards. Neither voice may reach its window's limit in the run.
#pragma once

#include <stddef.h>

#include "player/player.h"

namespace player {

#if defined(DORVANE_DOS)

// The products come from the mixer's table in GS, the samples through FS
// and ES; each position runs in a 32-bit register with its integer part low
// (the address) and its fraction high, whose carry the next instruction
// adds. Two samples a pass of the loop, whose counter indexes the words:
// nine instructions a sample for both voices.
inline void MixPair(Voice& a, Voice& b, uint16_t* first, uint16_t count, ModuleMemory table) {
    uint32_t scratch = reinterpret_cast<uint32_t>(first);
    uint32_t samples = count;
    Voice* voiceA = &a;
    Voice* voiceB = &b;
    uint32_t products = table;
    asm volatile(
        "pushl %%ebp\n\t"
        "pushw %%es\n\t"
        "pushl %%esi\n\t"
        "pushl %%edi\n\t"
        "movw %%bx, %%gs\n\t"
        "movw %c[window](%%esi), %%fs\n\t"
        "movw %c[window](%%edi), %%es\n\t"
        "movl %c[step](%%edi), %%edx\n\t"
        "roll $16, %%edx\n\t"
        "pushl %%edx\n\t"
        "movl %c[step](%%esi), %%edx\n\t"
        "roll $16, %%edx\n\t"
        "pushl %%edx\n\t"
        "movl %%eax, %%ebp\n\t"  // first - 2 * count: the words' base for the counter's index
        "subl %%ecx, %%ebp\n\t"
        "subl %%ecx, %%ebp\n\t"
        "xorl %%edx, %%edx\n\t"
        "movb %c[volume](%%edi), %%dh\n\t"
        "movl %c[at](%%edi), %%edi\n\t"
        "roll $16, %%edi\n\t"
        "xorl %%ebx, %%ebx\n\t"
        "movb %c[volume](%%esi), %%bh\n\t"
        "movl %c[at](%%esi), %%esi\n\t"
        "roll $16, %%esi\n\t"
        "shrw $1, %%cx\n\t"  // pairs of samples; an odd one first, from the second half
        "jnc 1f\n\t"
        "incw %%cx\n\t"
        "jmp 2f\n"
        "1:\n\t"
        "movb %%fs:(%%si), %%bl\n\t"
        "movw %%gs:(%%ebx,%%ebx), %%ax\n\t"
        "movb %%es:(%%di), %%dl\n\t"
        "addw %%gs:(%%edx,%%edx), %%ax\n\t"
        "addw %%ax, (%%ebp,%%ecx,4)\n\t"
        "addl (%%esp), %%esi\n\t"
        "adcw $0, %%si\n\t"
        "addl 4(%%esp), %%edi\n\t"
        "adcw $0, %%di\n"
        "2:\n\t"
        "movb %%fs:(%%si), %%bl\n\t"
        "movw %%gs:(%%ebx,%%ebx), %%ax\n\t"
        "movb %%es:(%%di), %%dl\n\t"
        "addw %%gs:(%%edx,%%edx), %%ax\n\t"
        "addw %%ax, -2(%%ebp,%%ecx,4)\n\t"
        "addl (%%esp), %%esi\n\t"
        "adcw $0, %%si\n\t"
        "addl 4(%%esp), %%edi\n\t"
        "adcw $0, %%di\n\t"
        "loop 1b\n\t"
        "roll $16, %%esi\n\t"
        "roll $16, %%edi\n\t"
        "addl $8, %%esp\n\t"
        "popl %%eax\n\t"
        "movl %%edi, %c[at](%%eax)\n\t"
        "popl %%eax\n\t"
        "movl %%esi, %c[at](%%eax)\n\t"
        "popw %%es\n\t"
        "popl %%ebp"
        : "+a"(scratch), "+c"(samples), "+S"(voiceA), "+D"(voiceB), "+b"(products)
        : [window] "i"(offsetof(Voice, window)), [at] "i"(offsetof(Voice, at)), [step] "i"(offsetof(Voice, step)),
          [volume] "i"(offsetof(Voice, volume))
        : "edx", "memory", "cc");
}

#else

inline void MixPair(Voice& a, Voice& b, uint16_t* first, uint16_t count, ModuleMemory) {
    const auto* fromA = reinterpret_cast<const int8_t*>(a.window);
    const auto* fromB = reinterpret_cast<const int8_t*>(b.window);
    uint32_t atA = a.at, atB = b.at;
    for (int32_t i = 0; i < count; ++i) {
        first[-i] = static_cast<uint16_t>(first[-i] + fromA[atA >> 16] * a.volume + fromB[atB >> 16] * b.volume);
        atA += a.step;
        atB += b.step;
    }
    a.at = atA;
    b.at = atB;
}

#endif

}  // namespace player
