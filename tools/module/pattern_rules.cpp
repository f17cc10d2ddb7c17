/*
 * Checks a pattern's cells in playing order and reports the first fault. FirstFault remembers the
 * latest cell with a note in each channel and hands it to CellFault, whose later checks rely on
 * the earlier ones having passed. The memory starts empty for each pattern, so no pattern can lean
 * on a note from the one played before it.
 */
#include "tools/module/pattern_rules.h"

#include <algorithm>
#include <array>

#include "tools/module/effects.h"
#include "tools/module/notes.h"
#include "tools/module/score_line.h"

namespace score {
namespace {

constexpr int AnyCommand = -1;

struct UnusedEffect {
    uint8_t effect;
    int command;  // of Extended, or AnyCommand
    const char* why;
};

constexpr UnusedEffect UnusedEffects[] = {
    {PositionJump, AnyCommand, "Bxx is not used: the order list says where the song goes"},
    {Extended, PatternLoop, "E6x is not used: the order list repeats patterns"},
    {Extended, PatternDelay, "EEx is not used: every row lasts as long as speed and tempo say"},
    {SetSpeed, AnyCommand, "Fxx is not used: the speed and tempo lines set them once"},
};

bool Glides(const Cell& cell) { return cell.effect == TonePorta || cell.effect == TonePortaVolumeSlide; }

// What is wrong with one cell; `sounding` is the channel's last note in
// the pattern, this cell's own when it has one. A tone portamento slides to
// that note if it came with one.
std::optional<std::string> CellFault(const Cell& cell, const Cell* sounding, const std::vector<Recipe>& instruments) {
    // Instruments are numbered from 1 without gaps, so their count is also the highest number.
    if (cell.instrument > int(instruments.size()))
        return "instrument " + TwoHexDigits(cell.instrument) + " is not defined";
    if (cell.note != NoNote && cell.instrument == 0) return "a note needs its instrument";
    for (const UnusedEffect& unused : UnusedEffects)
        if (cell.effect == unused.effect &&
            (unused.command == AnyCommand || HighNibble(cell.parameter) == unused.command))
            return unused.why;
    // The digits are tested first because BreakRow would turn 3F into 3 * 10 + 15 = 45. D64 is
    // decimal but names row 64, one too far.
    if (cell.effect == PatternBreak && (!IsDecimal(cell.parameter) || BreakRow(cell.parameter) >= mod::Rows))
        return "Dxx breaks to a row 00-63, in decimal digits";
    // A plain note does not count as a target. A note with 3xx does, and rows below it without a
    // note may continue the glide.
    if (Glides(cell) && !(sounding && Glides(*sounding)))
        return "a tone portamento needs a note to slide to, on its row or on the row its glide began";
    const bool arpeggio = cell.effect == Arpeggio && cell.parameter != 0;
    if (arpeggio && !sounding) return "an arpeggio needs a note earlier in its pattern";
    // Without a note or arpeggio the cell reaches no new pitch to compare with the top note.
    if (cell.note == NoNote && !arpeggio) return std::nullopt;
    // `sounding` is set by now, and its instrument is valid: it passed the checks above in this
    // call or in an earlier one, as FirstFault stops at the first fault.
    const Recipe& recipe = instruments[sounding->instrument - 1];
    // C-2 is 12, so arpeggio 047 on it reaches 12 + 7 = 19, which is G-2.
    const int reached =
        sounding->note + (arpeggio ? std::max(HighNibble(cell.parameter), LowNibble(cell.parameter)) : 0);
    if (reached > recipe.top)
        return (arpeggio ? "the arpeggio to " : "") + NoteName(reached) + " is above the top note " +
               NoteName(recipe.top) + " of instrument " + TwoHexDigits(recipe.number);
    return std::nullopt;
}

}  // namespace

std::optional<Fault> FirstFault(const Pattern& pattern, const std::vector<Recipe>& instruments) {
    std::array<const Cell*, mod::Channels> sounding{};
    for (int row = 0; row < mod::Rows; ++row)
        for (int channel = 0; channel < mod::Channels; ++channel) {
            const Cell& cell = pattern.rows[row][channel];
            // Set before the check, so that a cell with a note is judged by its own note.
            if (cell.note != NoNote) sounding[channel] = &cell;
            if (auto what = CellFault(cell, sounding[channel], instruments)) return Fault{row, *what};
        }
    return std::nullopt;
}

}  // namespace score
