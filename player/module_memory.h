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

// Adds `count` (at least 1) samples times `volume` to `mix`, reading the
// sample from `paragraph` on at `at` (16.16 bytes, below 64 KB) in steps of
// `step`; returns where it ends. One segment load, then eight instructions
// a sample.
inline uint32_t MixSpan(int16_t* mix, uint16_t count, ModuleMemory memory, uint32_t paragraph, uint32_t at,
                        uint32_t step, uint8_t volume) {
    uint16_t offset = static_cast<uint16_t>(at >> 16), fraction = static_cast<uint16_t>(at);
    const uint16_t whole = static_cast<uint16_t>(step >> 16);
    const uint16_t end = static_cast<uint16_t>(reinterpret_cast<uint32_t>(mix + count));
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
        "cmpw %[end], %%di\n\t"
        "jne 1b"
        : "+a"(scratch), "+S"(offset), "+c"(fraction), "+D"(mix)
        : "d"(static_cast<uint16_t>(step)), "b"(uint16_t{volume}), [whole] "m"(whole), [end] "m"(end)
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

inline uint32_t MixSpan(int16_t* mix, uint16_t count, ModuleMemory memory, uint32_t paragraph, uint32_t at,
                        uint32_t step, uint8_t volume) {
    const int8_t* sample = reinterpret_cast<const int8_t*>(memory + paragraph * ParagraphBytes);
    for (int16_t* end = mix + count; mix != end; ++mix) {
        *mix = static_cast<int16_t>(*mix + sample[at >> 16] * volume);
        at += step;
    }
    return at;
}

inline void CopyRow(ModuleMemory memory, uint32_t paragraph, uint8_t* row) {
    const uint8_t* from = memory + paragraph * ParagraphBytes;
    for (uint16_t at = 0; at < RowBytes; ++at) row[at] = from[at];
}

#endif

}  // namespace player
