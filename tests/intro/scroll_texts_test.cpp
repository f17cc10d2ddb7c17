// The two scroll texts: each piece as its table gives it, in order, and
// nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "intro/scroll_texts.h"

namespace {

// Compares each scroll text with its table of pieces joined in order, then checks its characters
// against a small allowed set. The table is built once and read by both tests. Each piece carries
// its size beside its content, so a slip in the table fails on its own, apart from a mismatch in
// the text.
struct Piece {
    std::string content;
    size_t characters;
};

struct TextCase {
    const char* name;
    TextView text;
    std::vector<Piece> pieces;
    // Stated apart from the pieces, whose sizes add up to it: 44 + 1 + 12 + 1 + 182 = 240 for the
    // first text.
    size_t length;
};

const std::vector<TextCase>& TextCases() {
    static const std::vector<TextCase> cases = {
        {"FirstText", FirstText,
         {{"HELLO GUYS ! THIS IS OUR FIRST INTRO CALLED ", 44},
          {"\"", 1},
          {"KELP GARDENS", 12},
          {"\"", 1},
          {" !!! THE CREDITS FOR THIS DEMO GOES TO R.M.X. !!!!! A BIG HELLO TO NIMBO, THE STONE "
           "BAND, MOONSHADE, QOVA, GLASS HOUND, OPAL VORTEX, THE COPPER WHALE AND TO ALL I HAVE "
           "FORGOTTEN !!!!",
           182}},
         240},
        {"SecondText", SecondText,
         {{" ", 1},
          {"WELL WE ARE SEARCHING FOR NEW MEMBERS, SO IF YOU HAVE SPECIAL SKILLS AND IF YOU WANT "
           "TO JOIN THE GREATEST GROUP OF THE WORLD : CALL OUR WHQ THE HUMMING-WIRES BBS ! AND "
           "LEAVE A MAIL TO THE SYSOP R.M.X",
           199},
          {std::string(2, ' '), 2},
          {"!!!", 3},
          {std::string(6, ' '), 6},
          {"CIAO !!", 7},
          {std::string(37, ' '), 37}},
         255},
    };
    return cases;
}

std::string Characters(TextView text) { return std::string(text.Chars(), text.Length()); }

TEST(ScrollTexts, HoldExactlyTheirPiecesInOrder) {
    for (const TextCase& c : TextCases()) {
        SCOPED_TRACE(c.name);
        std::string expected;
        for (const Piece& piece : c.pieces) {
            // Checks the table itself, so a space lost in a literal is pinned to its piece.
            EXPECT_EQ(piece.content.size(), piece.characters) << piece.content;
            expected += piece.content;
        }
        EXPECT_EQ(c.text.Length(), c.length);
        EXPECT_EQ(Characters(c.text), expected);
    }
}

TEST(ScrollTexts, UseOnlyTheBandsCharacterSetBelowCode128) {
    // Every character listed has a code below 128, so membership alone proves the range too.
    const std::string allowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ !\",-.:";
    for (const TextCase& c : TextCases()) {
        for (const char code : Characters(c.text)) {
            EXPECT_NE(allowed.find(code), std::string::npos) << c.name << ": code " << int(code);
        }
    }
}

}  // namespace
