// The virtual VGA: mode, refresh on/off, the DAC on ports 3C7h-3C9h and the
// status port 3DAh, whose retrace bit follows the clock at 70.086 Hz.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "machines/pc/clock.h"
#include "machines/pc/io_bus.h"
#include "machines/pc/memory.h"
#include "machines/pc/shown_frame.h"

namespace host {

class Vga {
public:
    static constexpr uint16_t StatusPort = 0x3DA;
    static constexpr uint8_t RetraceBit = 0x08;
    static constexpr double RefreshRate = 70.086;
    static constexpr double FramePeriod = 1 / RefreshRate;
    // Mode 13h: 449 lines a frame, the retrace signal lasts 2 of them and
    // ends the frame.
    static constexpr double RetraceShare = 2.0 / 449;
    static constexpr double RetraceLength = FramePeriod * RetraceShare;
    // When retrace `n` (0, 1, ...) begins and ends, in machine time, for
    // frames `period` seconds long.
    static double RetraceBegins(uint64_t n, double period = FramePeriod) {
        return (n + 1) * period - period * RetraceShare;
    }
    static double RetraceEnds(uint64_t n, double period = FramePeriod) { return (n + 1) * period; }

    Vga(Memory& memory, IoBus& bus, Clock& clock);
    void SetMode(uint8_t mode);  // clears video memory
    // The BIOS colour block (int 10h AX=1012h): 3-byte entries from `table`.
    void LoadDacBlock(uint16_t first, uint16_t count, const uint8_t* table);
    // The retrace at another rate, such as the display's (from the start).
    void SetRefreshRate(double hertz) { framePeriod_ = 1 / hertz; }
    double FramePeriodNow() const { return framePeriod_; }

    uint8_t mode = 0x03;
    bool refreshEnabled = true;
    std::array<std::array<uint8_t, 3>, 256> dac{};  // 6-bit levels
    uint64_t framesShown = 0;                       // retraces begun in mode 13h
    bool hasShownFrame = false;  // whether `shown` holds a frame yet
    ShownFrame shown;            // the last frame shown in mode 13h
    // Called with `shown` when a status read sees retraces begun in mode 13h.
    std::function<void(const ShownFrame& frame)> onFrame;
    // Then called with framesShown for each of those retraces.
    std::function<void(uint64_t frame)> onRetrace;

private:
    Memory& memory_;
    Clock& clock_;
    uint8_t writeIndex_ = 0;
    uint8_t readIndex_ = 0;
    uint8_t component_ = 0;
    double framePeriod_ = FramePeriod;
    int64_t lastEdgeRead_ = -1;     // the signal edge the last status read saw
    uint64_t retracesBegun_ = 0;
    uint8_t StatusRead();
    void ShowFrame(uint64_t retrace);  // the frame of a retrace begun in mode 13h
    int64_t EdgeAt(double time) const;
    double EdgeTime(int64_t edge) const;
    void WriteDac(uint8_t value);
    uint8_t ReadDac();
};

}  // namespace host
