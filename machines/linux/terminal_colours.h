// The terminal view's colours, in as many as the terminal says it has:
// 24-bit where COLORTERM says so, else the 256-colour cube and greys where
// TERM names 256 colours, else the 16 ANSI colours.
#pragma once

#include <cstdint>
#include <string>

namespace host {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

enum class ColourDepth { TrueColour, Palette256, Palette16 };

// From the values of COLORTERM and TERM, either null where unset.
ColourDepth ColourDepthOf(const char* colorterm, const char* term);
ColourDepth ColourDepthOfEnvironment();

// The colour `depth` shows nearest to `colour` (itself in 24 bits).
Rgb Nearest(ColourDepth depth, Rgb colour);

// The SGR parameters that set `colour` (its nearest) as the foreground or the
// background: "38;2;R;G;B", "38;5;N" or "3N"/"9N" (48, 4N, 10N for the background).
std::string SgrColour(ColourDepth depth, bool background, Rgb colour);

}  // namespace host
