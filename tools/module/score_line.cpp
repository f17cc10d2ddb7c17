/*
 * Splits a line of the score into words and reads typed values from them. Words steps forward
 * through the line with next_. Take and TakeNumber leave the position alone when the next word is
 * not what they look for, which is how optional parts are read; the other readers consume a word
 * and fail the line if it does not fit.
 */
#include "tools/module/score_line.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <sstream>

#include "tools/module/notes.h"

namespace score {

namespace {

// A comment starts with '#' at the start of a line or after a blank; the
// '#' of a note such as G#2 follows its letter.
size_t CommentStart(const std::string& text) {
    for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + 1))
        if (at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1]))) return at;
    return std::string::npos;
}

}  // namespace

// The stored text has lost its comment too, so code that splits it again, as ReadRow does at bars,
// never sees one.
Line SplitLine(const std::string& file, int number, const std::string& text) {
    Line line{file, number, text.substr(0, CommentStart(text)), {}};
    std::istringstream words(line.text);
    for (std::string word; words >> word;) line.words.push_back(word);
    return line;
}

// Holds for 0 to 99.
std::string TwoDigits(int number) { return std::string{char('0' + number / 10), char('0' + number % 10)}; }

// Holds for 0 to 255.
std::string TwoHexDigits(int number) {
    constexpr const char* Digits = "0123456789ABCDEF";
    return std::string{Digits[number >> 4], Digits[number & 0xF]};
}

bool Words::Take(const std::string& word) {
    if (Done() || line_.words[next_] != word) return false;
    ++next_;
    return true;
}

std::string Words::Next() {
    if (Done()) Fail();
    return line_.words[next_++];
}

namespace {

// The whole word as a number, or nothing.
template <typename T, typename... Base>
std::optional<T> Parsed(const std::string& word, Base... base) {
    T value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base...);
    // Comparing `end` turns down words that only begin with a number, such as "12x"; a value too
    // large for T sets `error`.
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

}  // namespace

double Words::Number(double min, double max) { return InRange(Parsed<double>(Next()), min, max); }

std::optional<double> Words::TakeNumber(double min, double max) {
    // Looks at the word without consuming it. A number outside the range still goes on to Number
    // and its range check.
    if (Done() || !Parsed<double>(line_.words[next_])) return std::nullopt;
    return Number(min, max);
}

int Words::Integer(int min, int max) { return InRange(Parsed<int>(Next()), min, max); }

int Words::Hex(int min, int max, size_t digits) {
    const std::string word = Next();
    // A fixed length keeps a short effect from being misread: "A04" typed as "A4" would otherwise
    // become effect 0 with parameter A4.
    if (digits > 0 && word.size() != digits) Fail();
    return InRange(Parsed<int>(word, 16), min, max);
}

int Words::Note() {
    const std::string word = Next();
    const auto note = NoteIndex(word);
    if (!note) line_.Fail("expected a note from C-1 to B-3, such as C-2 or F#3, not '" + word + "'");
    return *note;
}

// Joins the remaining words with single spaces, so longer gaps shrink; with no words left the
// result is empty.
std::string Words::Rest() {
    std::string text;
    while (!Done()) {
        if (!text.empty()) text += ' ';
        text += Next();
    }
    return text;
}

// Call it after the last expected value, so that extra words are an error and not ignored.
void Words::End() const {
    if (!Done()) Fail();
}

void Words::Fail() const { line_.Fail("expected: " + usage_); }

}  // namespace score
