/*
 * Turns a score into a module and works out how long it plays. Compose puts each synthesised
 * recipe in the slot its number names and translates the patterns cell by cell; the playing time
 * comes from the score alone, by walking its order. Recipe numbers must start from 1 and order
 * entries must name existing patterns, since both serve directly as indices.
 */
#include "tools/module/composer.h"

#include "tools/module/effects.h"
#include "tools/module/score_error.h"
#include "tools/module/synthesiser.h"

namespace score {
namespace {

constexpr double SecondsPerTickAtTempoOne = 2.5;  // a tick lasts 2.5 / tempo seconds

mod::Instrument InstrumentOf(const Recipe& recipe, const std::string& file) {
    Sample sample = Synthesise(recipe);
    if (sample.data.size() > MaxSampleBytes)
        throw ScoreError(file, recipe.line,
                         "a sample of " + std::to_string(sample.data.size()) + " bytes, above the player's " +
                             std::to_string(MaxSampleBytes));
    return {recipe.name, std::move(sample.data), 0, recipe.volume, sample.loopStart, sample.loopLength};
}

mod::Cell CellOf(const Cell& cell) {
    // NoNote is -1 and must not reach the table; a period of 0 stands for no note.
    return {cell.note == NoNote ? uint16_t(0) : mod::Periods[cell.note], uint8_t(cell.instrument), cell.effect,
            cell.parameter};
}

// The row a Dxx on `row` breaks to, or -1.
int BreakTarget(const Row& row) {
    // With several breaks on one row, the leftmost channel's counts.
    for (const Cell& cell : row)
        if (cell.effect == PatternBreak) return BreakRow(cell.parameter);
    return -1;
}

}  // namespace

mod::Module Compose(const Score& score) {
    mod::Module module;
    module.title = score.title;
    for (const Recipe& recipe : score.instruments) module.instruments[recipe.number - 1] = InstrumentOf(recipe, score.file);
    module.order = score.order;
    for (const Pattern& pattern : score.patterns) {
        mod::Pattern& out = module.patterns.emplace_back();
        for (int row = 0; row < mod::Rows; ++row)
            for (int channel = 0; channel < mod::Channels; ++channel)
                out[row][channel] = CellOf(pattern.rows[row][channel]);
    }
    return module;
}

int PlayedRows(const Score& score) {
    // `start` carries a break's target into the next position. If the first of two patterns breaks
    // on row 15 to row 32, the count is 16 + 32 = 48.
    int rows = 0, start = 0;
    for (uint8_t number : score.order) {
        const Pattern& pattern = score.patterns[number];
        int row = start;
        start = 0;
        for (; row < mod::Rows; ++row) {
            ++rows;
            if (const int target = BreakTarget(pattern.rows[row]); target >= 0) {
                start = target;
                break;
            }
        }
    }
    return rows;
}

double PlayingSeconds(const Score& score) {
    // 64 rows at speed 6 and tempo 125 last 64 * 6 * 2.5 / 125 = 7.68 seconds.
    return PlayedRows(score) * score.speed * SecondsPerTickAtTempoOne / score.tempo;
}

}  // namespace score
