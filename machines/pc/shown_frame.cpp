/*
 * Keeps a copy of the last frame taken and works out what the next one changes. Take compares the
 * new video memory with the stored pixels row by row, records the differing runs, then copies only
 * those runs and the colour state. Colours and Rgb read that stored state, so they reflect the
 * last Take and not live video memory.
 */
#include "machines/pc/shown_frame.h"

#include <algorithm>
#include <cstring>

namespace pc {
namespace {
using vga::ScreenHeight;
using vga::ScreenWidth;

// Copying through memcpy lets rows at any alignment be read as words.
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
        // The limit moves along with `end`. With words differing at columns 0 and 72, `end` is 8,
        // 72 is still within 8 + 64, and the run grows to 80.
        for (uint16_t next = end; next < ScreenWidth && next <= end + JoinedGap; next += Step)
            if (Word(before + next) != Word(now + next)) end = next + Step;
        // Trims the run to exact pixels. The first and last words are known to differ, so both
        // loops stop inside them without a bounds check.
        uint16_t begin = x, last = end;
        while (before[begin] == now[begin]) ++begin;
        while (before[last - 1] == now[last - 1]) --last;
        runs.push_back({row, begin, last});
        x = end;
    }
}
}  // namespace

void ShownFrame::Take(const uint8_t* video, const std::array<Colour, vga::DacRegisters>& registers, bool refresh,
                      double at) {
    changed.clear();
    for (uint16_t y = 0; y < ScreenHeight; ++y) {
        const uint8_t* before = &pixels[size_t{y} * ScreenWidth];
        const uint8_t* now = video + size_t{y} * ScreenWidth;
        // The first frame has nothing to be compared with, so each row counts as changed in full.
        if (!taken)
            changed.push_back({y, 0, ScreenWidth});
        else if (std::memcmp(before, now, ScreenWidth) != 0)
            AppendChangedRuns(y, before, now, changed);
    }
    // The copy waits until the runs are known, because the comparison needs the old pixels.
    // Afterwards `pixels` equals video memory, as whatever lies outside the runs was equal
    // already.
    for (const auto [y, begin, end] : changed)
        std::memcpy(&pixels[size_t{y} * ScreenWidth + begin], video + size_t{y} * ScreenWidth + begin, end - begin);
    // Must be worked out before the assignments below overwrite the old colours and refresh state.
    coloursChanged = !taken || dac != registers || refreshEnabled != refresh;
    dac = registers;
    refreshEnabled = refresh;
    time = at;
    taken = true;
}

std::array<ShownFrame::Colour, vga::DacRegisters> ShownFrame::Colours() const {
    std::array<Colour, vga::DacRegisters> colours{};
    if (!refreshEnabled) return colours;
    for (size_t i = 0; i < colours.size(); ++i)
        for (int c = 0; c < 3; ++c) colours[i][c] = vga::WidenLevel(dac[i][c]);
    return colours;
}

std::vector<uint8_t> ShownFrame::Rgb() const {
    const auto colours = Colours();
    std::vector<uint8_t> rgb(pixels.size() * 3);
    uint8_t* out = rgb.data();
    // std::copy returns the position after the three bytes written, which is where the next pixel
    // goes.
    for (const uint8_t pixel : pixels) out = std::copy(colours[pixel].begin(), colours[pixel].end(), out);
    return rgb;
}

}  // namespace pc
