#include "intro/dots.h"

#include "intro/machine.h"
#include "intro/screen.h"

Dot Dots[DotCount];

namespace {
constexpr uint16_t StartColumns = 319;  // a dot never starts in the last column
constexpr uint16_t DotRows = 150;
constexpr uint16_t LastColumn = ScreenWidth - 1;
constexpr uint8_t FastestStep = 5;
constexpr uint8_t DotColourBase = 20;
constexpr uint8_t FirstPictureColour = 30;  // dots never erase from here on
constexpr uint8_t Blank = 0;
}  // namespace

void PlaceDots() {
    for (Dot& dot : Dots) {
        dot.x = Random(StartColumns);
        dot.y = Random(DotRows);
    }
}

// A dot stays in its row: the row's offset is worked out once a dot.
void MoveDots() {
    uint8_t step = 1;
    for (Dot& dot : Dots) {
        const uint16_t row = dot.y * ScreenWidth;
        if (ReadVideo(row + dot.x) < FirstPictureColour) WriteVideo(row + dot.x, Blank);
        dot.x += step;
        if (dot.x > LastColumn) dot.x = 0;
        if (++step > FastestStep) step = 1;
        // The colour follows the advanced step, not the dot's own.
        if (ReadVideo(row + dot.x) == Blank) WriteVideo(row + dot.x, DotColourBase + step);
    }
}
