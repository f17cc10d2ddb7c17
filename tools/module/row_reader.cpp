/*
 * Reads a pattern row in two stages: the text is cut at its bars, then each piece is split into
 * words and read as a small line of its own. The pieces keep the row's file and line number, so a
 * fault in a cell is reported at the row's place in the score.
 */
#include "tools/module/row_reader.h"

#include <cctype>
#include <sstream>

namespace score {
namespace {

constexpr const char* RowUsage = "ROW (00-63) | CELL | CELL | CELL | CELL";
constexpr const char* CellUsage = "NOTE INSTRUMENT EFFECT, such as C-2 03 A04 or --- .. ...";
constexpr const char* NoNoteText = "---";
constexpr const char* NoInstrumentText = "..";
constexpr const char* NoEffectText = "...";
constexpr size_t EffectDigits = 3;
constexpr int MaxEffect = 0xFFF;

// Text that ends in a bar yields no empty part after it, but blanks after that bar do form one.
std::vector<std::string> SplitAtBars(const std::string& text) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, '|');) parts.push_back(part);
    return parts;
}

Cell ReadCell(const Line& row, const std::string& text) {
    const Line line = SplitLine(row.file, row.number, text);
    Words words(line, CellUsage, 0);
    Cell cell;
    if (!words.Take(NoNoteText)) cell.note = words.Note();
    if (!words.Take(NoInstrumentText)) cell.instrument = words.Hex(1, mod::InstrumentCount);
    if (!words.Take(NoEffectText)) {
        // Exactly three digits hold the effect and then its parameter: A04 gives effect 0xA and
        // parameter 0x04.
        const int effect = words.Hex(0, MaxEffect, EffectDigits);
        cell.effect = uint8_t(effect >> 8);
        cell.parameter = uint8_t(effect);
    }
    words.End();
    return cell;
}

}  // namespace

// The line must have a word. The cast is needed because isdigit is undefined for negative char
// values.
bool IsRowLine(const Line& line) { return std::isdigit(static_cast<unsigned char>(line.words[0][0])); }

NumberedRow ReadRow(const Line& line) {
    std::vector<std::string> parts = SplitAtBars(line.text);
    // Only a blank extra part is dropped; one with words in it stays and fails the count below.
    if (parts.size() == mod::Channels + 2 && SplitLine(line.file, line.number, parts.back()).words.empty())
        parts.pop_back();  // a closing bar
    if (parts.size() != mod::Channels + 1) line.Fail(std::string("expected: ") + RowUsage);
    const Line number = SplitLine(line.file, line.number, parts[0]);
    Words words(number, RowUsage, 0);
    NumberedRow row;
    row.number = words.Integer(0, mod::Rows - 1);
    words.End();
    for (int channel = 0; channel < mod::Channels; ++channel)
        row.row[channel] = ReadCell(line, parts[channel + 1]);
    return row;
}

}  // namespace score
