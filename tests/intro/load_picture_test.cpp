// LoadPicture on small picture files: the run-length decoding, clipping to
// the screen, the palette step, unrecognised headers, a missing file and one
// cut short while it is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/picture_machine.h"
#include "tools/picture/pcx.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Rows = std::vector<Bytes>;  // expected screen rows from column 0

// A palette of 8-bit levels whose two low bits are set: the load must drop them.
pcx::Palette TestPalette() {
    pcx::Palette palette{};
    for (int i = 0; i < 256 * 3; ++i) palette[i] = uint8_t((i * 37 + 11) | 3);
    return palette;
}

struct PictureFile {
    uint16_t width = 0, height = 0;
    uint16_t left = 0, top = 0;  // the window's first corner
    Bytes data;
    bool palette = true;  // marker and palette at the end

    Bytes Encoded() const {
        auto header = pcx::Header(width, height);
        auto putWord = [&](int at, uint16_t value) {
            header[at] = uint8_t(value);
            header[at + 1] = uint8_t(value >> 8);
        };
        putWord(4, left);
        putWord(6, top);
        putWord(8, uint16_t(left + width - 1));
        putWord(10, uint16_t(top + height - 1));
        Bytes file(header.begin(), header.end());
        file.reserve(header.size() + data.size() + 1 + pcx::PaletteSize);
        file.insert(file.end(), data.begin(), data.end());
        if (palette) {
            const auto table = TestPalette();
            file.push_back(pcx::PaletteMarker);
            file.insert(file.end(), table.begin(), table.end());
        }
        return file;
    }
};

struct DecodeCase {
    std::string name;
    std::function<PictureFile()> file;
    std::function<Rows()> expected;
    friend void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }
};

// A count byte at the very end of the first 2048-byte block: its colour is
// the first byte of the next block.
PictureFile CountAtBlockEnd() {
    PictureFile file{320, 7, 0, 0, {}};
    file.palette = false;  // the rows after the run are left undrawn
    for (int i = 0; i < 2047; ++i) file.data.push_back(uint8_t(i % 0xC0));
    file.data.insert(file.data.end(), {0xC3, 0xC9, 0x07});
    return file;
}
Rows CountAtBlockEndRows() {
    Bytes pixels;
    for (int i = 0; i < 2047; ++i) pixels.push_back(uint8_t(i % 0xC0));
    pixels.insert(pixels.end(), {0xC9, 0xC9, 0xC9, 0x07});
    Rows rows;
    for (size_t at = 0; at < pixels.size(); at += 320)
        rows.emplace_back(pixels.begin() + at, pixels.begin() + std::min(pixels.size(), at + 320));
    return rows;
}

// 322 columns: the last two of each row are decoded but never drawn.
PictureFile WideFile() {
    PictureFile file{322, 2, 0, 0, {}};
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 320; ++x) file.data.push_back(uint8_t((x + row) % 100));
        file.data.insert(file.data.end(), {0xC2, 0x09});
    }
    return file;
}
Rows WideRows() {
    Rows rows(2);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 320; ++x) rows[row].push_back(uint8_t((x + row) % 100));
    return rows;
}

// 203 rows: the three below the screen are decoded but never drawn.
PictureFile TallFile() {
    PictureFile file{2, 203, 0, 0, {}};
    for (int row = 0; row < 203; ++row) file.data.insert(file.data.end(), {0xC2, uint8_t(row)});
    return file;
}
Rows TallRows() {
    Rows rows;
    for (int row = 0; row < 200; ++row) rows.push_back({uint8_t(row), uint8_t(row)});
    return rows;
}

