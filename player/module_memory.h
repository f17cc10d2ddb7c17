// Where a module's patterns and samples lie once placed, and how the engine
// reaches them: a pattern row, a window onto a sample for the mixer, a copy
// inside a sample, bytes of a sample inverted. The DOS program keeps them in memory of its own,
// addressed by segment (each part starts on a paragraph) and reached
// through FS, with the mixer's table of products after them; the host and
// the web page use plain pointers. DORVANE_DOS picks the variant.
#pragma once

#include <stdint.h>

namespace player {

constexpr uint16_t ParagraphBytes = 16;
constexpr uint16_t RowBytes = 16;  // one pattern row: a paragraph

// The DOS mixer's table of products, in module memory after the parts
// (the host multiplies instead).
constexpr uint32_t DosMixTableParagraphs = 0x8000 / ParagraphBytes;

#if defined(DORVANE_DOS)

// The segment of the module's first paragraph.
using ModuleMemory = uint16_t;
// A segment the mixer reads a sample through.
using SampleWindow = uint16_t;

// The mixer's table of products: the word at (volume << 8 | byte) * 2 holds
// volume * the byte as signed, for volumes 0-63; it follows the parts.
constexpr uint32_t MixTableParagraphs = DosMixTableParagraphs;

inline SampleWindow WindowAt(ModuleMemory memory, uint16_t paragraph, uint32_t byte) {
    return static_cast<uint16_t>(memory + paragraph + (byte >> 4));
}

[[gnu::noinline]] inline void CopyRow(ModuleMemory memory, uint32_t paragraph, uint8_t* row) {
    asm volatile("movw %w0, %%fs" : : "r"(static_cast<uint16_t>(memory + paragraph)));
    for (uint32_t at = 0; at < RowBytes; at += 4) {
        uint32_t word;
        asm volatile("movl %%fs:(%1), %0" : "=r"(word) : "r"(at));
        *reinterpret_cast<uint32_t*>(row + at) = word;
    }
}

// Copies `count` bytes upwards a byte at a time from `from` to `to` (bytes
// from `paragraph`, below 64 KB): a copy onto its own end repeats.
inline void CopyUpwards(ModuleMemory memory, uint16_t paragraph, uint16_t from, uint16_t to, uint16_t count) {
    asm volatile(
        "pushw %%ds\n\t"
        "pushw %%es\n\t"
        "movw %w3, %%ds\n\t"
        "movw %w3, %%es\n\t"
        "rep movsb\n\t"
        "popw %%es\n\t"
        "popw %%ds"
        : "+S"(from), "+D"(to), "+c"(count)
        : "r"(static_cast<uint16_t>(memory + paragraph))
        : "memory");
}

// Inverts the bytes at `at`, `at + every`, ... before `end` (bytes from
// `paragraph`).
inline void InvertEvery(ModuleMemory memory, uint16_t paragraph, uint32_t at, uint32_t every, uint32_t end) {
    for (; at < end; at += every)
        asm volatile("movw %w0, %%fs\n\tnotb %%fs:(%1)"
                     :
                     : "r"(static_cast<uint16_t>(memory + paragraph + (at >> 4))), "r"(at & (ParagraphBytes - 1))
                     : "memory");
}

// The mixer's table in module memory of `paragraphs` (the parts and the table).
inline ModuleMemory MixTableOf(ModuleMemory memory, uint32_t paragraphs) {
    return static_cast<uint16_t>(memory + paragraphs - MixTableParagraphs);
}

inline void PrepareMixTable(ModuleMemory table) {
    asm volatile(
        "movw %w0, %%fs\n\t"
        "xorl %%ebx, %%ebx\n"
        "1:\n\t"
        "movsbw %%bl, %%ax\n\t"
        "movzbw %%bh, %%dx\n\t"
        "imulw %%dx, %%ax\n\t"
        "movw %%ax, %%fs:(,%%ebx,2)\n\t"
        "incw %%bx\n\t"
        "cmpw $0x4000, %%bx\n\t"
        "jb 1b"
        :
        : "r"(table)
        : "eax", "ebx", "edx", "memory", "cc");
}

#else

// The module's first paragraph.
using ModuleMemory = uint8_t*;
using SampleWindow = const uint8_t*;

constexpr uint32_t MixTableParagraphs = 0;  // the host multiplies

inline SampleWindow WindowAt(ModuleMemory memory, uint16_t paragraph, uint32_t byte) {
    return memory + uint32_t{paragraph} * ParagraphBytes + byte;
}

inline void CopyRow(ModuleMemory memory, uint32_t paragraph, uint8_t* row) {
    const uint8_t* from = memory + paragraph * ParagraphBytes;
    for (uint16_t at = 0; at < RowBytes; ++at) row[at] = from[at];
}

inline void CopyUpwards(ModuleMemory memory, uint16_t paragraph, uint16_t from, uint16_t to, uint16_t count) {
    uint8_t* bytes = memory + uint32_t{paragraph} * ParagraphBytes;
    for (uint16_t i = 0; i < count; ++i) bytes[to + i] = bytes[from + i];
}

inline void InvertEvery(ModuleMemory memory, uint16_t paragraph, uint32_t at, uint32_t every, uint32_t end) {
    uint8_t* bytes = memory + uint32_t{paragraph} * ParagraphBytes;
    for (; at < end; at += every) bytes[at] = static_cast<uint8_t>(~bytes[at]);
}

inline ModuleMemory MixTableOf(ModuleMemory memory, uint32_t) { return memory; }
inline void PrepareMixTable(ModuleMemory) {}

#endif

}  // namespace player
