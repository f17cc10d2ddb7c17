#include "machines/linux/frame_scaler.h"

#include <cmath>
#include <cstring>

#include "hardware/vga_registers.h"

namespace host {
namespace {
using pc::ShownFrame;
using vga::ScreenHeight;
using vga::ScreenWidth;

// BT.709's weights of red and blue in luma.
constexpr double RedWeight = 0.2126, BlueWeight = 0.0722;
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
    return {level(LumaFoot + luma * LumaRange / 255),
            level(ChromaMiddle + (b - luma) / (2 * (1 - BlueWeight)) * ChromaRange / 255),
            level(ChromaMiddle + (r - luma) / (2 * (1 - RedWeight)) * ChromaRange / 255)};
}

FrameScaler::FrameScaler(PlaneLayout layout, int width, int height) : layout_(layout) {
    MapLines(ScreenWidth, width, sourceColumn_, firstColumn_);
    MapLines(ScreenHeight, height, sourceRow_, firstRow_);
}

void FrameScaler::Draw(const ShownFrame& frame, const Planes& planes, bool whole) {
    whole = whole || frame.coloursChanged;
    if (whole) {
        const auto colours = frame.Colours();
        for (size_t i = 0; i < colours.size(); ++i) {
            const auto& [r, g, b] = colours[i];
            bgr0_[i] = uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16;
            yuv_[i] = Yuv(colours[i]);
        }
    }
    for (const ShownFrame::Run& run : whole ? WholeFrame() : frame.changed) {
        if (layout_ == PlaneLayout::Bgr0)
            DrawBgr0(frame, planes, run);
        else
            DrawYuv420(frame, planes, run);
    }
}

void FrameScaler::DrawBgr0(const ShownFrame& frame, const Planes& planes, const ShownFrame::Run& run) const {
    const uint8_t* source = &frame.pixels[size_t(run.row) * ScreenWidth];
    const int top = firstRow_[run.row], bottom = firstRow_[run.row + 1u];
    const int left = firstColumn_[run.begin], right = firstColumn_[run.end];
    auto* first = reinterpret_cast<uint32_t*>(planes.data[0] + size_t(top) * planes.pitch[0]);
    for (int x = left; x < right; ++x) first[x] = bgr0_[source[sourceColumn_[size_t(x)]]];
    for (int y = top + 1; y < bottom; ++y)
        std::memcpy(planes.data[0] + size_t(y) * planes.pitch[0] + size_t(left) * 4, first + left,
                    size_t(right - left) * 4);
}

// Luma for the run's block of picture lines; chroma for every 2x2 square
// that touches it, the mean of the four pixels' chroma.
void FrameScaler::DrawYuv420(const ShownFrame& frame, const Planes& planes, const ShownFrame::Run& run) const {
    const uint8_t* source = &frame.pixels[size_t(run.row) * ScreenWidth];
    const int top = firstRow_[run.row], bottom = firstRow_[run.row + 1u];
    const int left = firstColumn_[run.begin], right = firstColumn_[run.end];
    uint8_t* first = planes.data[0] + size_t(top) * planes.pitch[0];
    for (int x = left; x < right; ++x) first[x] = yuv_[source[sourceColumn_[size_t(x)]]][0];
    for (int y = top + 1; y < bottom; ++y)
        std::memcpy(planes.data[0] + size_t(y) * planes.pitch[0] + left, first + left, size_t(right - left));
    const auto pixel = [&](int x, int y) {
        return frame.pixels[size_t(sourceRow_[size_t(y)]) * ScreenWidth + sourceColumn_[size_t(x)]];
    };
    for (int cy = top / 2; cy < (bottom + 1) / 2; ++cy) {
        uint8_t* cb = planes.data[1] + size_t(cy) * planes.pitch[1];
        uint8_t* cr = planes.data[2] + size_t(cy) * planes.pitch[2];
        for (int cx = left / 2; cx < (right + 1) / 2; ++cx) {
            int sums[2] = {2, 2};  // rounded
            for (const int y : {2 * cy, 2 * cy + 1})
                for (const int x : {2 * cx, 2 * cx + 1}) {
                    const auto& yuv = yuv_[pixel(x, y)];
                    sums[0] += yuv[1];
                    sums[1] += yuv[2];
                }
            cb[cx] = uint8_t(sums[0] / 4);
            cr[cx] = uint8_t(sums[1] / 4);
        }
    }
}

}  // namespace host
