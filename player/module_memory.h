// Where a module's patterns and samples lie once placed, and how the engine
// reads them: a pattern row, and a sample in the mixing loop. The DOS
// program keeps them in memory of their own, addressed by segment (each part
// starts on a paragraph) and reached through FS; the host and the web page
// use plain pointers. DORVANE_DOS picks the variant.
#pragma once

#include <stdint.h>

namespace player {

constexpr uint16_t ParagraphBytes = 16;
constexpr uint16_t RowBytes = 16;  // one pattern row: a paragraph

#if defined(DORVANE_DOS)

// The segment of the module's first paragraph.
using ModuleMemory = uint16_t;

// Adds samples times `volume` to `mix`, on up to `end`, reading the sample
// from `paragraph` on at `at` (16.16 bytes) in steps of `step`; it stops
// early once the sample's offset reaches `limit` (below 64 KB). Returns
// where it ends; `mix` is left after the last sample added. One segment
// load, then ten instructions a sample.
inline uint32_t MixSpan(int16_t*& mix, int16_t* end, ModuleMemory memory, uint16_t paragraph, uint32_t at,
                        uint32_t step, uint8_t volume, uint16_t limit) {
    uint16_t offset = static_cast<uint16_t>(at >> 16), fraction = static_cast<uint16_t>(at);
    const uint16_t whole = static_cast<uint16_t>(step >> 16);
    const uint16_t last = static_cast<uint16_t>(reinterpret_cast<uint32_t>(end));
    uint16_t scratch = static_cast<uint16_t>(memory + paragraph);
    asm volatile(
        "movw %%ax, %%fs\n"
        "1:\n\t"
        "movsbw %%fs:(%%si), %%ax\n\t"
        "imulw %%bx, %%ax\n\t"
        "addw %%ax, (%%di)\n\t"
        "addw %%dx, %%cx\n\t"
        "adcw %[whole], %%si\n\t"
        "addw $2, %%di\n\t"
        "cmpw %[limit], %%si\n\t"
        "jae 2f\n\t"
        "cmpw %[last], %%di\n\t"
        "jne 1b\n"
        "2:"
        : "+a"(scratch), "+S"(offset), "+c"(fraction), "+D"(mix)
        : "d"(static_cast<uint16_t>(step)), "b"(uint16_t{volume}), [whole] "m"(whole), [last] "m"(last),
          [limit] "m"(limit)
        : "memory", "cc");
    return uint32_t{offset} << 16 | fraction;
}

inline void CopyRow(ModuleMemory memory, uint32_t paragraph, uint8_t* row) {
    asm volatile("movw %w0, %%fs" : : "r"(static_cast<uint16_t>(memory + paragraph)));
    for (uint32_t at = 0; at < RowBytes; at += 4) {
        uint32_t word;
        asm volatile("movl %%fs:(%1), %0" : "=r"(word) : "r"(at));
        *reinterpret_cast<uint32_t*>(row + at) = word;
    }
}

#else

// The module's first paragraph.
using ModuleMemory = const uint8_t*;

inline uint32_t MixSpan(int16_t*& mix, int16_t* end, ModuleMemory memory, uint16_t paragraph, uint32_t at,
                        uint32_t step, uint8_t volume, uint16_t limit) {
    const int8_t* sample = reinterpret_cast<const int8_t*>(memory + uint32_t{paragraph} * ParagraphBytes);
    do {
        *mix = static_cast<int16_t>(*mix + sample[at >> 16] * volume);
        at += step;
        ++mix;
    } while ((at >> 16) < limit && mix != end);
    return at;
}

inline void CopyRow(ModuleMemory memory, uint32_t paragraph, uint8_t* row) {
    const uint8_t* from = memory + paragraph * ParagraphBytes;
    for (uint16_t at = 0; at < RowBytes; ++at) row[at] = from[at];
}

#endif

}  // namespace player
