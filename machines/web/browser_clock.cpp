/*
 * Converts between machine time, in seconds since this clock was built, and the page's own
 * millisecond count.
 */
#include "machines/web/browser_clock.h"

#include <emscripten.h>

#include "machines/web/page.h"

namespace web {
namespace {
constexpr double MillisecondsPerSecond = 1000;
}

BrowserClock::BrowserClock() : startMilliseconds_(emscripten_get_now()) {}

double BrowserClock::Now() const { return (emscripten_get_now() - startMilliseconds_) / MillisecondsPerSecond; }

void BrowserClock::SleepUntil(double time) {
    // With a start of 500 ms, time 2 means page time 2500 ms. A time already reached returns
    // without suspending.
    if (time > Now()) SleepUntilPageTime(startMilliseconds_ + time * MillisecondsPerSecond);
}

double BrowserClock::TimeOfDay() const { return PageTimeOfDay(); }

}  // namespace web
