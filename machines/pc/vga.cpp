#include <algorithm>
#include <cmath>
#include <cstring>

#include "machines/pc/vga.h"

namespace host {
namespace {
constexpr uint16_t DacReadIndexPort = 0x3C7;
constexpr uint16_t DacWriteIndexPort = 0x3C8;
constexpr uint16_t DacDataPort = 0x3C9;
constexpr uint8_t DacLevelMask = 0x3F;
constexpr uint8_t ComponentsPerRegister = 3;
constexpr uint8_t TextBlank[] = {' ', 0x07};  // a space, light grey on black

bool IsRetrace(int64_t edge) { return edge % 2 == 1; }

uint64_t Word(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Appends the runs of columns where row `row` of `now` differs from
// `before`, compared eight at a time; runs up to 64 equal pixels apart
// become one (fewer, wider updates cost a window less).
void AppendChangedRuns(uint16_t row, const uint8_t* before, const uint8_t* now, std::vector<ShownFrame::Run>& runs) {
    constexpr uint16_t Step = sizeof(uint64_t);
    constexpr uint16_t JoinedGap = 8 * Step;
    static_assert(ScreenWidth % Step == 0);
    for (uint16_t x = 0; x < ScreenWidth;) {
        if (Word(before + x) == Word(now + x)) {
            x += Step;
            continue;
        }
        uint16_t end = x + Step;
        for (uint16_t next = end; next < ScreenWidth && next <= end + JoinedGap; next += Step)
            if (Word(before + next) != Word(now + next)) end = next + Step;
        uint16_t begin = x, last = end;
        while (before[begin] == now[begin]) ++begin;
        while (before[last - 1] == now[last - 1]) --last;
        runs.push_back({row, begin, last});
        x = end;
    }
}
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

Vga::Vga(Memory& memory, IoBus& bus, Clock& clock) : memory_(memory), clock_(clock) {
    bus.Map(StatusPort, [this] { return StatusRead(); }, nullptr);
    bus.Map(DacReadIndexPort, nullptr, [this](uint8_t value) {
        readIndex_ = value;
        component_ = 0;
    });
    bus.Map(DacWriteIndexPort, [this] { return writeIndex_; }, [this](uint8_t value) {
        writeIndex_ = value;
        component_ = 0;
    });
    bus.Map(DacDataPort, [this] { return ReadDac(); }, [this](uint8_t value) { WriteDac(value); });
}

void Vga::SetMode(uint8_t newMode) {
    mode = newMode;
    if (mode == GraphicsMode) {
        std::memset(memory_.Video(), 0, Memory::VideoSize);
    } else {
        for (uint32_t i = 0; i < Memory::TextSize; ++i)
            memory_.Byte(Memory::TextBase + i) = TextBlank[i % 2];
    }
}

void Vga::LoadDacBlock(uint16_t first, uint16_t count, const uint8_t* table) {
    for (uint16_t i = 0; i < count; ++i)
        for (int c = 0; c < ComponentsPerRegister; ++c)
            dac[(first + i) % dac.size()][c] = table[i * ComponentsPerRegister + c] & DacLevelMask;
}

void Vga::WriteDac(uint8_t value) {
    dac[writeIndex_][component_] = value & DacLevelMask;
    if (++component_ == ComponentsPerRegister) {
        component_ = 0;
        ++writeIndex_;
    }
}

uint8_t Vga::ReadDac() {
    const uint8_t value = dac[readIndex_][component_];
    if (++component_ == ComponentsPerRegister) {
        component_ = 0;
        ++readIndex_;
    }
    return value;
}

// A read that would see the same phase as the one before waits for the
// next edge instead, so polling costs no CPU and sees every retrace.
uint8_t Vga::StatusRead() {
    int64_t edge = std::max(EdgeAt(clock_.Now()), lastEdgeRead_);
    if (edge == lastEdgeRead_) {
        ++edge;
        clock_.SleepUntil(EdgeTime(edge));
    }
    lastEdgeRead_ = edge;
    const auto retraces = static_cast<uint64_t>((edge + 1) / 2);
    if (retracesBegun_ < retraces && mode == GraphicsMode) ShowFrame(retraces - 1);
    while (retracesBegun_ < retraces) {
        ++retracesBegun_;
        if (mode != GraphicsMode) continue;
        ++framesShown;
        if (onRetrace) onRetrace(framesShown);
    }
    return IsRetrace(edge) ? RetraceBit : 0;
}

void Vga::ShowFrame(uint64_t retrace) {
    const uint8_t* video = memory_.Video();
    shown.changed.clear();
    for (uint16_t y = 0; y < ScreenHeight; ++y) {
        const uint8_t* before = &shown.pixels[size_t{y} * ScreenWidth];
        const uint8_t* now = video + size_t{y} * ScreenWidth;
        if (!hasShownFrame)
            shown.changed.push_back({y, 0, ScreenWidth});
        else if (std::memcmp(before, now, ScreenWidth) != 0)
            AppendChangedRuns(y, before, now, shown.changed);
    }
    for (const auto [y, begin, end] : shown.changed)
        std::memcpy(&shown.pixels[size_t{y} * ScreenWidth + begin], video + size_t{y} * ScreenWidth + begin, end - begin);
    shown.coloursChanged = !hasShownFrame || shown.dac != dac || shown.refreshEnabled != refreshEnabled;
    shown.dac = dac;
    shown.refreshEnabled = refreshEnabled;
    shown.time = RetraceBegins(retrace, framePeriod_);
    hasShownFrame = true;
    if (onFrame) onFrame(shown);
}

}  // namespace host
