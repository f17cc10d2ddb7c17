// The virtual VGA: mode, refresh on/off, the DAC on ports 3C7h-3C9h and the
// input status register at 3DAh, whose retrace bit follows the machine's
// time at mode 13h's refresh rate. The machine reads the status register (it waits where
// a read would see no change); the VGA keeps the frame last shown.
#pragma once

#include <array>
#include <cstdint>

#include "hardware/vga_registers.h"
#include "machines/pc/io_bus.h"
#include "machines/pc/memory.h"
#include "machines/pc/shown_frame.h"

namespace pc {

class Vga {
public:
    static constexpr double RefreshRate = vga::RefreshRate;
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

    // A read of the status register at some time: the phase it sees, and,
    // when the read before saw that phase already, the edge to wait for.
    struct StatusRead {
        uint8_t value = 0;
        bool waits = false;
        double waitUntil = 0;
        bool framesBegun = false;  // a retrace began in mode 13h since the read before
    };

    Vga(Memory& memory, IoBus& bus);
    void SetMode(uint8_t mode);  // clears video memory
    uint8_t Mode() const { return mode_; }
    void SetRefresh(bool enabled) { refreshEnabled_ = enabled; }
    bool RefreshEnabled() const { return refreshEnabled_; }
    // The BIOS colour block (int 10h AX=1012h): 3-byte entries from `table`.
    void LoadDacBlock(uint16_t first, uint16_t count, const uint8_t* table);
    // One colour register, as three writes to the DAC's data port set it.
    void SetDac(uint8_t index, const ShownFrame::Colour& levels);
    const std::array<ShownFrame::Colour, vga::DacRegisters>& Dac() const { return dac_; }
    // The retrace at another rate, such as the display's (from the start).
    void SetRefreshRate(double hertz) { framePeriod_ = 1 / hertz; }
    double FramePeriodNow() const { return framePeriod_; }

    StatusRead ReadStatus(double now);
    // Takes the newest frame begun into the frame shown and returns it.
    const ShownFrame& ShowFrame();
    uint64_t FramesShown() const { return framesShown_; }  // retraces begun in mode 13h
    // The last frame shown in mode 13h; nothing before the first.
    const ShownFrame* LastShown() const { return framesShown_ > 0 ? &shown_ : nullptr; }

private:
    Memory& memory_;
    uint8_t mode_ = vga::TextMode;
    bool refreshEnabled_ = true;
    std::array<ShownFrame::Colour, vga::DacRegisters> dac_{};  // 6-bit levels
    uint8_t writeIndex_ = 0;
    uint8_t readIndex_ = 0;
    uint8_t component_ = 0;
    double framePeriod_ = FramePeriod;
    int64_t lastEdgeRead_ = -1;  // the signal edge the last status read saw
    uint64_t retracesBegun_ = 0;
    uint64_t newestRetrace_ = 0;  // of those begun in mode 13h
    uint64_t framesShown_ = 0;
    ShownFrame shown_;
    int64_t EdgeAt(double time) const;
    double EdgeTime(int64_t edge) const;
    void WriteDac(uint8_t value);
    uint8_t ReadDac();
};

}  // namespace pc
