// Conventional memory as DOSBox's DOS leaves it to the program it runs,
// the DOS most people run the intro in: the virtual PC's DOS gives the
// intro's module player what the DOS program's player could allocate
// there, so that a module plays on every machine or on none.
//
// DOSBox puts the program segment prefix at 0192h and its memory ends below
// 9FFFh, the header of the upper memory's arena (a program that keeps only
// itself and asks for the most, INT 21h AH=48h BX=FFFFh, is given the rest
// but one paragraph, the free block's header). DOS gives the program its
// PSP, its load image and its allocation (its maximum, here equal to its
// minimum), as its MZ header says.
#pragma once

#include <cstdint>
#include <span>

namespace pc {

constexpr uint32_t DosPspSegment = 0x192;
constexpr uint32_t DosMemoryEnd = 0x9FFF;  // the upper memory's arena header
constexpr uint32_t ParagraphsFromPsp = DosMemoryEnd - DosPspSegment;
constexpr uint32_t ArenaHeaderParagraphs = 1;

// The paragraphs DOS gives the program whose MZ header is `header`,
// from its PSP on; 0 when `header` is no MZ header.
uint32_t ProgramParagraphs(std::span<const uint8_t> header);

// The largest block the program can allocate once loaded.
uint32_t LargestFreeBlock(uint32_t programParagraphs);

// Module memory for the patterns and samples: the DOS program's largest
// block less its mixer's table of products, which follows them there.
uint32_t ModuleMemoryBytes(uint32_t programParagraphs);

}  // namespace pc
