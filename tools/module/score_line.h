// One line of a score split into words, and the place to blame for it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/module/score_error.h"

namespace score {

struct Line {
    std::string file;
    int number = 0;
    std::string text;  // without its comment
    std::vector<std::string> words;

    [[noreturn]] void Fail(const std::string& what) const { throw ScoreError(file, number, what); }
};

// The line without its comment (from a '#' that starts a word), split at blanks.
Line SplitLine(const std::string& file, int number, const std::string& text);

// Numbers as a score writes them: patterns and rows in decimal,
// instruments in hex, two digits.
std::string TwoDigits(int number);
std::string TwoHexDigits(int number);

// Takes a line's words in turn; what is missing or malformed fails with
// "expected: USAGE".
class Words {
public:
    Words(const Line& line, const std::string& usage, size_t first = 1)
        : line_(line), usage_(usage), next_(first) {}

    bool Done() const { return next_ >= line_.words.size(); }
    bool Take(const std::string& word);  // the next word, when it is `word`
    std::string Next();
    double Number(double min, double max);
    // The next word when it is a number.
    std::optional<double> TakeNumber(double min, double max);
    int Integer(int min, int max);
    int Hex(int min, int max, size_t digits = 0);  // digits: 0 for any number of them
    int Note();
    // The words left, joined by one blank.
    std::string Rest();
    // Nothing may follow.
    void End() const;
    [[noreturn]] void Fail() const;

private:
    template <typename T>
    T InRange(std::optional<T> value, T min, T max) const {
        if (!value || *value < min || *value > max) Fail();
        return *value;
    }

    const Line& line_;
    std::string usage_;
    size_t next_;
};

}  // namespace score
