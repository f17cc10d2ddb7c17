/*
 * Turns changed runs of a source frame into blocks of picture pixels in the encoder's planes,
 * using tables worked out once. The constructor maps picture lines to source lines and back for
 * the given size. Draw sends each run through those tables and colours it from lookups that it
 * refreshes only for a whole redraw. The first Draw therefore has to be a whole one, and later
 * calls need planes that still hold the earlier picture.
 */
#include "machines/linux/frame_scaler.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "hardware/vga_registers.h"

namespace host {
namespace {
using pc::ShownFrame;
using vga::ScreenHeight;
using vga::ScreenWidth;

// BT.709's weights of red and blue in luma.
constexpr double RedWeight = 0.2126, BlueWeight = 0.0722;
constexpr uint32_t Opaque = 0xff000000;  // a palette colour's alpha
constexpr double LumaFoot = 16, LumaRange = 219, ChromaMiddle = 128, ChromaRange = 224;

// Where each of `sources` source lines lands among `size` picture lines: the
// source line of each picture line, and the first picture line of each
// source line (one more at the end: the size).
void MapLines(int sources, int size, std::vector<uint16_t>& source, std::vector<int>& first) {
    source.resize(size_t(size));
    for (int i = 0; i < size; ++i) source[size_t(i)] = uint16_t(i * sources / size);
    first.resize(size_t(sources) + 1);
    for (int s = 0; s <= sources; ++s) first[size_t(s)] = (s * size + sources - 1) / sources;
}

const std::vector<ShownFrame::Run>& WholeFrame() {
    static const std::vector<ShownFrame::Run> rows = [] {
        std::vector<ShownFrame::Run> all;
        for (uint16_t y = 0; y < ScreenHeight; ++y) all.push_back({y, 0, ScreenWidth});
        return all;
    }();
    return rows;
}
}  // namespace

std::array<uint8_t, 3> FrameScaler::Yuv(const ShownFrame::Colour& rgb) {
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    const double luma = RedWeight * r + (1 - RedWeight - BlueWeight) * g + BlueWeight * b;
    const auto level = [](double value) { return uint8_t(std::lround(value)); };
    // Dividing a colour difference by twice one minus its weight keeps it within 127.5 either way,
    // which the range then scales to 112. Pure blue (0, 0, 255) has a luma of 18.4 and becomes 32,
    // 240, 118.
    return {level(LumaFoot + luma * LumaRange / 255),
            level(ChromaMiddle + (b - luma) / (2 * (1 - BlueWeight)) * ChromaRange / 255),
            level(ChromaMiddle + (r - luma) / (2 * (1 - RedWeight)) * ChromaRange / 255)};
}

FrameScaler::FrameScaler(PlaneLayout layout, int width, int height) : layout_(layout) {
    MapLines(ScreenWidth, width, sourceColumn_, firstColumn_);
    MapLines(ScreenHeight, height, sourceRow_, firstRow_);
}

void FrameScaler::Draw(const ShownFrame& frame, const Planes& planes, bool whole) {
    // New colours can alter pixels whose numbers did not change, so drawing the runs alone would
    // leave stale ones behind.
    whole = whole || frame.coloursChanged;
    if (whole) {
        const auto colours = frame.Colours();
        for (size_t i = 0; i < colours.size(); ++i) {
            const auto& [r, g, b] = colours[i];
            palette_[i] = uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16 | Opaque;
            yuv_[i] = Yuv(colours[i]);
        }
        if (layout_ == PlaneLayout::Pal8) std::memcpy(planes.data[1], palette_.data(), sizeof palette_);
    }
    for (const ShownFrame::Run& run : whole ? WholeFrame() : frame.changed) {
        if (layout_ == PlaneLayout::Pal8)
            DrawPal8(frame, planes, run);
        else
            DrawYuv(frame, planes, run);
    }
}

void FrameScaler::DrawPal8(const ShownFrame& frame, const Planes& planes, const ShownFrame::Run& run) const {
    const uint8_t* source = &frame.pixels[size_t(run.row) * ScreenWidth];
    // The extra table entry lets the last row, and a run that ends at column 320, find their end.
    const int top = firstRow_[run.row], bottom = firstRow_[run.row + 1u];
    const int left = firstColumn_[run.begin], right = firstColumn_[run.end];
    uint8_t* first = planes.data[0] + size_t(top) * planes.pitch[0];
    for (int x = left; x < right; ++x) first[x] = source[sourceColumn_[size_t(x)]];
    for (int y = top + 1; y < bottom; ++y)
        std::memcpy(planes.data[0] + size_t(y) * planes.pitch[0] + left, first + left, size_t(right - left));
}

// Luma for the run's block of picture lines; chroma for every 2x2 square
// that touches it, the mean of the four pixels' chroma. A line the same
// source lines make is drawn once and copied.
void FrameScaler::DrawYuv(const ShownFrame& frame, const Planes& planes, const ShownFrame::Run& run) const {
    const uint8_t* source = &frame.pixels[size_t(run.row) * ScreenWidth];
    const int top = firstRow_[run.row], bottom = firstRow_[run.row + 1u];
    const int left = firstColumn_[run.begin], right = firstColumn_[run.end];
    uint8_t* first = planes.data[0] + size_t(top) * planes.pitch[0];
    for (int x = left; x < right; ++x) first[x] = yuv_[source[sourceColumn_[size_t(x)]]][0];
    for (int y = top + 1; y < bottom; ++y)
        std::memcpy(planes.data[0] + size_t(y) * planes.pitch[0] + left, first + left, size_t(right - left));

    // Cb and Cr side by side (a step of 2) or in planes of their own.
    const bool paired = layout_ == PlaneLayout::Nv12;
    const int step = paired ? 2 : 1;
    uint8_t* const chroma[2] = {planes.data[1], paired ? planes.data[1] + 1 : planes.data[2]};
    const int pitch[2] = {planes.pitch[1], paired ? planes.pitch[1] : planes.pitch[2]};
    const int planeCount = paired ? 1 : 2;  // to copy a line
    // Widened to whole squares: picture columns 3 and 4 (left 3, right 5) give chroma columns 1
    // and 2, which cover picture columns 2 to 5.
    const int chromaLeft = left / 2, chromaRight = (right + 1) / 2;
    const size_t bytes = size_t((chromaRight - chromaLeft) * step);
    // The two source rows behind a chroma line. The picture's height must be even to keep 2 * cy +
    // 1 inside the table, and its width likewise for the columns below.
    const auto sourceRows = [&](int cy) {
        return std::pair{sourceRow_[size_t(2 * cy)], sourceRow_[size_t(2 * cy + 1)]};
    };
    // At a height of 800 each source row fills four picture lines and so two chroma lines: the
    // first is averaged, the second copied.
    for (int cy = top / 2, drawn = -1; cy < (bottom + 1) / 2; ++cy) {
        uint8_t* lines[2] = {chroma[0] + size_t(cy) * pitch[0], chroma[1] + size_t(cy) * pitch[1]};
        if (drawn >= 0 && sourceRows(cy) == sourceRows(drawn)) {
            for (int c = 0; c < planeCount; ++c)
                std::memcpy(lines[c] + chromaLeft * step, chroma[c] + size_t(drawn) * pitch[c] + chromaLeft * step,
                            bytes);
            continue;
        }
        drawn = cy;
        const auto [upper, lower] = sourceRows(cy);
        // Read from the whole frame, not just the run, because a square at the run's edge can take
        // in neighbouring pixels.
        const uint8_t* rows[2] = {&frame.pixels[size_t(upper) * ScreenWidth],
                                  &frame.pixels[size_t(lower) * ScreenWidth]};
        for (int cx = chromaLeft; cx < chromaRight; ++cx) {
            const uint16_t columns[2] = {sourceColumn_[size_t(2 * cx)], sourceColumn_[size_t(2 * cx + 1)]};
            // Starting at 2 makes the division by 4 round to nearest: 128, 128, 129 and 129 reach
            // 516 and give 129, where 514 would give 128.
            int sums[2] = {2, 2};  // rounded
            for (const uint8_t* row : rows)
                for (const uint16_t column : columns) {
                    const auto& yuv = yuv_[row[column]];
                    sums[0] += yuv[1];
                    sums[1] += yuv[2];
                }
            for (int c = 0; c < 2; ++c) lines[c][cx * step] = uint8_t(sums[c] / 4);
        }
    }
}

}  // namespace host
