// The intro's own picture: how it is stored, what it shows, and that
// LoadPicture gives back exactly the painted pixels.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "intro/intro_palette.h"
#include "support/picture_machine.h"
#include "tools/picture/pcx.h"
#include "tools/picture/picture_art.h"
#include "tools/picture/picture_sources.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Read in binary mode, so that no byte is translated. A file that cannot be opened gives no bytes,
// which the size check in the first test reports.
Bytes StoredFile() {
    std::ifstream in(PICTURE_PCX_FILE, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Painted afresh from the sources at each call, so a stored file that was not rebuilt after a
// change to them fails the comparison.
pcx::Image Painted() { return picture::DrawPicture(picture::ReadSources(PICTURE_SOURCE_FOLDER)); }

uint16_t Word(const Bytes& file, size_t at) { return uint16_t(file[at] | file[at + 1] << 8); }

TEST(StoredPicture, HeaderDescribesA320By200RunLengthPicture) {
    const Bytes file = StoredFile();
    // Room for the header, the marker byte and the palette, and at least one byte of picture data
    // between them.
    ASSERT_GT(file.size(), pcx::HeaderSize + 1 + pcx::PaletteSize);
    struct Field {
        size_t offset;
        uint16_t value;
        bool word;
    };
    // Each entry is an offset, the value expected there and whether it is a little-endian word or
    // a single byte. PCX stores the last column and row, not the size, hence 319 and 199.
    constexpr Field fields[] = {
        {0, 10, false}, {1, 5, false}, {2, 1, false},    {3, 8, false},   {4, 0, true},
        {6, 0, true},   {8, 319, true}, {10, 199, true}, {65, 1, false}, {66, 320, true},
    };
    for (const Field& field : fields)
        EXPECT_EQ(field.word ? Word(file, field.offset) : file[field.offset], field.value)
            << "header byte " << field.offset;
}

// Decodes the run-length data our own way, checking every run keeps to its
// row and is 1 to 63 long; the data must end where the palette block starts.
TEST(StoredPicture, RunsKeepToRowsAndDecodeToThePaintedPixels) {
    const Bytes file = StoredFile();
    // The palette block is found from the end of the file: the marker byte and then the palette.
    const size_t paletteBlock = file.size() - 1 - pcx::PaletteSize;
    std::vector<uint8_t> pixels;
    size_t at = pcx::HeaderSize;
    for (int row = 0; row < 200; ++row) {
        int column = 0;
        while (column < 320) {
            ASSERT_LT(at, paletteBlock) << "data runs out in row " << row;
            int count = 1;
            // A byte with the count flags set gives the length of a run, and the byte after it the
            // colour. With PCX's flags of 0xC0, the bytes 0xC5 0x20 are five pixels of colour 32,
            // while 0x20 alone is one.
            if ((file[at] & pcx::CountFlags) == pcx::CountFlags) {
                count = file[at++] & pcx::LongestRun;
                ASSERT_GE(count, 1) << "empty run at byte " << at - 1;
                ASSERT_LE(column + count, 320) << "run crosses the end of row " << row;
            }
            pixels.insert(pixels.end(), count, file[at++]);
            column += count;
        }
    }
    // Neither stray bytes nor a gap may lie between the last row and the palette's marker.
    EXPECT_EQ(at, paletteBlock);
    EXPECT_EQ(pixels, Painted().pixels);
}

TEST(StoredPicture, PaletteIsIntroPaletteWidenedWithWhiteLast) {
    const Bytes file = StoredFile();
    const size_t palette = file.size() - pcx::PaletteSize;
    EXPECT_EQ(file[palette - 1], pcx::PaletteMarker);
    // The file has 8 bits a colour and the VGA registers 6, so the low two bits are dropped before
    // comparing: a stored 252 and a stored 255 both match 63.
    for (int i = 0; i < 255 * 3; ++i) EXPECT_EQ(file[palette + i] >> 2, IntroPalette[i]) << "byte " << i;
    for (int i = 255 * 3; i < 256 * 3; ++i) EXPECT_EQ(file[palette + i], 255);
}

TEST(PaintedPicture, KeepsToTheIntrosColoursAndLayout) {
    const pcx::Image image = Painted();
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    // The even colours from 32 to 54 belong to the bars and may appear only from row 150 down; the
    // scene above has black and the two ramps alone.
    std::set<uint8_t> anywhere = {0, 32, 48, 50, 52, 54}, scene = {0};
    for (int c = 144; c <= 159; ++c) anywhere.insert(c), scene.insert(c);
    for (int c = 177; c <= 183; ++c) anywhere.insert(c), scene.insert(c);
    // Nine rows that read the same from either end. Both bars use them, at rows 157 to 165 and 176
    // to 184, with ten black rows between.
    constexpr uint8_t bar[] = {32, 54, 52, 50, 48, 50, 52, 54, 32};
    std::set<uint8_t> sceneUses;
    for (uint16_t y = 0; y < 200; ++y) {
        for (uint16_t x = 0; x < 320; ++x) {
            const uint8_t colour = image.At(x, y);
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            ASSERT_TRUE(anywhere.contains(colour)) << int(colour);
            if (y < 150) {
                ASSERT_TRUE(scene.contains(colour)) << int(colour);
                // Being a set, this counts each colour once: at the end at least 12 of the 16
                // colours from 144 to 159 and 6 of the 7 from 177 to 183 must be there.
                sceneUses.insert(colour);
            } else if (y >= 157 && y <= 165) {
                ASSERT_EQ(colour, bar[y - 157]);
            } else if (y >= 166 && y <= 175) {
                ASSERT_EQ(colour, 0);
            } else if (y >= 176 && y <= 184) {
                ASSERT_EQ(colour, bar[y - 176]);
            }
        }
    }
    // Balls and lettering, shaded: most of both ramps appear.
    EXPECT_GE(std::count_if(sceneUses.begin(), sceneUses.end(), [](int c) { return c >= 144 && c <= 159; }), 12);
    EXPECT_GE(std::count_if(sceneUses.begin(), sceneUses.end(), [](int c) { return c >= 177 && c <= 183; }), 6);
}

using RealPicture = PictureMachine;

TEST_F(RealPicture, LoadsAsPaintedAndIntroPaletteThenTakesOver) {
    WriteExecutable(StoredFile());
    Load();
    const pcx::Image painted = Painted();
    ASSERT_TRUE(std::equal(painted.pixels.begin(), painted.pixels.end(), machine.memory.Video()));
    for (int i = 0; i < 255; ++i) {
        const std::array<uint8_t, 3> entry = {IntroPalette[i * 3], IntroPalette[i * 3 + 1], IntroPalette[i * 3 + 2]};
        ASSERT_EQ(machine.vga.Dac()[i], entry) << "register " << i;
    }
    // The file's last palette entry is white, but loading must leave register 255 as it was. Only
    // SetIntroPalette, below, gives it the intro's own colour.
    EXPECT_EQ(machine.vga.Dac()[255], before[255]);

    SetIntroPalette();
    for (int i = 0; i < 256; ++i) {
        const std::array<uint8_t, 3> entry = {IntroPalette[i * 3], IntroPalette[i * 3 + 1], IntroPalette[i * 3 + 2]};
        ASSERT_EQ(machine.vga.Dac()[i], entry) << "register " << i;
    }
    EXPECT_EQ(machine.vga.Dac()[255], (std::array<uint8_t, 3>{63, 38, 38}));
}

}  // namespace
