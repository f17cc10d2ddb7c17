// A one-line progress bar for long headless work: the frames done of the
// frames asked and the time left, on a terminal only, from the moment the
// work has taken longer than `delay`, redrawn a few times a second and
// erased at the end.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdint>

namespace host {

class ProgressBar {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds UsualDelay{1};

    // Draws on `descriptor` when it is a terminal, else never.
    explicit ProgressBar(uint64_t total, int descriptor = STDERR_FILENO, Clock::duration delay = UsualDelay);
    ~ProgressBar();  // the line erased
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
    void Update(uint64_t done);

private:
    uint64_t total_;
    int descriptor_;
    bool terminal_;
    Clock::time_point start_;
    Clock::duration delay_;
    Clock::time_point drawn_{};  // when the line was last drawn
    bool shown_ = false;
    void Draw(uint64_t done, Clock::time_point now);
};

}  // namespace host
