// The lines of an instrument: its properties and its layers.
#pragma once

#include "tools/module/score.h"
#include "tools/module/score_line.h"

namespace score {

// Whether the line's first word is a property or a wave.
bool IsRecipeLine(const Line& line);

void ReadRecipeLine(const Line& line, Recipe& recipe);

// Fails for what the recipe's lines leave out or contradict, blaming their
// lines; fills in the top note when not given.
void FinishRecipe(Recipe& recipe, const std::string& file);

}  // namespace score
