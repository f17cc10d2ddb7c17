/*
 * Stores words low byte first, as the PC does. The second byte is found by adding one to the
 * linear address, so a word at offset FFFFh does not wrap to its segment's start.
 */
#include "platform/host/machine.h"

namespace host {

uint16_t Memory::Word(FarPtr address) {
    const uint8_t low = Byte(address);
    const uint8_t high = Byte(Linear(address) + 1);
    return static_cast<uint16_t>(low | high << 8);
}

void Memory::SetWord(FarPtr address, uint16_t value) {
    Byte(address) = static_cast<uint8_t>(value);
    Byte(Linear(address) + 1) = static_cast<uint8_t>(value >> 8);
}

}  // namespace host
