/*
 * Puts into words why a module can't be played. MusicProblem turns the loader's answer into a
 * phrase, from the memory figures or from the table of refusals, and fills in the file's own tag
 * where the phrase has a place for it. MusicRefusalLine then wraps such a phrase, or one from
 * elsewhere, into the finished line.
 */
#include "machines/pc/music_refusal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "intro/module_player.h"
#include "player/mod_format.h"

namespace pc {
namespace {
using player::Refusal;

constexpr uint32_t Kilobyte = 1024;
constexpr char TagMark[] = "@TAG@";  // the file's four-channel tag, as it is written

// The count must match the entries: with fewer, the rest would hold null text, and more don't
// compile.
constexpr std::array<std::pair<Refusal, const char*>, 8> RefusalTexts = {{
    {Refusal::UnknownLayout, "not a four-channel MOD (no tag of one, and not a 15-instrument module)"},
    {Refusal::NoSong, "not a four-channel MOD (a song of no positions, or a position with no pattern)"},
    {Refusal::Truncated, "shorter than its header says (its patterns and samples are not all there)"},
    {Refusal::TooLarge, "larger than our engine's memory of 1 MB"},
    {Refusal::ModsGrave, "not a four-channel MOD (an 8-channel layout under an @TAG@ tag)"},
    {Refusal::NoiseRunner, "not a four-channel MOD (NoiseRunner's layout under an @TAG@ tag)"},
    {Refusal::AdpcmSamples, "not a four-channel MOD (ModPlug's packed ADPCM samples)"},
    {Refusal::UnicTracker, "not a four-channel MOD (UNIC Tracker's three-byte cells under an @TAG@ tag)"},
}};

// The tag as the file writes it, where it is text.
std::string Tag(const std::vector<uint8_t>& file) {
    // The file may end before the tag does, so its size is checked before the bytes are touched.
    if (file.size() < mod::SignatureAt + mod::SignatureBytes) return "unknown";
    const auto tag = file.begin() + mod::SignatureAt;
    if (!std::all_of(tag, tag + mod::SignatureBytes, [](uint8_t c) { return std::isprint(c) != 0; }))
        return "unprintable";
    return {tag, tag + mod::SignatureBytes};
}
}  // namespace

std::string MusicRefusalLine(const std::string& moduleName, const std::string& problem) {
    return moduleName + ": " + problem + "; the intro runs without music";
}

std::string MusicProblem(const ModuleLoad& load, const std::vector<uint8_t>& file) {
    // The need is rounded up and the limit down, so a shortfall of one byte still shows: 2049
    // needed of 2048 reads as 3 KB against 2 KB.
    if (load.status == PlayerOutOfMemory)
        return "needs " + std::to_string((load.memoryBytes + Kilobyte - 1) / Kilobyte) +
               " KB of memory for its patterns and samples, and DOS leaves the intro " +
               std::to_string(load.memoryLimit / Kilobyte) + " KB";
    const auto text = std::find_if(RefusalTexts.begin(), RefusalTexts.end(),
                                   [&](const auto& entry) { return entry.first == load.refusal; });
    if (text == RefusalTexts.end()) return "not played by our engine";
    std::string problem = text->second;
    // Replaces the mark's five characters; sizeof also counts the closing null, hence the 1 taken
    // off.
    if (const size_t at = problem.find(TagMark); at != std::string::npos)
        problem.replace(at, sizeof TagMark - 1, Tag(file));
    return problem;
}

}  // namespace pc
