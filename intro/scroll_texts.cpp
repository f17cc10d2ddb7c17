/*
 * Builds the scroller's two texts at compile time from literals and runs of spaces; each declared
 * size must equal the sum of its pieces, or the initialisation does not compile.
 */
#include "intro/scroll_texts.h"

namespace {
template <unsigned Count>
struct SpaceRun {
    // One more than Count: the zero left at the end is the terminator that MakeText drops from
    // each piece.
    char chars[Count + 1];
};

template <unsigned Count>
constexpr SpaceRun<Count> MakeSpaces() {
    SpaceRun<Count> run{};
    for (unsigned i = 0; i < Count; ++i) run.chars[i] = ' ';
    return run;
}

// `Count` spaces as one piece of a text.
template <unsigned Count>
constexpr SpaceRun<Count> Spaces = MakeSpaces<Count>();

constexpr char Quote[] = "\"";
}  // namespace

extern constexpr FixedText<240> FirstText = MakeFixedText(
    "HELLO GUYS ! THIS IS OUR FIRST INTRO CALLED ",
    Quote,
    "KELP GARDENS",
    Quote,
    " !!! THE CREDITS FOR THIS DEMO GOES TO R.M.X. !!!!! A BIG HELLO TO NIMBO, THE STONE BAND, "
    "MOONSHADE, QOVA, GLASS HOUND, OPAL VORTEX, THE COPPER WHALE AND TO ALL I HAVE FORGOTTEN !!!!");

// The 37 closing spaces carry the text 37 * 8 = 296 pixels on before the first one follows.
extern constexpr FixedText<255> SecondText = MakeFixedText(
    Spaces<1>.chars,
    "WELL WE ARE SEARCHING FOR NEW MEMBERS, SO IF YOU HAVE SPECIAL SKILLS AND IF YOU WANT TO JOIN "
    "THE GREATEST GROUP OF THE WORLD : CALL OUR WHQ THE HUMMING-WIRES BBS ! AND LEAVE A MAIL TO "
    "THE SYSOP R.M.X",
    Spaces<2>.chars,
    "!!!",
    Spaces<6>.chars,
    "CIAO !!",
    Spaces<37>.chars);
