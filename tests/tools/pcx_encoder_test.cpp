// Our PCX encoder's run-length data and file layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/picture/pcx.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Height is not stored because it follows from the pixel count, so `pixels` must hold a whole
// number of rows.
struct EncodeCase {
    std::string name;
    uint16_t width;
    Bytes pixels;  // rows of `width`
    Bytes data;
};

Bytes Repeat(int count, uint8_t value) { return Bytes(count, value); }

// A run is a byte of C0h plus the count, then the value. A plain byte from C0h up would read as a
// count, so it has to be written as a run of one, C1h. Six bits hold the count, which caps it at
// 63: 130 equal pixels become 63 + 63 + 4, or FFh, FFh and C4h. The last case has three rows of
// one colour, which must still give three runs of two and not one of six.
const EncodeCase EncodeCases[] = {
    {"SinglePixelBelowC0hIsOneByte", 3, {5, 0xBF, 6}, {5, 0xBF, 6}},
    {"SinglePixelFromC0hIsARun", 3, {0xC0, 7, 0xFF}, {0xC1, 0xC0, 7, 0xC1, 0xFF}},
    {"EqualNeighboursAreARun", 4, {9, 9, 9, 1}, {0xC3, 9, 1}},
    {"RunsStopAt63", 130, Repeat(130, 4), {0xFF, 4, 0xFF, 4, 0xC4, 4}},
    {"RunsStopAtEachRowEnd", 2, Repeat(6, 3), {0xC2, 3, 0xC2, 3, 0xC2, 3}},
};

TEST(PcxEncoder, EncodesRowsAsRunsThatKeepToTheirRow) {
    for (const EncodeCase& c : EncodeCases) {
        SCOPED_TRACE(c.name);
        pcx::Image image{c.width, uint16_t(c.pixels.size() / c.width), c.pixels};
        EXPECT_EQ(pcx::EncodeRows(image), c.data);
    }
}

TEST(PcxEncoder, FileIsHeaderDataMarkerAndPalette) {
    pcx::Palette palette{};
    // Multiplying by 7 and wrapping at 256 makes neighbouring entries differ, so a palette shifted
    // by one byte would not compare equal.
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint8_t(i * 7);
    const pcx::Image image{3, 2, {1, 1, 1, 2, 0xD0, 2}};
    const Bytes file = pcx::Encode(image, palette);
    // Row one is a run of three. Row two has no equal neighbours, but D0h still needs its count
    // byte, so six pixels also take six bytes.
    const Bytes data = {0xC3, 1, 2, 0xC1, 0xD0, 2};

    ASSERT_EQ(file.size(), pcx::HeaderSize + data.size() + 1 + pcx::PaletteSize);
    const auto header = pcx::Header(3, 2);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), file.begin() + pcx::HeaderSize));
    EXPECT_EQ(file[pcx::HeaderSize + data.size()], pcx::PaletteMarker);
    // Measured from the end of the file, where a PCX reader looks for the palette.
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), file.end() - pcx::PaletteSize));

    // Byte fields, then little-endian word fields.
    constexpr std::pair<size_t, uint8_t> bytes[] = {{0, 10}, {1, 5}, {2, 1}, {3, 8}, {65, 1}};
    // For 3 by 2 pixels, the words at 8 and 10 are the last column and row, 2 and 1, not the size;
    // the word at 66 is the bytes in a row.
    constexpr std::pair<size_t, uint16_t> words[] = {{4, 0}, {6, 0}, {8, 2}, {10, 1}, {66, 3}};
    for (const auto& [offset, value] : bytes) EXPECT_EQ(header[offset], value) << "header byte " << offset;
    for (const auto& [offset, value] : words)
        EXPECT_EQ(header[offset] | header[offset + 1] << 8, value) << "header word " << offset;
}

}  // namespace
