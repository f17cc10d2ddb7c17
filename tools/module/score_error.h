// What is wrong with a score, and where: "file:line: what".
#pragma once

#include <stdexcept>
#include <string>

namespace score {

struct ScoreError : std::runtime_error {
    ScoreError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}
};

}  // namespace score
