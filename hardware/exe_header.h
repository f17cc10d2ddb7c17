// The MZ header by which DOS loads an EXE: its words' offsets, and what
// they count in.
#pragma once

#include <stdint.h>

namespace mz {

enum HeaderField : uint32_t {
    Signature = 0x00,
    LastPageBytes = 0x02,  // bytes in the last page; 0: the page is whole
    Pages = 0x04,          // of the file's loaded part, the header included
    Relocations = 0x06,
    HeaderParagraphs = 0x08,
    MinimumAllocation = 0x0A,  // paragraphs after the load image
    MaximumAllocation = 0x0C,
    InitialSs = 0x0E,
    InitialSp = 0x10,
    Checksum = 0x12,
    InitialIp = 0x14,
    InitialCs = 0x16,
    RelocationTable = 0x18,
    Overlay = 0x1A,
};
constexpr uint32_t FieldBytes = 0x1C;       // the fields, up to the relocation table
constexpr uint16_t SignatureWord = 0x5A4D;  // "MZ"
constexpr uint32_t PageBytes = 512;
constexpr uint32_t PspParagraphs = 16;  // the program segment prefix DOS puts before the image

}  // namespace mz
