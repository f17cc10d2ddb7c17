// The MOD writer's file layout: header fields, cells, sample data.
#include <gtest/gtest.h>

#include "tools/module/mod_writer.h"

namespace {

// MOD words are big-endian, so the first byte is the high one: bytes 0x03 0x58 give 0x358. The
// cast brings the result back from the int that the shift works in.
uint16_t WordAt(const std::vector<uint8_t>& file, size_t at) {
    return static_cast<uint16_t>(file[at] << 8 | file[at + 1]);
}

TEST(ModWriter, LaysOutHeaderPatternsAndSamples) {
    mod::Module module;
    module.title = "a title longer than twenty characters";
    // The three data bytes are an odd count and the two trailing zeros mean no loop, so this
    // instrument exercises both the padding and the no-loop value below.
    module.instruments[0] = {"kick", {1, -1, 2}, -3, 70, 0, 0};
    module.instruments[1] = {"pad", std::vector<int8_t>(8, 5), 0, 40, 2, 4};
    module.order = {1, 0, 1};
    module.restart = 0;
    module.patterns.resize(2);
    // The last cell of the last pattern: if it lands in the right place, so does the whole pattern
    // block before it. An instrument number above 15 needs both of its nibbles.
    module.patterns[1][63][3] = {mod::Periods[0], 0x1F, 0xC, 0x20};

    const std::vector<uint8_t> file = mod::WriteModule(module);

    // The 4 is the kick's three bytes after padding and the 8 is the pad's data. A wrong size
    // stops the test here, before the reads below can run past the end.
    ASSERT_EQ(file.size(), mod::HeaderBytes + 2 * mod::PatternBytes + 4 + 8);
    EXPECT_EQ(std::string(file.begin(), file.begin() + mod::TitleBytes), "a title longer than ");
    const size_t kick = mod::InstrumentsAt;
    EXPECT_EQ(WordAt(file, kick + mod::LengthAt), 2);  // three bytes round up to two words
    EXPECT_EQ(file[kick + mod::FinetuneAt], 0x0D);     // -3 as a signed nibble
    EXPECT_EQ(WordAt(file, kick + mod::LoopLengthAt), mod::NoLoopWords);
    const size_t pad = kick + mod::InstrumentBytes;
    // Loop positions are given in bytes and stored in words: start 2 becomes 1 and length 4
    // becomes 2.
    EXPECT_EQ(WordAt(file, pad + mod::LoopStartAt), 1);
    EXPECT_EQ(WordAt(file, pad + mod::LoopLengthAt), 2);
    EXPECT_EQ(file[mod::SongLengthAt], 3);
    EXPECT_EQ(file[mod::OrderAt + 2], 1);
    EXPECT_EQ(std::string(file.begin() + mod::SignatureAt, file.begin() + mod::HeaderBytes), "M.K.");

    const size_t cell = mod::HeaderBytes + 2 * mod::PatternBytes - mod::CellBytes;
    // The instrument number is split around the period: the 1 of 1Fh sits above the period's top
    // digit (13h), the F above effect C (FCh).
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + cell, file.begin() + cell + 4),
              (std::vector<uint8_t>{0x13, 0x58, 0xFC, 0x20}));  // period 358h, instrument 1Fh
    const size_t samples = mod::HeaderBytes + 2 * mod::PatternBytes;
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + samples, file.begin() + samples + 5),
              (std::vector<uint8_t>{1, 0xFF, 2, 0, 5}));  // kick padded to a whole word
}

}  // namespace
