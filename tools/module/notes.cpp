/*
 * Converts between note names and indices that count semitones up from C-1. The two functions are
 * inverses: A#2 is 1 * 12 + 10 = 22, and 22 gives A#2 again.
 */
#include "tools/module/notes.h"

#include <array>

#include "player/mod_format.h"

namespace score {
namespace {

constexpr std::array<std::string_view, mod::NotesPerOctave> Names = {
    "C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
constexpr char FirstOctave = '1';

}  // namespace

std::optional<int> NoteIndex(std::string_view name) {
    if (name.size() != 3) return std::nullopt;
    const int octave = name[2] - FirstOctave;
    if (octave < 0 || octave >= mod::Octaves) return std::nullopt;
    for (size_t semitone = 0; semitone < Names.size(); ++semitone)
        if (name.substr(0, 2) == Names[semitone]) return octave * mod::NotesPerOctave + int(semitone);
    return std::nullopt;
}

// The index must not be negative, so callers keep NoNote out.
std::string NoteName(int index) {
    return std::string(Names[index % mod::NotesPerOctave]) + char(FirstOctave + index / mod::NotesPerOctave);
}

}  // namespace score
