/*
 * Turns two line-based text files into the letter drawings and the ordered list of layers that
 * make up a scene. Both parsers pull lines through one reader, which skips blanks and comments and
 * keeps the position for error messages. The letters are parsed first, because each text layer is
 * checked against them. The first bad line throws, so a caller gets a complete result or none.
 */
#include "tools/picture/picture_sources.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace picture {
namespace {

struct LineReader {
    explicit LineReader(const std::filesystem::path& path) : path(path), in(path) {
        if (!in) throw std::runtime_error(path.string() + ": cannot be read");
    }
    // The next line that is not empty and no comment.
    bool Next(std::string& line) {
        while (std::getline(in, line)) {
            // Skipped lines count too, so the number in an error matches the file. At the end of
            // the file it stays on the last line, which is where a drawing cut short is reported.
            ++number;
            if (!line.empty() && line[0] != '#') return true;
        }
        return false;
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": " + what);
    }
    std::filesystem::path path;
    std::ifstream in;
    int number = 0;
};

std::map<char, Letter> ReadLetters(const std::filesystem::path& path) {
    LineReader reader(path);
    std::map<char, Letter> letters;
    std::string line;
    while (reader.Next(line)) {
        if (line.size() != 1 || line[0] < 'A' || line[0] > 'Z') reader.Fail("expected a capital letter");
        // A letter drawn twice keeps the later drawing, as all its rows are overwritten.
        Letter& letter = letters[line[0]];
        for (auto& row : letter) {
            if (!reader.Next(line) || line.size() != LetterWidth ||
                line.find_first_not_of(".X") != std::string::npos)
                reader.Fail("expected a row of 7 '.' or 'X'");
            for (int x = 0; x < LetterWidth; ++x) row[x] = line[x] == 'X';
        }
    }
    return letters;
}

std::vector<Layer> ReadScene(const std::filesystem::path& path, const std::map<char, Letter>& letters) {
    LineReader reader(path);
    std::vector<Layer> scene;
    std::string line;
    while (reader.Next(line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        // Zeroes the ball or text that this kind leaves unused.
        Layer layer{};
        if (kind == "ball") {
            layer.kind = Layer::BallLayer;
            if (!(fields >> layer.ball.x >> layer.ball.y >> layer.ball.radius) || layer.ball.radius <= 0)
                reader.Fail("expected: ball X Y RADIUS");
        } else if (kind == "text") {
            layer.kind = Layer::TextLayer;
            // Extraction stops at white space, so the letters are a single word. X and Y may be
            // negative; the cell size may not.
            if (!(fields >> layer.text.x >> layer.text.y >> layer.text.cell >> layer.text.letters) ||
                layer.text.cell <= 0)
                reader.Fail("expected: text X Y CELL LETTERS");
            for (char c : layer.text.letters)
                if (!letters.contains(c)) reader.Fail(std::string("no drawing of the letter ") + c);
        } else {
            reader.Fail("expected 'ball' or 'text'");
        }
        scene.push_back(layer);
    }
    return scene;
}

}  // namespace

Sources ReadSources(const std::filesystem::path& folder) {
    return ReadSources(folder / "letters.txt", folder / "scene.txt");
}

Sources ReadSources(const std::filesystem::path& letters, const std::filesystem::path& scene) {
    Sources sources;
    sources.letters = ReadLetters(letters);
    // Needs the letters filled in by the line before.
    sources.scene = ReadScene(scene, sources.letters);
    return sources;
}

}  // namespace picture
