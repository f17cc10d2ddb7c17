// The VGA as the intro uses it: mode 13h's 320x200 pixels at A000:0000, the
// input status register with its vertical-retrace bit, and the DAC's colour
// registers. What the DOS assembly needs is a macro too.
#pragma once

#define VGA_VIDEO_SEGMENT 0xA000
#define VGA_TEXT_MODE 0x03
#define VGA_INPUT_STATUS_PORT 0x3DA
#define VGA_RETRACE_BIT 0x08
#define VGA_DAC_READ_INDEX_PORT 0x3C7
#define VGA_DAC_WRITE_INDEX_PORT 0x3C8
#define VGA_DAC_DATA_PORT 0x3C9
#define VGA_FRAME_MILLIHERTZ 70086  // mode 13h's frames a second, times 1000

#ifndef __ASSEMBLER__
#include <stdint.h>

namespace vga {

constexpr uint8_t GraphicsMode = 0x13;  // 320x200, 256 colours
constexpr uint8_t TextMode = VGA_TEXT_MODE;  // 80x25 colour text

constexpr uint16_t ScreenWidth = 320;
constexpr uint16_t ScreenHeight = 200;
constexpr uint16_t VideoSegment = VGA_VIDEO_SEGMENT;
constexpr uint16_t TextSegment = 0xB800;
constexpr uint16_t TextColumns = 80;
constexpr uint16_t TextRows = 25;

constexpr uint32_t FrameMillihertz = VGA_FRAME_MILLIHERTZ;
constexpr double RefreshRate = FrameMillihertz / 1000.0;  // frames a second

constexpr uint16_t InputStatusPort = VGA_INPUT_STATUS_PORT;
constexpr uint8_t RetraceBit = VGA_RETRACE_BIT;  // set while the vertical retrace lasts

// The DAC: write an index, then red, green, blue of each register in turn;
// the index moves on after every third access.
constexpr uint16_t DacReadIndexPort = VGA_DAC_READ_INDEX_PORT;
constexpr uint16_t DacWriteIndexPort = VGA_DAC_WRITE_INDEX_PORT;
constexpr uint16_t DacDataPort = VGA_DAC_DATA_PORT;
constexpr uint16_t DacRegisters = 256;
constexpr uint8_t DacLevelMask = 0x3F;  // 6-bit levels, 0-63

// An 8-bit intensity as a 6-bit level: its top six bits.
constexpr uint8_t NarrowLevel(uint8_t intensity) { return static_cast<uint8_t>(intensity >> 2); }

// A 6-bit level as an 8-bit intensity, 0 -> 0 and 63 -> 255: the level in
// the top six bits, its top bits repeated below; NarrowLevel gives it back.
constexpr uint8_t WidenLevel(uint8_t level) { return static_cast<uint8_t>(level << 2 | level >> 4); }

}  // namespace vga
#endif
