#include "machines/pc/vga.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pc {
namespace {
constexpr uint8_t ComponentsPerRegister = 3;
constexpr uint8_t TextBlank[] = {' ', 0x07};  // a space, light grey on black

bool IsRetrace(int64_t edge) { return edge % 2 == 1; }
}  // namespace

// The status signal alternates between two phases a frame; edge 2n begins
// the display of frame n and edge 2n + 1 its retrace.
int64_t Vga::EdgeAt(double time) const {
    const auto frame = static_cast<int64_t>(std::floor(time / framePeriod_));
    const bool inRetrace = time >= RetraceBegins(frame, framePeriod_);
    return 2 * frame + (inRetrace ? 1 : 0);
}

double Vga::EdgeTime(int64_t edge) const {
    const auto frame = static_cast<uint64_t>(edge / 2);
    return edge % 2 ? RetraceBegins(frame, framePeriod_) : frame * framePeriod_;
}

Vga::Vga(Memory& memory, IoBus& bus) : memory_(memory) {
    bus.Map(vga::DacReadIndexPort, nullptr, [this](uint8_t value) {
        readIndex_ = value;
        component_ = 0;
    });
    bus.Map(vga::DacWriteIndexPort, [this] { return writeIndex_; }, [this](uint8_t value) {
        writeIndex_ = value;
        component_ = 0;
    });
    bus.Map(vga::DacDataPort, [this] { return ReadDac(); }, [this](uint8_t value) { WriteDac(value); });
}

void Vga::SetMode(uint8_t mode) {
    mode_ = mode;
    if (mode_ == vga::GraphicsMode) {
        std::memset(memory_.Video(), 0, Memory::VideoSize);
    } else {
        for (uint32_t i = 0; i < Memory::TextSize; ++i)
            memory_.Byte(Memory::TextBase + i) = TextBlank[i % 2];
    }
}

void Vga::LoadDacBlock(uint16_t first, uint16_t count, const uint8_t* table) {
    for (uint16_t i = 0; i < count; ++i)
        for (int c = 0; c < ComponentsPerRegister; ++c)
            dac_[(first + i) % dac_.size()][c] = table[i * ComponentsPerRegister + c] & vga::DacLevelMask;
}

void Vga::SetDac(uint8_t index, const ShownFrame::Colour& levels) {
    for (int c = 0; c < ComponentsPerRegister; ++c) dac_[index][c] = levels[c] & vga::DacLevelMask;
}

void Vga::WriteDac(uint8_t value) {
    dac_[writeIndex_][component_] = value & vga::DacLevelMask;
    if (++component_ == ComponentsPerRegister) {
        component_ = 0;
        ++writeIndex_;
    }
}

uint8_t Vga::ReadDac() {
    const uint8_t value = dac_[readIndex_][component_];
    if (++component_ == ComponentsPerRegister) {
        component_ = 0;
        ++readIndex_;
    }
    return value;
}

// A read that would see the same phase as the one before sees the next edge
// instead, once the machine has waited for it: polling costs no CPU and
// sees every retrace.
Vga::StatusRead Vga::ReadStatus(double now) {
    StatusRead read;
    int64_t edge = std::max(EdgeAt(now), lastEdgeRead_);
    if (edge == lastEdgeRead_) {
        ++edge;
        read.waits = true;
        read.waitUntil = EdgeTime(edge);
    }
    lastEdgeRead_ = edge;
    const auto retraces = static_cast<uint64_t>((edge + 1) / 2);
    if (retracesBegun_ < retraces && mode_ == vga::GraphicsMode) {
        read.framesBegun = true;
        newestRetrace_ = retraces - 1;
        framesShown_ += retraces - retracesBegun_;
    }
    retracesBegun_ = std::max(retracesBegun_, retraces);
    read.value = IsRetrace(edge) ? vga::RetraceBit : 0;
    return read;
}

const ShownFrame& Vga::ShowFrame() {
    shown_.Take(memory_.Video(), dac_, refreshEnabled_, RetraceBegins(newestRetrace_, framePeriod_));
    return shown_;
}

}  // namespace pc
