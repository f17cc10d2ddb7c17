// Reads a score's text (see the README's section on the score).
#pragma once

#include <filesystem>
#include <istream>
#include <string>

#include "tools/module/score.h"

namespace score {

// Throws ScoreError naming the file and line of the first thing wrong.
Score ParseScore(std::istream& text, const std::string& file);
Score ReadScore(const std::filesystem::path& path);

}  // namespace score
