/*
 * Reads a score's text line by line into a Score and stops at the first fault. ParseScore numbers
 * the lines and feeds them to one Reader, which remembers the block it is in, since a row or a
 * recipe line counts only inside a pattern or an instrument. Each keyword has a handler that
 * checks its own words; what depends on several lines waits for Finish. The Reader keeps line
 * numbers beside the data so that these late errors still point into the text.
 */
#include "tools/module/score_reader.h"

#include <algorithm>
#include <fstream>

#include "tools/module/effects.h"
#include "tools/module/pattern_rules.h"
#include "tools/module/recipe_reader.h"
#include "tools/module/row_reader.h"

namespace score {
namespace {

// The two ranges must not overlap: SetSpeedAndTempo writes both values with the one SetSpeed
// effect, and a module player tells them apart by size.
constexpr int MinSpeed = 1, MaxSpeed = 31;    // ticks a row
constexpr int MinTempo = 32, MaxTempo = 255;  // beats a minute, at four rows a beat
constexpr int MaxPatterns = 64;

// Leads from a row of a pattern back to its text line, for faults found only in Finish.
struct RowSource {
    int row;
    int line;
};

class Reader {
public:
    explicit Reader(const std::string& file) { score_.file = file; }

    void Read(const Line& line) {
        if (line.words.empty()) return;
        lastLine_ = line.number;
        // Rows and recipe lines are taken here only inside their own block. Elsewhere they fall
        // through the keywords to the messages below, which name the block they need.
        if (block_ == InPattern && IsRowLine(line)) return AddRow(line);
        if (block_ == InInstrument && IsRecipeLine(line)) return ReadRecipeLine(line, score_.instruments.back());
        static constexpr Keyword Keywords[] = {
            {"title", "title TEXT (at most 20 characters)", &Reader::Title},
            {"speed", "speed TICKS (1-31)", &Reader::Speed},
            {"tempo", "tempo BPM (32-255)", &Reader::Tempo},
            {"instrument", "instrument NUMBER NAME (01-1F, 22 characters at most)", &Reader::Instrument},
            {"pattern", "pattern NUMBER (00-63)", &Reader::Pattern},
            {"order", "order PATTERN...", &Reader::Order},
        };
        const auto keyword = std::ranges::find_if(Keywords, [&](const Keyword& k) { return line.words[0] == k.word; });
        if (keyword != std::end(Keywords)) {
            // Words starts behind the keyword, so the handler sees only the arguments; End then
            // refuses what it left over.
            Words words(line, keyword->usage);
            (this->*keyword->read)(words, line);
            return words.End();
        }
        if (IsRowLine(line)) line.Fail("a row belongs to a pattern");
        if (IsRecipeLine(line)) line.Fail("'" + line.words[0] + "' belongs to an instrument");
        line.Fail("unknown word '" + line.words[0] + "'");
    }

    // Call it once, after the last line: SetSpeedAndTempo changes score_, and a second call would
    // look for two more empty columns.
    Score Finish() {
        const auto fail = [&](int line, const std::string& what) { throw ScoreError(score_.file, line, what); };
        // A missing item has no line of its own, so the last line with words is named. Zero can
        // mean "not set" because the ranges of speed and tempo start above it.
        if (score_.title.empty()) fail(lastLine_, "the score needs a title");
        if (score_.speed == 0) fail(lastLine_, "the score needs a speed");
        if (score_.tempo == 0) fail(lastLine_, "the score needs a tempo");
        if (score_.instruments.empty()) fail(lastLine_, "the score needs an instrument");
        if (score_.order.empty()) fail(lastLine_, "the score needs an order list");
        for (Recipe& recipe : score_.instruments) FinishRecipe(recipe, score_.file);
        // This waits until the end because an order list may name patterns that follow it.
        // Patterns have no gaps, so with three of them 02 is defined and 03 is not.
        // SetSpeedAndTempo relies on this check when it indexes by order[0].
        for (size_t position = 0; position < score_.order.size(); ++position)
            if (score_.order[position] >= score_.patterns.size())
                fail(orderLines_[position], "pattern " + TwoDigits(score_.order[position]) + " is not defined");
        for (size_t pattern = 0; pattern < score_.patterns.size(); ++pattern) {
            if (std::ranges::find(score_.order, pattern) == score_.order.end())
                fail(score_.patterns[pattern].line, "pattern " + TwoDigits(int(pattern)) + " is not in the order list");
            if (const auto fault = FirstFault(score_.patterns[pattern], score_.instruments)) {
                const auto source = std::ranges::find(rowSources_[pattern], fault->row, &RowSource::row);
                fail(source->line, fault->what);
            }
        }
        SetSpeedAndTempo();
        return score_;
    }

private:
    enum Block { Outside, InInstrument, InPattern };

