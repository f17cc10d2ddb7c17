// The score reader and the composer: what a score says, and what is wrong
// with a bad one ("file:line: what").
#include <gtest/gtest.h>

#include <sstream>

#include "tools/module/composer.h"
#include "tools/module/notes.h"
#include "tools/module/score_error.h"
#include "tools/module/score_reader.h"

namespace {

// A small score that reads; the bad cases below replace one of its lines.
const std::vector<std::string> GoodLines = {
    "title test           # line 1",
    "speed 6",
    "tempo 125",
    "instrument 01 beep",
    "  note C-3",
    "  length 50",
    "  square pitch 440 envelope 0 40",
    "order 00",
    "pattern 00",
    "00 | C-3 01 ... | --- .. ... | --- .. ... | --- .. ... |",
};

// Every entry ends in a newline, so entry i is line i + 1 of the text. An entry that itself holds
// newlines counts as several lines and moves the later ones down.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The name given here is only a label for messages, and the expected messages below begin with it;
// no file is opened.
score::Score Parse(const std::string& text) {
    std::istringstream in(text);
    return score::ParseScore(in, "t.score");
}

TEST(ScoreReader, ReadsCellsAndPutsSpeedAndTempoIntoTheFirstRowPlayed) {
    std::vector<std::string> lines = GoodLines;
    // Columns 1 and 3 have effects of their own and columns 0 and 2 are empty, so speed and tempo
    // have to skip a used column to find their places.
    lines.back() = "00 | C-3 01 ... | G#2 01 C20 | --- .. ... | --- .. 10A |";
    const score::Score read = Parse(Join(lines));
    // Checked with ASSERT because the next lines index the first instrument.
    ASSERT_EQ(read.instruments.size(), 1u);
    EXPECT_EQ(read.instruments[0].name, "beep");
    EXPECT_EQ(read.instruments[0].top, read.instruments[0].note);  // the note, when no top is given
    const score::Row& row = read.patterns.at(0).rows[0];
    EXPECT_EQ(row[0].note, *score::NoteIndex("C-3"));
    EXPECT_EQ(row[1].note, *score::NoteIndex("G#2"));  // '#' inside a note starts no comment
    EXPECT_EQ(row[1].effect, 0xC);
    EXPECT_EQ(row[1].parameter, 0x20);
    EXPECT_EQ(row[0].effect, 0xF);  // the first two empty effect columns
    EXPECT_EQ(row[0].parameter, 6);
    EXPECT_EQ(row[2].effect, 0xF);
    EXPECT_EQ(row[2].parameter, 125);
    EXPECT_EQ(row[3].effect, 0x1);
    EXPECT_EQ(row[3].parameter, 0x0A);
}

TEST(ScoreReader, CountsPlayedRowsThroughPatternBreaks) {
    std::vector<std::string> lines = GoodLines;
    // Entry 7 is the order line. Pattern 00 is played twice, so its break has to count both times
    // it is reached.
    lines[7] = "order 00 01 00";
    // D16 is read as decimal 16, not 16h, so the next pattern starts at row 16 and plays 64 - 16 =
    // 48 rows. Row 07 itself is still played, which makes 8 rows up to the break.
    lines.push_back("07 | --- .. ... | --- .. D16 | --- .. ... | --- .. ... |");
    // A pattern without any row lines still counts as 64 empty rows.
    lines.push_back("pattern 01");
    const score::Score read = Parse(Join(lines));
    // 8 rows to the break, 48 from row 16 of pattern 01, 8 again.
    EXPECT_EQ(score::PlayedRows(read), 8 + 48 + 8);
    // A tick lasts 2.5 / tempo seconds, here 0.02 s. With 6 ticks a row, 64 rows take 7.68 s.
    EXPECT_DOUBLE_EQ(score::PlayingSeconds(read), 64 * 6 * 2.5 / 125);
}

// Each case makes one edit to the good score and gives the complete message expected, including
// the line number, which need not be the line edited.
struct BadScore {
    size_t line;       // of GoodLines, from 1, to replace; past the end: appended
    std::string text;  // may hold several lines
    std::string message;
};

const BadScore BadScores[] = {
    {2, "speed 0", "t.score:2: expected: speed TICKS (1-31)"},
    {3, "temp 125", "t.score:3: unknown word 'temp'"},
    {3, "", "t.score:10: the score needs a tempo"},
    {1, "title a title longer than twenty", "t.score:1: expected: title TEXT (at most 20 characters)"},
    {4, "instrument 02 beep", "t.score:4: instruments are numbered from 01 without gaps: expected 01"},
    {5, "  note H-2", "t.score:5: expected a note from C-1 to B-3, such as C-2 or F#3, not 'H-2'"},
    {6, "  length", "t.score:6: expected: length MILLISECONDS"},
    {7, "  square wobble 3", "t.score:7: unknown layer attribute 'wobble'"},
    {7, "  sine envelope 0 40", "t.score:7: a tone needs a pitch, or its instrument a cycle"},
    {7, "  cycle 32\n  sine pitch 440", "t.score:8: the pitch of an instrument with a cycle comes from its cycle"},
    {7, "  cycle 31", "t.score:7: expected: cycle SAMPLES (even)"},
    {7, "  loop 4\n  sine pitch 440", "t.score:4: a loop needs a cycle"},
    {7, "  cycle 32\n  loop 2\n  noise envelope 0 40", "t.score:9: noise cannot loop"},
    {6, "  length 10000", "t.score:4: a sample of 165743 bytes, above the player's 65534"},
    {8, "order 01", "t.score:8: pattern 01 is not defined"},
    {11, "pattern 01", "t.score:11: pattern 01 is not in the order list"},
    {11, "  note C-2", "t.score:11: 'note' belongs to an instrument"},
    {10, "00 | C-3 01 ... | --- .. ... | --- .. ... |", "t.score:10: expected: ROW (00-63) | CELL | CELL | CELL | CELL"},
    {10, "64 | --- .. ... | --- .. ... | --- .. ... | --- .. ... |",
     "t.score:10: expected: ROW (00-63) | CELL | CELL | CELL | CELL"},
    {11, "00 | --- .. ... | --- .. ... | --- .. ... | --- .. ... |",
     "t.score:11: rows go down the pattern: expected a row after 00"},
    {10, "00 | C-3 01 A4 | --- .. ... | --- .. ... | --- .. ... |",
     "t.score:10: expected: NOTE INSTRUMENT EFFECT, such as C-2 03 A04 or --- .. ..."},
    {10, "00 | C-3 .. ... | --- .. ... | --- .. ... | --- .. ... |", "t.score:10: a note needs its instrument"},
    {10, "00 | C-3 02 ... | --- .. ... | --- .. ... | --- .. ... |", "t.score:10: instrument 02 is not defined"},
    {10, "00 | D-3 01 ... | --- .. ... | --- .. ... | --- .. ... |",
     "t.score:10: D-3 is above the top note C-3 of instrument 01"},
    {10, "00 | --- .. 037 | --- .. ... | --- .. ... | --- .. ... |",
     "t.score:10: an arpeggio needs a note earlier in its pattern"},
    {10, "00 | B-2 01 003 | --- .. ... | --- .. ... | --- .. ... |",
     "t.score:10: the arpeggio to D-3 is above the top note C-3 of instrument 01"},
    {10, "00 | --- .. ... | --- .. ... | --- .. 530 | --- .. ... |",
     "t.score:10: a tone portamento needs a note to slide to, on its row or on the row its glide began"},
    {11,  // a glide goes on to its note until a plain note ends it
     "01 | B-2 01 304 | --- .. ... | --- .. ... | --- .. ... |\n02 | --- .. 300 | --- .. ... | --- .. ... | --- .. ... |\n"
     "03 | --- .. 510 | --- .. ... | --- .. ... | --- .. ... |\n04 | C-3 01 ... | --- .. ... | --- .. ... | --- .. ... |\n"
     "05 | --- .. 304 | --- .. ... | --- .. ... | --- .. ... |",
     "t.score:15: a tone portamento needs a note to slide to, on its row or on the row its glide began"},
    {10, "00 | C-3 01 B00 | --- .. ... | --- .. ... | --- .. ... |",
     "t.score:10: Bxx is not used: the order list says where the song goes"},
    {10, "00 | C-3 01 E61 | --- .. ... | --- .. ... | --- .. ... |",
     "t.score:10: E6x is not used: the order list repeats patterns"},
    {10, "00 | C-3 01 F03 | --- .. ... | --- .. ... | --- .. ... |",
     "t.score:10: Fxx is not used: the speed and tempo lines set them once"},
    {10, "00 | C-3 01 D70 | --- .. ... | --- .. ... | --- .. ... |",
     "t.score:10: Dxx breaks to a row 00-63, in decimal digits"},
    {10, "00 | C-3 01 C20 | --- .. C10 | --- .. C10 | --- .. ... |",
     "t.score:2: the first row played needs two empty effect columns, for speed and tempo"},
};

// Every case starts from a fresh copy of the good lines, so no edit carries over to the next one
// and the expected message can only come from the case's own text.
TEST(ScoreReader, NamesTheFileAndLineOfWhatIsWrong) {
    for (const BadScore& bad : BadScores) {
        std::vector<std::string> lines = GoodLines;
        if (bad.line <= lines.size())
            lines[bad.line - 1] = bad.text;
        else
            lines.push_back(bad.text);
        try {
            // Reading and composing are run together because a score may pass the one and fail the
            // other; a case passes whichever of them throws the expected message.
            score::Compose(Parse(Join(lines)));
            // Reached only when nothing was thrown. The failure is recorded without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << bad.text;
        } catch (const score::ScoreError& error) {
            // The message is a std::string, so this compares the text and not two pointers.
            EXPECT_EQ(error.what(), bad.message) << "for: " << bad.text;
        }
    }
}

}  // namespace
