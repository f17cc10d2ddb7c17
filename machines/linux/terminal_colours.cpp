/*
 * Maps a 24-bit colour to one the terminal can show. The two environment values pick a
 * ColourDepth; with it, Nearest gives the colour that will appear and SgrColour the parameters
 * that ask for it. For a palette both go through the same search, Index256 or Index16, so the
 * colour and its code agree.
 */
#include "machines/linux/terminal_colours.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "hardware/text_colours.h"
#include "hardware/vga_registers.h"

namespace host {
namespace {

// The 16 ANSI colours, as the Linux console shows them: the text-mode
// colours, in ANSI's order (black, red, green, yellow, blue, magenta, cyan,
// white, then the bright ones). ANSI numbers them by their red, green and
// blue bits, the VGA by blue, green and red.
constexpr std::array<Rgb, vga::TextColourCount> AnsiColours = [] {
    std::array<Rgb, vga::TextColourCount> colours{};
    for (int ansi = 0; ansi < vga::TextColourCount; ++ansi) {
        // Swaps bits 0 and 2 and keeps bits 1 and 3, green and bright: ANSI red, 1, becomes 4 and
        // ANSI yellow, 3, becomes 6.
        const int text = (ansi & 0b1010) | (ansi & 0b0001) << 2 | (ansi & 0b0100) >> 2;
        const uint8_t* levels = vga::TextColours[text];
        colours[size_t(ansi)] = {vga::WidenLevel(levels[0]), vga::WidenLevel(levels[1]), vga::WidenLevel(levels[2])};
    }
    return colours;
}();
// xterm's 256 colours past the 16: a 6x6x6 cube from 16, then 24 greys from 232.
constexpr std::array<uint8_t, 6> CubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int CubeStart = 16;
constexpr int GreyStart = 232;
constexpr int Greys = 24;
constexpr int GreyLevel(int step) { return 8 + 10 * step; }

int Distance(Rgb a, Rgb b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// Each channel can be searched alone, as the squared distance is a sum over the channels. A tie
// keeps the lower step.
int NearestCubeStep(uint8_t level) {
    int best = 0;
    for (int step = 1; step < int(CubeLevels.size()); ++step)
        if (std::abs(CubeLevels[step] - level) < std::abs(CubeLevels[best] - level)) best = step;
    return best;
}

// The 256-colour palette's index nearest to `colour`: the cube's or a grey's.
int Index256(Rgb colour) {
    const int r = NearestCubeStep(colour.r), g = NearestCubeStep(colour.g), b = NearestCubeStep(colour.b);
    const Rgb cube{CubeLevels[r], CubeLevels[g], CubeLevels[b]};
    const int mean = (colour.r + colour.g + colour.b) / 3;
    // Adding 5 rounds to the nearest grey: a mean of 100 gives 97 / 10 = 9, level 98. The clamp
    // holds white at step 23, level 238.
    const int step = std::clamp((mean - GreyLevel(0) + 5) / 10, 0, Greys - 1);
    const uint8_t level = uint8_t(GreyLevel(step));
    // A tie goes to the cube. For grey 100 the cube's 95 is 75 away and grey 98 only 12, so the
    // index is 241.
    if (Distance(Rgb{level, level, level}, colour) < Distance(cube, colour)) return GreyStart + step;
    return CubeStart + 36 * r + 6 * g + b;
}

// Undoes Index256, whose results start at 16; a lower index would make the cube offset negative.
Rgb Colour256(int index) {
    if (index >= GreyStart) {
        const uint8_t level = uint8_t(GreyLevel(index - GreyStart));
        return {level, level, level};
    }
    const int cube = index - CubeStart;
    return {CubeLevels[cube / 36], CubeLevels[cube / 6 % 6], CubeLevels[cube % 6]};
}

int Index16(Rgb colour) {
    int best = 0;
    for (int i = 1; i < int(AnsiColours.size()); ++i)
        if (Distance(AnsiColours[i], colour) < Distance(AnsiColours[best], colour)) best = i;
    return best;
}

}  // namespace

ColourDepth ColourDepthOf(const char* colorterm, const char* term) {
    const std::string_view colours = colorterm ? colorterm : "";
    if (colours == "truecolor" || colours == "24bit") return ColourDepth::TrueColour;
    if (term && std::string_view(term).find("256color") != std::string_view::npos) return ColourDepth::Palette256;
    return ColourDepth::Palette16;
}

ColourDepth ColourDepthOfEnvironment() { return ColourDepthOf(std::getenv("COLORTERM"), std::getenv("TERM")); }

// Searching again from a result finds the same colour, at distance 0, so SgrColour can be given
// what this returns without a further shift.
Rgb Nearest(ColourDepth depth, Rgb colour) {
    switch (depth) {
        case ColourDepth::TrueColour: return colour;
        case ColourDepth::Palette256: return Colour256(Index256(colour));
        case ColourDepth::Palette16: return AnsiColours[size_t(Index16(colour))];
    }
    return colour;
}

std::string SgrColour(ColourDepth depth, bool background, Rgb colour) {
    const std::string ground = background ? "48" : "38";
    switch (depth) {
        case ColourDepth::TrueColour:
            return ground + ";2;" + std::to_string(colour.r) + ";" + std::to_string(colour.g) + ";" +
                   std::to_string(colour.b);
        case ColourDepth::Palette256: return ground + ";5;" + std::to_string(Index256(colour));
        case ColourDepth::Palette16: {
            const int index = Index16(colour);
            // The bright colours have a range of their own: index 9 gives 91, or 101 as a
            // background.
            const int first = index < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
            return std::to_string(first + index % 8);
        }
    }
    return {};
}

}  // namespace host
