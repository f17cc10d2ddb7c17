// The virtual PC's clock: machine time for the VGA's retrace signal and the
// time of day for the DOS clock.
#pragma once

#include <cstdint>

namespace pc {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;           // seconds since the machine started
    virtual void SleepUntil(double time) = 0;  // returns once Now() >= time
    virtual double TimeOfDay() const = 0;      // seconds since midnight
    // Machine time stands still from Pause() to Resume(), the time of day
    // too: the machine resumes where it stopped. A clock that only moves
    // while the machine waits needs neither.
    virtual void Pause() {}
    virtual void Resume() {}
};

// Time that passes only when the machine waits: deterministic, no real waiting.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(double startOfDay = 0) : startOfDay_(startOfDay) {}
    double Now() const override { return now_; }
    void SleepUntil(double time) override;
    double TimeOfDay() const override;

private:
    double startOfDay_;
    double now_ = 0;
};

// The host's wall clock; waiting sleeps.
class RealClock : public Clock {
public:
    RealClock();
    double Now() const override;
    void SleepUntil(double time) override;
    double TimeOfDay() const override;
    void Pause() override;
    void Resume() override;

private:
    int64_t startNanoseconds_;
    int64_t pausedAt_ = -1;  // when Pause() was called, -1 when running
    double startOfDay_;
};

}  // namespace pc