const DecodeCase DecodeCases[] = {
    {"PixelsAndRuns", [] { return PictureFile{5, 2, 0, 0, {1, 0xC3, 7, 2, 0xC5, 8}}; },
     [] { return Rows{{1, 7, 7, 7, 2}, {8, 8, 8, 8, 8}}; }},
    {"RunEndingAtRowEndStartsNextRow", [] { return PictureFile{3, 2, 0, 0, {0xC3, 4, 5, 6, 0xC2, 7}}; },
     [] { return Rows{{4, 4, 4}, {5, 6, 7}}; }},
    {"ColourFromC0hAfterCountIsAColour", [] { return PictureFile{4, 1, 0, 0, {0xC2, 0xC5, 0xC1, 0xFF, 0xBF}}; },
     [] { return Rows{{0xC5, 0xC5, 0xFF, 0xBF}}; }},
    {"CountByteAtBlockEnd", CountAtBlockEnd, CountAtBlockEndRows},
    {"WindowAwayFromOrigin", [] { return PictureFile{3, 2, 255, 300, {1, 2, 3, 4, 5, 6}}; },
     [] { return Rows{{1, 2, 3}, {4, 5, 6}}; }},
    {"RunPastRowEndGoesOnInNextRow", [] { return PictureFile{3, 2, 0, 0, {0xC5, 6, 1}}; },
     [] { return Rows{{6, 6, 6}, {6, 6, 1}}; }},
    {"RunPastLastRowStops", [] { return PictureFile{2, 1, 0, 0, {0xC5, 6}}; }, [] { return Rows{{6, 6}}; }},
    {"CountZeroTakesItsColourAndDrawsNothing", [] { return PictureFile{2, 1, 0, 0, {0xC0, 9, 4, 5}}; },
     [] { return Rows{{4, 5}}; }},
    {"WiderThanScreenIsClipped", WideFile, WideRows},
    {"TallerThanScreenIsClipped", TallFile, TallRows},
    {"FileEndingEarlyLeavesRowsUndrawn", [] { return PictureFile{3, 4, 0, 0, {1, 2, 3, 4}, false}; },
     [] { return Rows{{1, 2, 3}, {4}}; }},
    {"DecodingStopsAtLastRow", [] { return PictureFile{2, 1, 0, 0, {1, 2, 3, 4, 5}, false}; },
     [] { return Rows{{1, 2}}; }},
};

class Decoding : public PictureMachine, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(Decoding, DrawsExactlyThePicturesPixelsFromTheTopLeftCorner) {
    WriteExecutable(GetParam().file().Encoded());
    // Past the frame buffer, where an unclipped write of offset y*320+x lands.
    uint8_t* pastScreen = machine.memory.Video() + pc::Memory::VideoSize;
    std::fill_n(pastScreen, 65536 - pc::Memory::VideoSize, Untouched);

    Load();

    const Rows rows = GetParam().expected();
    for (uint16_t y = 0; y < 200; ++y) {
        for (uint16_t x = 0; x < 320; ++x) {
            const bool drawn = y < rows.size() && x < rows[y].size();
            ASSERT_EQ(Pixel(x, y), drawn ? rows[y][x] : Untouched) << "at " << x << "," << y;
        }
    }
    for (uint32_t i = 0; i < 65536 - pc::Memory::VideoSize; ++i) ASSERT_EQ(pastScreen[i], Untouched);
    EXPECT_TRUE(machine.vga.RefreshEnabled());
}

INSTANTIATE_TEST_SUITE_P(LoadPicture, Decoding, ::testing::ValuesIn(DecodeCases),
                         [](const auto& info) { return info.param.name; });

using LoadPicture_ = PictureMachine;

TEST_F(LoadPicture_, PaletteLoadsRegistersBelow255ShiftedRightByTwo) {
    WriteExecutable(PictureFile{1, 1, 0, 0, {5}}.Encoded());
    Load();
    const auto table = TestPalette();
    for (int i = 0; i < 255; ++i)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(machine.vga.Dac()[i][c], table[i * 3 + c] >> 2) << "register " << i;
    EXPECT_EQ(machine.vga.Dac()[255], before[255]);
}

// Drawn as ever, in the black it was drawn in: there is no palette to show it.
TEST_F(LoadPicture_, WithoutPaletteMarkerDrawsAndLeavesItsColoursBlack) {
    PictureFile file{2, 1, 0, 0, {5, 6}};
    Bytes bytes = file.Encoded();
    bytes[bytes.size() - 769] = pcx::PaletteMarker + 1;
    WriteExecutable(bytes);
    Load();
    EXPECT_EQ(Pixel(0, 0), 5);
    EXPECT_EQ(Pixel(1, 0), 6);
    for (int i = 0; i < 255; ++i) ASSERT_EQ(machine.vga.Dac()[i], pc::ShownFrame::Colour{}) << "register " << i;
    EXPECT_EQ(machine.vga.Dac()[255], before[255]);
    EXPECT_TRUE(machine.vga.RefreshEnabled());
}

