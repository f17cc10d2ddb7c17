// The module a score describes: synthesised samples, its patterns, its order.
#pragma once

#include "tools/module/mod_writer.h"
#include "tools/module/score.h"

namespace score {

// A sample must fit one 64 KB segment of the DOS player.
constexpr size_t MaxSampleBytes = 0xFFFE;

// Throws ScoreError, at the instrument's line, for a sample too long.
mod::Module Compose(const Score& score);

// Rows played from the first position to the end of the last, following
// pattern breaks; then the song starts again.
int PlayedRows(const Score& score);

double PlayingSeconds(const Score& score);

}  // namespace score
