// The page's wall clock: machine time from performance.now(), the time of
// day from the browser's local time; waiting suspends the intro (asyncify)
// and gives the browser its event loop until the wake-up time.
#pragma once

#include "machines/pc/clock.h"

namespace web {

class BrowserClock : public pc::Clock {
public:
    BrowserClock();
    double Now() const override;
    void SleepUntil(double time) override;
    double TimeOfDay() const override;

private:
    double startMilliseconds_;
};

}  // namespace web