    struct Keyword {
        const char* word;
        const char* usage;
        void (Reader::*read)(Words&, const Line&);
    };


    void Title(Words& words, const Line&) {
        score_.title = words.Rest();
        if (score_.title.empty() || score_.title.size() > mod::TitleBytes) words.Fail();
        block_ = Outside;
    }

    void Speed(Words& words, const Line& line) {
        score_.speed = words.Integer(MinSpeed, MaxSpeed);
        score_.speedLine = line.number;
        block_ = Outside;
    }

    void Tempo(Words& words, const Line&) {
        score_.tempo = words.Integer(MinTempo, MaxTempo);
        block_ = Outside;
    }

    void Instrument(Words& words, const Line& line) {
        Recipe recipe;
        recipe.number = words.Hex(1, mod::InstrumentCount);
        recipe.name = words.Rest();
        recipe.line = line.number;
        if (recipe.name.empty() || recipe.name.size() > mod::InstrumentNameBytes) words.Fail();
        // With two instruments read the next must be 03, so a repeated number fails as well as a
        // skipped one.
        const int expected = int(score_.instruments.size()) + 1;
        if (recipe.number != expected)
            line.Fail("instruments are numbered from 01 without gaps: expected " + TwoHexDigits(expected));
        score_.instruments.push_back(recipe);
        block_ = InInstrument;
    }

    void Pattern(Words& words, const Line& line) {
        const int number = words.Integer(0, MaxPatterns - 1);
        const int expected = int(score_.patterns.size());
        if (number != expected)
            line.Fail("patterns are numbered from 00 without gaps: expected " + TwoDigits(expected));
        // A pattern and its list of row sources are added together, so one index serves both.
        score_.patterns.push_back({});
        score_.patterns.back().line = line.number;
        rowSources_.emplace_back();
        block_ = InPattern;
    }

    void Order(Words& words, const Line& line) {
        while (!words.Done()) {
            // A second order line continues the list, so the limit counts the positions of all
            // order lines together.
            if (score_.order.size() == mod::OrderCount) line.Fail("the order list holds at most 128 positions");
            score_.order.push_back(uint8_t(words.Integer(0, MaxPatterns - 1)));
            orderLines_.push_back(line.number);
        }
        if (orderLines_.empty()) words.Fail();
        block_ = Outside;
    }

    void AddRow(const Line& line) {
        const NumberedRow row = ReadRow(line);
        std::vector<RowSource>& sources = rowSources_.back();
        // Only a higher number passes, so a repeated row fails too. After row 08 the next may be
        // 12; the rows between keep their initial cells.
        if (!sources.empty() && row.number <= sources.back().row)
            line.Fail("rows go down the pattern: expected a row after " + TwoDigits(sources.back().row));
        sources.push_back({row.number, line.number});
        score_.patterns.back().rows[row.number] = row.row;
    }

    // Into the first row played, once: the song keeps them throughout.
    void SetSpeedAndTempo() {
        Row& first = score_.patterns[score_.order[0]].rows[0];
        std::vector<Cell*> free;
        for (Cell& cell : first)
            if (cell.effect == 0 && cell.parameter == 0) free.push_back(&cell);
        if (free.size() < 2)
            throw ScoreError(score_.file, score_.speedLine,
                             "the first row played needs two empty effect columns, for speed and tempo");
        // At speed 6 and tempo 125 the first empty cell gets 6 and the second 125; further empty
        // cells stay as they are.
        free[0]->effect = free[1]->effect = SetSpeed;
        free[0]->parameter = uint8_t(score_.speed);
        free[1]->parameter = uint8_t(score_.tempo);
    }

    Score score_;
    Block block_ = Outside;
    std::vector<std::vector<RowSource>> rowSources_;
    std::vector<int> orderLines_;
    int lastLine_ = 0;
};

}  // namespace

Score ParseScore(std::istream& text, const std::string& file) {
    Reader reader(file);
    int number = 0;
    for (std::string line; std::getline(text, line);) reader.Read(SplitLine(file, ++number, line));
    return reader.Finish();
}

Score ReadScore(const std::filesystem::path& path) {
    std::ifstream text(path);
    if (!text) throw ScoreError(path.string(), 0, "cannot be read");
    return ParseScore(text, path.string());
}

}  // namespace score
