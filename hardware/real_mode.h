// A real-mode address, segment:offset, at linear segment * 16 + offset.
// Freestanding, like every header here.
#pragma once

#include <stdint.h>

struct FarPtr {
    uint16_t offset;
    uint16_t segment;
};

constexpr uint32_t Linear(FarPtr address) { return address.segment * 16u + address.offset; }

// The interrupt vector table at 0000:0000: four bytes a vector, offset first.
constexpr FarPtr VectorEntry(uint8_t number) { return {static_cast<uint16_t>(number * 4), 0}; }
