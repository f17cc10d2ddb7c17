// What the window's events mean to the machine: keys for the BIOS buffer,
// the full-screen toggle that the intro never sees, and the close button.
#include "machines/linux/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using host::WindowEvent;

// Makes the event by hand, with all other fields zero. It goes straight to host::Meaning, so the
// tests need neither a window nor SDL's event queue.
SDL_Event KeyDown(SDL_Keycode key, Uint16 modifiers = KMOD_NONE, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    event.key.repeat = repeat;
    return event;
}

SDL_Event OfType(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// SDL reports all window changes under one type; the kind of change is in a second field.
SDL_Event WindowChange(Uint8 change) {
    SDL_Event event = OfType(SDL_WINDOWEVENT);
    event.window.event = change;
    return event;
}

struct EventCase {
    const char* what;
    SDL_Event event;
    WindowEvent meaning;
};

TEST(WindowEvents, MeanKeysTogglesOrNothing) {
    // The same key can mean different things: Enter is a key until either Alt is held, and F12
    // takes a screenshot only on its first press, not on repeats. Modifier keys alone and key
    // releases mean nothing. Closing the window counts as a key, so the machine sees it as a
    // press.
    const EventCase cases[] = {
        {"letter", KeyDown(SDLK_a), WindowEvent::Key},
        {"space", KeyDown(SDLK_SPACE), WindowEvent::Key},
        {"escape", KeyDown(SDLK_ESCAPE), WindowEvent::Key},
        {"enter", KeyDown(SDLK_RETURN), WindowEvent::Key},
        {"alt+enter", KeyDown(SDLK_RETURN, KMOD_LALT), WindowEvent::ToggleFullScreen},
        {"right alt+enter", KeyDown(SDLK_RETURN, KMOD_RALT), WindowEvent::ToggleFullScreen},
        {"f11", KeyDown(SDLK_F11), WindowEvent::ToggleFullScreen},
        {"alt alone", KeyDown(SDLK_LALT, KMOD_LALT), WindowEvent::Nothing},
        {"shift alone", KeyDown(SDLK_RSHIFT), WindowEvent::Nothing},
        {"control alone", KeyDown(SDLK_LCTRL), WindowEvent::Nothing},
        {"key repeat", KeyDown(SDLK_a, KMOD_NONE, true), WindowEvent::Nothing},
        {"key release", OfType(SDL_KEYUP), WindowEvent::Nothing},
        {"mouse motion", OfType(SDL_MOUSEMOTION), WindowEvent::Nothing},
        {"window closed", OfType(SDL_QUIT), WindowEvent::Key},
        {"f12", KeyDown(SDLK_F12), WindowEvent::Screenshot},
        {"print screen", KeyDown(SDLK_PRINTSCREEN), WindowEvent::Screenshot},
        {"f12 held", KeyDown(SDLK_F12, KMOD_NONE, true), WindowEvent::Nothing},
        {"new size", WindowChange(SDL_WINDOWEVENT_SIZE_CHANGED), WindowEvent::Redraw},
        {"uncovered", WindowChange(SDL_WINDOWEVENT_EXPOSED), WindowEvent::Redraw},
        {"minimised", WindowChange(SDL_WINDOWEVENT_MINIMIZED), WindowEvent::Minimised},
        {"hidden", WindowChange(SDL_WINDOWEVENT_HIDDEN), WindowEvent::Minimised},
        {"restored", WindowChange(SDL_WINDOWEVENT_RESTORED), WindowEvent::Restored},
        {"shown", WindowChange(SDL_WINDOWEVENT_SHOWN), WindowEvent::Restored},
        {"moved", WindowChange(SDL_WINDOWEVENT_MOVED), WindowEvent::Nothing},
        {"focus", WindowChange(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEvent::Nothing},
    };
    for (const auto& [what, event, meaning] : cases) EXPECT_EQ(host::Meaning(event), meaning) << what;
}

struct PlacementCase {
    int width, height;
    host::Placement placement;  // scale, left, top
    // Measured from the top of the window, so it includes placement.top.
    int lastRowTop;              // where row 199 begins
};

// 320x240 at the largest whole scale that fits, centred; 200 rows stretched
// to 240 * scale, row y from y * 6 * scale / 5 rounded up.
TEST(WindowPlacement, LargestWholeScaleCentred) {
    // For 1000x800 both sides allow scale 3, a picture of 960x720, which leaves margins of 40 / 2
    // = 20 and 80 / 2 = 40. Row 199 begins at 199 * 18 / 5 = 716.4, rounded up to 717, plus 40 is
    // 757. An odd margin loses its half: 639 - 320 = 319 gives 159.
    const PlacementCase cases[] = {
        {320, 240, {1, 0, 0}, 239},      {960, 720, {3, 0, 0}, 717},  {1000, 800, {3, 20, 40}, 757},
        {700, 500, {2, 30, 10}, 488},    {1920, 1080, {4, 320, 60}, 1016}, {639, 1000, {1, 159, 380}, 619},
        {200, 100, {1, 0, 0}, 239},  // smaller than the picture: not centred off the window
    };
    for (const auto& [width, height, expected, lastRowTop] : cases) {
        const host::Placement placement = host::Placement::Fit(width, height);
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        EXPECT_EQ(placement.scale, expected.scale);
        EXPECT_EQ(placement.left, expected.left);
        EXPECT_EQ(placement.top, expected.top);
        EXPECT_EQ(placement.top + placement.RowTop(199), lastRowTop);
        // Row 200 does not exist; its top is the picture's lower edge, and the loop below needs it
        // for the height of row 199.
        EXPECT_EQ(placement.RowTop(200), 240 * placement.scale);
        for (int row = 0; row < 200; ++row) {
            // A row reaches to the top of the next, so the rows meet without gaps or overlap.
            const int rowHeight = placement.RowTop(row + 1) - placement.RowTop(row);
            const int scale = placement.scale;
            // Heights may differ by one pixel at most, being 6 * scale / 5 rounded down or up. At
            // scale 1 five rows are 2, 1, 1, 1 and 1 high, 6 in all; at scale 3 a row is 3 or 4
            // high.
            ASSERT_TRUE(rowHeight == 6 * scale / 5 || rowHeight == (6 * scale + 4) / 5)
                << "row " << row << " is " << rowHeight << " high";
        }
    }
}

}  // namespace
