// What the cells of a pattern may not say.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/module/score.h"

namespace score {

struct Fault {
    int row;
    std::string what;
};

// The first cell, row by row, that plays an undefined instrument, a note
// without its instrument, a note or arpeggio above the instrument's top
// note, an arpeggio without a note before it, a tone portamento with no
// note to slide to, a bad Dxx, or an effect the
// score leaves to its order list and its speed and tempo lines.
std::optional<Fault> FirstFault(const Pattern& pattern, const std::vector<Recipe>& instruments);

}  // namespace score
