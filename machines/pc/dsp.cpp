#include "machines/pc/dsp.h"

#include "hardware/dsp_ports.h"

namespace pc {
namespace {
using namespace dsp;
constexpr uint8_t DataWaitingBit = Bit7;
constexpr uint8_t UnusedStatusBits = 0x7F;  // read as ones
}  // namespace

Dsp::Dsp(IoBus& bus, uint16_t base, unsigned readsBeforeAnswer) : readsBeforeAnswer_(readsBeforeAnswer) {
    bus.Map(base + ResetPort, nullptr, [this](uint8_t value) { WriteReset(value); });
    bus.Map(base + ReadDataPort, [this] { return ReadData(); }, nullptr);
    bus.Map(base + ReadStatusPort, [this] { return ReadStatus(); }, nullptr);
}

// A 1 starts the reset pulse, the 0 after it ends it and queues the answer.
void Dsp::WriteReset(uint8_t value) {
    if (value & 1) {
        inReset_ = true;
        answerPending_ = false;
    } else if (inReset_) {
        inReset_ = false;
        answerPending_ = true;
        readsUntilAnswer_ = readsBeforeAnswer_;
    }
}

// With nothing waiting the port repeats the last byte it gave.
uint8_t Dsp::ReadData() {
    if (DataWaiting()) {
        answerPending_ = false;
        lastData_ = ResetAnswer;
    } else if (answerPending_) {
        --readsUntilAnswer_;
    }
    return lastData_;
}

uint8_t Dsp::ReadStatus() const { return UnusedStatusBits | (DataWaiting() ? DataWaitingBit : 0); }

}  // namespace pc
