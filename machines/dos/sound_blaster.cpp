#include "machines/dos/sound_blaster.h"

#include "hardware/dsp_ports.h"
#include "intro/machine.h"

uint16_t DspWritePort;

namespace {

using namespace dsp;
constexpr uint8_t WriteBusy = Bit7;
constexpr uint8_t DataWaiting = Bit7;
constexpr uint8_t ResetPulseReads = 8;  // status reads as the reset pulse's 3 us
constexpr uint16_t AnswerPolls = 0xFFFF;

bool ResetAnswers(uint16_t base) {
    PortOut(base + ResetPort, 1);
    for (uint8_t i = 0; i < ResetPulseReads; ++i) PortIn(base + ReadStatusPort);
    PortOut(base + ResetPort, 0);
    for (uint16_t poll = 0; poll < AnswerPolls; ++poll)
        if (PortIn(base + ReadStatusPort) & DataWaiting) return PortIn(base + ReadDataPort) == ResetAnswer;
    return false;
}

}  // namespace

void FindDsp() {
    DspWritePort = 0;
    for (uint16_t base = FirstBase; base < EndBase; base += BaseStep) {
        if (ResetAnswers(base)) {
            DspWritePort = base + WritePort;
            return;
        }
    }
}

void WriteDsp(uint8_t value) {
    while (PortIn(DspWritePort) & WriteBusy) {
    }
    PortOut(DspWritePort, value);
}
