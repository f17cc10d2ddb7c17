/*
 * Finds a Sound Blaster's DSP and sends it bytes. FindDsp resets each possible base in turn and
 * leaves the write port of the first that answers in DspWritePort, or 0 when none does. WriteDsp
 * uses that port, so it needs a successful FindDsp before it.
 */
#include "platform/dos/sound_blaster.h"

#include "platform/platform.h"

uint16_t DspWritePort;

namespace {

constexpr uint16_t FirstBase = 0x210;
constexpr uint16_t EndBase = 0x270;
constexpr uint16_t BaseStep = 0x10;
constexpr uint16_t ResetPort = 0x06;
constexpr uint16_t ReadDataPort = 0x0A;
constexpr uint16_t WritePort = 0x0C;
constexpr uint16_t ReadStatusPort = 0x0E;
constexpr uint8_t WriteBusy = 0x80;    // of the write port
constexpr uint8_t DataWaiting = 0x80;  // of the read status port
constexpr uint8_t ResetAnswer = 0xAA;
constexpr uint8_t ResetPulseReads = 8;  // status reads as the reset pulse's 3 us
constexpr uint16_t AnswerPolls = 0xFFFF;

bool ResetAnswers(uint16_t base) {
    PortOut(base + ResetPort, 1);
    // The port reads are there for the bus time they take, which holds the reset bit long enough
    // without a timer.
    for (uint8_t i = 0; i < ResetPulseReads; ++i) PortIn(base + ReadStatusPort);
    PortOut(base + ResetPort, 0);
    // The first byte that arrives decides: anything but AAh rejects the base, as does silence
    // through all the polls.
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
