// ZSoft PCX as the intro stores its picture: version 5, run-length encoded,
// 8 bits per pixel, one plane, a 256-colour palette at the end. Freestanding:
// the loader and the host's encoder share it.
#pragma once

#include <stdint.h>

namespace pcx {

constexpr uint16_t HeaderSize = 128;
constexpr uint16_t PaletteSize = 768;  // 256 entries of red, green, blue
constexpr uint8_t Manufacturer = 10;
constexpr uint8_t Version = 5;
constexpr uint8_t RunLengthEncoding = 1;
constexpr uint8_t BitsPerPixel = 8;
constexpr uint8_t PaletteMarker = 12;  // the byte before the palette
constexpr uint8_t CountFlags = 0xC0;   // both top bits set: a count byte
constexpr uint8_t CountBits = 0x3F;    // a count byte's run length
constexpr uint8_t LongestRun = CountBits;

// Where the header's fields lie; words are little-endian.
enum HeaderField : uint8_t {
    ManufacturerField = 0,
    VersionField = 1,
    EncodingField = 2,
    BitsPerPixelField = 3,
    WindowMinXField = 4,  // the window: words min x, min y, max x, max y
    WindowMinYField = 6,
    WindowMaxXField = 8,
    WindowMaxYField = 10,
    HorizontalDpiField = 12,
    VerticalDpiField = 14,
    ColourMapField = 16,  // 16 colours of red, green, blue
    PlanesField = 65,
    BytesPerLineField = 66,
};

}  // namespace pcx
