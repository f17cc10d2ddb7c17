// The EXE writer: the MZ header of the tiny model, the padded load image and
// the picture appended after it.
#include "tools/exe/exe_image.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "intro/load_picture.h"

namespace {

uint16_t Word(const std::vector<uint8_t>& file, uint32_t at) { return static_cast<uint16_t>(file[at] | file[at + 1] << 8); }

const std::vector<uint8_t> Program = {0xEB, 0xFE, 0x90, 0xC3, 0x11};
const std::vector<uint8_t> Picture = {10, 5, 1, 8, 0xAA, 0xBB, 12};
constexpr uint32_t BssEnd = 0x1233;  // odd: the stack pointer rounds up to a word

TEST(ExeWriter, WritesTheTinyModelHeader) {
    const exe::Result result = exe::BuildExe(Program, {PictureOffset, BssEnd}, Picture);
    ASSERT_EQ(result.error, "");
    const std::vector<uint8_t>& file = result.file;
    const uint32_t stackTop = 0x1234 + exe::StackBytes;
    struct Field {
        uint32_t offset;
        uint32_t value;
    };
    const Field fields[] = {
        {0x00, 0x5A4D},                   // "MZ"
        {0x02, PictureOffset % 512},      // bytes in the last page
        {0x04, (PictureOffset + 511) / 512},
        {0x06, 0},                        // relocations
        {0x08, 2},                        // header paragraphs
        {0x0E, 0},                        // SS
        {0x10, stackTop},                 // SP
        {0x12, 0},
        {0x14, 0},                        // IP
        {0x16, 0},                        // CS
        {0x18, 28},
        {0x1A, 0},
        {0x1C, 0},                        // the 4 zero bytes after the header
        {0x1E, 0},
    };
    for (const Field& field : fields) EXPECT_EQ(Word(file, field.offset), field.value) << "at " << field.offset;

    // The least memory beyond the load image that holds the BSS and the stack;
    // maximum = minimum.
    const uint32_t beyondImage = stackTop - (PictureOffset - exe::HeaderBytes);
    const uint16_t minimum = Word(file, 0x0A);
    EXPECT_GE(16u * minimum, beyondImage);
    EXPECT_LT(16u * (minimum - 1), beyondImage);
    EXPECT_EQ(Word(file, 0x0C), minimum);
}

TEST(ExeWriter, PadsTheProgramAndEndsTheFileWithThePicture) {
    const exe::Result result = exe::BuildExe(Program, {PictureOffset, BssEnd}, Picture);
    const std::vector<uint8_t>& file = result.file;
    ASSERT_EQ(file.size(), PictureOffset + Picture.size());
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + exe::HeaderBytes, file.begin() + exe::HeaderBytes + Program.size()),
              Program);
    EXPECT_EQ(std::count(file.begin() + exe::HeaderBytes + Program.size(), file.begin() + PictureOffset, 0),
              PictureOffset - exe::HeaderBytes - Program.size());
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + PictureOffset, file.end()), Picture);
}

TEST(ExeWriter, RefusesWhatDoesNotFitAndNamesTheSizes) {
    struct Case {
        uint32_t programBytes;
        uint32_t bssEnd;
        bool fits;
        const char* message;
    };
    const uint32_t roomBytes = PictureOffset - exe::HeaderBytes;
    const Case cases[] = {
        {roomBytes, roomBytes, true, ""},
        {roomBytes + 1, roomBytes + 1, false, "program 13006 bytes, more than the 13005 bytes before the picture"},
        {100, exe::SegmentBytes - exe::StackBytes, false, "data and stack end at 65536, beyond the 64 KiB segment"},
    };
    for (const Case& c : cases) {
        const exe::Result result = exe::BuildExe(std::vector<uint8_t>(c.programBytes, 0x90), {PictureOffset, c.bssEnd}, {});
        EXPECT_EQ(result.file.empty(), !c.fits) << c.programBytes;
        EXPECT_EQ(result.error, c.message);
    }
}

}  // namespace
