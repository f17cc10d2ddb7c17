// Where a module's patterns and samples lie once placed, and how the engine
// reads them. The DOS program keeps them in memory of their own, addressed
// by segment (each part starts on a paragraph) and reached through FS; the
// host and the web page use plain pointers. DORVANE_DOS picks the variant.
#pragma once

#include <stdint.h>

namespace player {

constexpr uint16_t ParagraphBytes = 16;
constexpr uint16_t RowBytes = 16;  // one pattern row: a paragraph

#if defined(DORVANE_DOS)

// The segment of the module's first paragraph.
using ModuleMemory = uint16_t;

// Up to 64 KB of a sample, from a paragraph on.
class SampleWindow {
public:
    SampleWindow(ModuleMemory memory, uint32_t paragraph) {
        asm volatile("movw %w0, %%fs" : : "r"(static_cast<uint16_t>(memory + paragraph)));
    }
    int8_t operator[](uint32_t offset) const {
        int8_t value;
        asm volatile("movb %%fs:(%1), %0" : "=q"(value) : "r"(offset));
        return value;
    }
};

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

class SampleWindow {
public:
    SampleWindow(ModuleMemory memory, uint32_t paragraph)
        : base_(reinterpret_cast<const int8_t*>(memory + paragraph * ParagraphBytes)) {}
    int8_t operator[](uint32_t offset) const { return base_[offset]; }

private:
    const int8_t* base_;
};

inline void CopyRow(ModuleMemory memory, uint32_t paragraph, uint8_t* row) {
    const uint8_t* from = memory + paragraph * ParagraphBytes;
    for (uint16_t at = 0; at < RowBytes; ++at) row[at] = from[at];
}

#endif

}  // namespace player