// Every read sees the display off, and every read after the header colours
// 0-254 black (a display that ignores the blank shows nothing either); the
// last read comes after all pixels are drawn.
TEST_F(LoadPicture_, DisplayIsOffWhileDrawing) {
    PictureFile file{320, 8, 0, 0, {}};  // two blocks of data
    for (int i = 0; i < 320 * 8; ++i) file.data.push_back(uint8_t(i % 0x50));
    WriteExecutable(file.Encoded());
    struct Read {
        bool refreshEnabled;
        int drawn;
        bool coloursBlack;
    };
    std::vector<Read> reads;
    machine.files.onRead = [&](uint16_t) {
        const uint8_t* video = machine.memory.Video();
        const auto& dac = machine.vga.Dac();
        reads.push_back({machine.vga.RefreshEnabled(),
                         int(std::count_if(video, video + pc::Memory::VideoSize,
                                           [](uint8_t pixel) { return pixel != Untouched; })),
                         std::all_of(dac.begin(), dac.begin() + 255,
                                     [](const pc::ShownFrame::Colour& colour) { return colour == pc::ShownFrame::Colour{}; })});
    };
    Load();
    ASSERT_GE(reads.size(), 4u);  // header, two blocks, palette
    for (const Read& read : reads) EXPECT_FALSE(read.refreshEnabled);
    for (size_t i = 1; i < reads.size(); ++i) EXPECT_TRUE(reads[i].coloursBlack) << "read " << i;
    EXPECT_EQ(reads.back().drawn, 320 * 8);
    EXPECT_TRUE(machine.vga.RefreshEnabled());
}

// Files the header test turns away: nothing drawn, no register changed,
// the display on again.
TEST_F(LoadPicture_, UnrecognisedHeaderChangesNothing) {
    const Bytes good = PictureFile{2, 1, 0, 0, {5, 6}}.Encoded();
    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes notPcx = good, notEightBits = good;
    notPcx[0] = 11;
    notEightBits[3] = 4;
    const Case cases[] = {
        {"manufacturer not 10", notPcx},
        {"bits per pixel not 8", notEightBits},
        {"file ending inside the header", Bytes(good.begin(), good.begin() + 127)},
        {"file ending at the picture's start", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteExecutable(c.file);
        machine.vga.SetRefresh(true);
        Load();
        for (uint32_t i = 0; i < pc::Memory::VideoSize; ++i) ASSERT_EQ(machine.memory.Video()[i], Untouched);
        EXPECT_EQ(machine.vga.Dac(), before);
        EXPECT_TRUE(machine.vga.RefreshEnabled());
    }
}

TEST_F(LoadPicture_, MissingFileIsRunTimeError2InTextMode) {
    EXPECT_EQ(ExitCodeOf([&] { Load(); }), 2);
    EXPECT_TRUE(machine.Output().starts_with("Runtime error 002 at ")) << machine.Output();
    EXPECT_TRUE(machine.Output().ends_with(".\r\n")) << machine.Output();
    EXPECT_EQ(machine.vga.Mode(), 0x03);
    EXPECT_TRUE(machine.vga.RefreshEnabled());
}

// dorvane.exe cut short between the size the palette's place is counted
// from and the palette's read: DOS's error for a read that ends early.
TEST_F(LoadPicture_, AnExecutableThatShrinksWhileReadIsRunTimeError100) {
    WriteExecutable(PictureFile{2, 1, 0, 0, {5, 6}}.Encoded());
    int reads = 0;  // the header, the pixels, then the palette
    machine.files.onRead = [&](uint16_t) {
        if (++reads == 3)
            std::filesystem::resize_file(folder / "dorvane.exe", std::filesystem::file_size(folder / "dorvane.exe") - 100);
    };
    EXPECT_EQ(ExitCodeOf([&] { Load(); }), 100);
    EXPECT_TRUE(machine.Output().starts_with("Runtime error 100 at ")) << machine.Output();
    EXPECT_EQ(machine.vga.Mode(), 0x03);
}

}  // namespace
