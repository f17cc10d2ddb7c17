/* Loaded into DOSBox (LD_PRELOAD): once the file WAVE_CAPTURE_KEY_WHEN names
 * exists, DOSBox's next event polls find its wave capture key, Ctrl+F6,
 * pressed and released. DOSBox's own capture then records its mixer on the
 * emulated clock, whatever the host's load (SDL's disk driver would pace it
 * by the real one). */
#include <SDL.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const struct {
    Uint8 type;
    SDLKey key;
} Presses[] = {{SDL_KEYDOWN, SDLK_LCTRL}, {SDL_KEYDOWN, SDLK_F6}, {SDL_KEYUP, SDLK_F6}, {SDL_KEYUP, SDLK_LCTRL}};
static const unsigned PressCount = sizeof Presses / sizeof *Presses;
static unsigned pressed;

static int Due(void) {
    if (pressed > 0) return pressed < PressCount;
    const char* when = getenv("WAVE_CAPTURE_KEY_WHEN");
    return when && access(when, F_OK) == 0;
}

int SDL_PollEvent(SDL_Event* event) {
    if (event && Due()) {
        memset(event, 0, sizeof *event);
        event->key.type = Presses[pressed].type;
        event->key.state = Presses[pressed].type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event->key.keysym.sym = Presses[pressed].key;
        ++pressed;
        return 1;
    }
    static int (*poll)(SDL_Event*);
    if (!poll) poll = (int (*)(SDL_Event*))dlsym(RTLD_NEXT, "SDL_PollEvent");
    return poll(event);
}
