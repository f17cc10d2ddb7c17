// The virtual Sound Blaster's DSP: the reset handshake on base+6, the read
// data port base+0Ah and the read-buffer status port base+0Eh.
#pragma once

#include <cstdint>

#include "hardware/dsp_ports.h"
#include "machines/pc/io_bus.h"

namespace pc {

class Dsp {
public:
    // `readsBeforeAnswer`: data reads after a reset that still find nothing,
    // as a slow card's would.
    explicit Dsp(IoBus& bus, uint16_t base = dsp::StandardBase, unsigned readsBeforeAnswer = 0);

private:
    unsigned readsBeforeAnswer_;
    bool inReset_ = false;
    unsigned readsUntilAnswer_ = 0;
    bool answerPending_ = false;  // a reset has ended and 0AAh is on its way
    uint8_t lastData_ = 0xFF;
    bool DataWaiting() const { return answerPending_ && readsUntilAnswer_ == 0; }
    void WriteReset(uint8_t value);
    uint8_t ReadData();
    uint8_t ReadStatus() const;
};

}  // namespace pc
