// The readable sources of the intro's picture (assets/picture/).
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace picture {

constexpr int LetterWidth = 7;   // cells
constexpr int LetterHeight = 9;  // cells
constexpr int LetterGap = 1;     // cells between two letters

// One letter drawing: true where the cell is lettering.
using Letter = std::array<std::array<bool, LetterWidth>, LetterHeight>;

struct Ball {
    int x, y, radius;
};

struct Text {
    int x, y, cell;
    std::string letters;
};

// What the scene draws, in its order: a ball or a text.
struct Layer {
    enum Kind { BallLayer, TextLayer } kind;
    Ball ball;
    Text text;
};

struct Sources {
    std::map<char, Letter> letters;
    std::vector<Layer> scene;
};

// Reads letters.txt and scene.txt from `folder`; throws std::runtime_error
// naming the file and line of anything it cannot read.
Sources ReadSources(const std::filesystem::path& folder);
// The same from two files: the letters and a scene that uses them.
Sources ReadSources(const std::filesystem::path& letters, const std::filesystem::path& scene);

}  // namespace picture
