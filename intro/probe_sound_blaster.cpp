/*
 * Resets a DSP at one candidate base after another and stops at the first that answers.
 */
#include "intro/probe_sound_blaster.h"

#include "hardware/dsp_ports.h"
#include "intro/machine.h"

namespace {
using namespace dsp;
constexpr uint16_t DataReads = 256;
}  // namespace

bool ProbeSoundBlaster() {
    for (uint16_t base = FirstBase; base < EndBase; base += BaseStep) {
        PortOut(base + ResetPort, 1);
        PortOut(base + ResetPort, 0);
        PortIn(base + ReadStatusPort);
        // The answer takes a moment to appear, so the port is polled up to 256 times.
        for (uint16_t read = 0; read < DataReads; ++read)
            if (PortIn(base + ReadDataPort) == ResetAnswer) return true;
    }
    return false;
}
