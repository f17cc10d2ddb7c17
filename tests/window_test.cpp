// What the window's events mean to the machine: keys for the BIOS buffer,
// the full-screen toggle that the intro never sees, and the close button.
#include "platform/host/program/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using host::WindowEvent;

// The event is zeroed first, so the fields that are not set here read as 0. By default it is a
// first press with no modifier held.
SDL_Event KeyDown(SDL_Keycode key, Uint16 modifiers = KMOD_NONE, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    event.key.repeat = repeat;
    return event;
}

// For events where the type alone should decide; everything else stays zero.
SDL_Event OfType(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

struct EventCase {
    const char* what;
    SDL_Event event;
    WindowEvent meaning;
};

// Return is the key whose meaning depends on a modifier: either Alt turns it into the toggle. F11
// toggles by itself. A modifier key pressed alone means nothing, or the Alt of Alt+Enter would
// already count as a key before Enter arrives. Repeats are dropped so that a held key counts once.
// Closing the window counts as a key press, so it takes the same way through the program as a key
// does.
TEST(WindowEvents, MeanKeysTogglesOrNothing) {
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
    };
    // EXPECT lets the loop go on after a mismatch, and the case's name in the output tells which
    // event it was.
    for (const auto& [what, event, meaning] : cases) EXPECT_EQ(host::Meaning(event), meaning) << what;
}

}  // namespace
