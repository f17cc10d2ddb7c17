#include "tools/module/score_reader.h"

#include <algorithm>
#include <fstream>

#include "tools/module/notes.h"
#include "tools/module/recipe_reader.h"
#include "tools/module/row_reader.h"

namespace score {
namespace {

constexpr int MinSpeed = 1, MaxSpeed = 31;    // ticks a row
constexpr int MinTempo = 32, MaxTempo = 255;  // beats a minute, at four rows a beat
constexpr int MaxPatterns = 64;
constexpr uint8_t Arpeggio = 0x0, PatternBreak = 0xD, Extended = 0xE, SetSpeed = 0xF;
constexpr int AnySub = -1;

struct UnusedEffect {
    uint8_t effect;
    int sub;  // the E command, or AnySub
    const char* why;
};

// Effects that would make the song's path or pace differ from the order
// list and the speed and tempo lines.
constexpr UnusedEffect UnusedEffects[] = {
    {0xB, AnySub, "Bxx is not used: the order list says where the song goes"},
    {Extended, 0x6, "E6x is not used: the order list repeats patterns"},
    {Extended, 0xE, "EEx is not used: every row lasts as long as speed and tempo say"},
    {SetSpeed, AnySub, "Fxx is not used: the speed and tempo lines set them once"},
};

std::string Rest(const Line& line, size_t first) {
    std::string text;
    for (size_t i = first; i < line.words.size(); ++i) text += (i > first ? " " : "") + line.words[i];
    return text;
}

std::string TwoDigits(int number) { return std::string{char('0' + number / 10), char('0' + number % 10)}; }

std::string TwoHexDigits(int number) {
    constexpr const char* Digits = "0123456789ABCDEF";
    return std::string{Digits[number >> 4], Digits[number & 0xF]};
}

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
            Words words(line, keyword->usage);
            (this->*keyword->read)(words, line);
            return words.End();
        }
        if (IsRowLine(line)) line.Fail("a row belongs to a pattern");
        if (IsRecipeLine(line)) line.Fail("'" + line.words[0] + "' belongs to an instrument");
        line.Fail("unknown word '" + line.words[0] + "'");
    }

    Score Finish() {
        const auto fail = [&](int line, const std::string& what) { throw ScoreError(score_.file, line, what); };
        if (score_.title.empty()) fail(lastLine_, "the score needs a title");
        if (score_.speed == 0) fail(lastLine_, "the score needs a speed");
        if (score_.tempo == 0) fail(lastLine_, "the score needs a tempo");
        if (score_.instruments.empty()) fail(lastLine_, "the score needs an instrument");
        if (score_.order.empty()) fail(lastLine_, "the score needs an order list");
        for (Recipe& recipe : score_.instruments) FinishRecipe(recipe, score_.file);
        for (size_t position = 0; position < score_.order.size(); ++position)
            if (score_.order[position] >= score_.patterns.size())
                fail(orderLines_[position], "pattern " + TwoDigits(score_.order[position]) + " is not defined");
        for (size_t pattern = 0; pattern < score_.patterns.size(); ++pattern) {
            if (std::ranges::find(score_.order, pattern) == score_.order.end())
                fail(score_.patterns[pattern].line, "pattern " + TwoDigits(int(pattern)) + " is not in the order list");
            CheckCells(score_.patterns[pattern], rowSources_[pattern]);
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


    void Title(Words& words, const Line& line) {
        score_.title = Rest(line, 1);
        if (score_.title.empty() || score_.title.size() > mod::TitleBytes) words.Fail();
        while (!words.Done()) words.Next();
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
        recipe.name = Rest(line, 2);
        recipe.line = line.number;
        if (recipe.name.empty() || recipe.name.size() > mod::InstrumentNameBytes) words.Fail();
        while (!words.Done()) words.Next();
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
        score_.patterns.push_back({});
        score_.patterns.back().line = line.number;
        rowSources_.emplace_back();
        block_ = InPattern;
    }

    void Order(Words& words, const Line& line) {
        while (!words.Done()) {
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
        if (!sources.empty() && row.number <= sources.back().row)
            line.Fail("rows go down the pattern: expected a row after " + TwoDigits(sources.back().row));
        sources.push_back({row.number, line.number});
        score_.patterns.back().rows[row.number] = row.row;
    }

    void CheckCells(const score::Pattern& pattern, const std::vector<RowSource>& sources) {
        std::array<const Cell*, mod::Channels> sounding{};  // each channel's last note in the pattern
        for (const RowSource& source : sources) {
            const auto fail = [&](const std::string& what) { throw ScoreError(score_.file, source.line, what); };
            for (int channel = 0; channel < mod::Channels; ++channel) {
                const Cell& cell = pattern.rows[source.row][channel];
                if (cell.instrument > int(score_.instruments.size()))
                    fail("instrument " + TwoHexDigits(cell.instrument) + " is not defined");
                if (cell.note != NoNote) {
                    if (cell.instrument == 0) fail("a note needs its instrument");
                    sounding[channel] = &cell;
                }
                for (const UnusedEffect& unused : UnusedEffects)
                    if (cell.effect == unused.effect && (unused.sub == AnySub || cell.parameter >> 4 == unused.sub))
                        fail(unused.why);
                if (cell.effect == PatternBreak && (cell.parameter >> 4 > 9 || (cell.parameter & 0xF) > 9 ||
                                                    (cell.parameter >> 4) * 10 + (cell.parameter & 0xF) >= mod::Rows))
                    fail("Dxx breaks to a row 00-63, in decimal digits");
                const bool arpeggio = cell.effect == Arpeggio && cell.parameter != 0;
                if (arpeggio && !sounding[channel]) fail("an arpeggio needs a note earlier in its pattern");
                if (cell.note == NoNote && !arpeggio) continue;
                const Cell& note = *sounding[channel];
                const Recipe& recipe = score_.instruments[note.instrument - 1];
                const int reached = note.note + (arpeggio ? std::max(cell.parameter >> 4, cell.parameter & 0xF) : 0);
                if (reached > recipe.top)
                    fail((arpeggio ? "the arpeggio to " : "") + NoteName(reached) + " is above the top note " +
                         NoteName(recipe.top) + " of instrument " + TwoHexDigits(recipe.number));
            }
        }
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
