/*
 * Looks for a Sound Blaster by resetting a DSP at each base from 210h to 260h; the first one that
 * answers AAh ends the search.
 */
#include "music/probe_sound_blaster.h"

#include "platform/platform.h"

namespace {
constexpr uint16_t FirstBase = 0x210;
constexpr uint16_t EndBase = 0x270;
constexpr uint16_t BaseStep = 0x10;
constexpr uint16_t ResetPort = 0x06;
constexpr uint16_t ReadDataPort = 0x0A;
constexpr uint16_t ReadStatusPort = 0x0E;
constexpr uint8_t ResetAnswer = 0xAA;
constexpr uint16_t DataReads = 256;
}  // namespace

bool ProbeSoundBlaster() {
    for (uint16_t base = FirstBase; base < EndBase; base += BaseStep) {
        PortOut(base + ResetPort, 1);
        PortOut(base + ResetPort, 0);
        PortIn(base + ReadStatusPort);
        // The data-waiting bit is not tested: up to 256 reads give the DSP time to answer.
        for (uint16_t read = 0; read < DataReads; ++read)
            if (PortIn(base + ReadDataPort) == ResetAnswer) return true;
    }
    return false;
}
