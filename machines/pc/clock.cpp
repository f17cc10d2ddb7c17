/*
 * Gives machine time as seconds from a start, either jumping when the machine waits or following
 * the host's steady clock. RealClock reads the time of day once and adds machine time to it, so
 * later changes to the host's clock do not show.
 */
#include <chrono>
#include <ctime>
#include <thread>

#include "machines/pc/clock.h"

namespace pc {
namespace {
constexpr double SecondsPerDay = 24 * 60 * 60;

int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double LocalTimeOfDay() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const double fraction =
        std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

// The cast drops the fraction, leaving whole days: 90000 seconds is 1 day and gives 3600.
double WrapDay(double seconds) {
    const double days = static_cast<int64_t>(seconds / SecondsPerDay);
    return seconds - days * SecondsPerDay;
}
}  // namespace

void VirtualClock::SleepUntil(double time) {
    if (time > now_) now_ = time;
}

double VirtualClock::TimeOfDay() const { return WrapDay(startOfDay_ + now_); }

RealClock::RealClock() : startNanoseconds_(SteadyNanoseconds()), startOfDay_(LocalTimeOfDay()) {}

double RealClock::Now() const {
    const int64_t now = pausedAt_ >= 0 ? pausedAt_ : SteadyNanoseconds();
    return (now - startNanoseconds_) * 1e-9;
}

void RealClock::Pause() {
    // A second Pause keeps the first moment.
    if (pausedAt_ < 0) pausedAt_ = SteadyNanoseconds();
}

// Moves the start forward by the length of the pause: paused at 10 s and resumed 5 s later, Now()
// goes on from 10.
void RealClock::Resume() {
    if (pausedAt_ < 0) return;
    startNanoseconds_ += SteadyNanoseconds() - pausedAt_;
    pausedAt_ = -1;
}

void RealClock::SleepUntil(double time) {
    const auto wake = std::chrono::steady_clock::time_point(
        std::chrono::nanoseconds(startNanoseconds_ + static_cast<int64_t>(time * 1e9)));
    while (std::chrono::steady_clock::now() < wake) std::this_thread::sleep_until(wake);
}

double RealClock::TimeOfDay() const { return WrapDay(startOfDay_ + Now()); }

}  // namespace pc
