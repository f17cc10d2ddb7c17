/*
 * Draws one line that overwrites itself on a terminal. Update draws nothing until the delay has
 * passed, then at most ten times a second; Draw works out the bar and time left, and the
 * destructor erases a line that was drawn.
 */
#include "machines/linux/progress_bar.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace host {
namespace {
constexpr auto Redraw = std::chrono::milliseconds(100);
constexpr int UsualColumns = 80;
constexpr int LeastBar = 10;
constexpr const char* EraseLine = "\r\033[K";

int Columns(int descriptor) {
    winsize size{};
    return ::ioctl(descriptor, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : UsualColumns;
}

void Put(int descriptor, const std::string& text) {
    // write may take only part of the text; a failure drops the rest.
    for (size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(descriptor, text.data() + written, text.size() - written);
        if (n <= 0) return;
        written += size_t(n);
    }
}
}  // namespace

ProgressBar::ProgressBar(uint64_t total, int descriptor, Clock::duration delay)
    : total_(std::max<uint64_t>(total, 1)),
      descriptor_(descriptor),
      terminal_(::isatty(descriptor) == 1),
      start_(Clock::now()),
      delay_(delay) {}

ProgressBar::~ProgressBar() {
    if (shown_) Put(descriptor_, EraseLine);
}

void ProgressBar::Update(uint64_t done) {
    if (!terminal_) return;
    const Clock::time_point now = Clock::now();
    if (now - start_ < delay_ || (shown_ && now - drawn_ < Redraw)) return;
    Draw(std::min(done, total_), now);
}

// "[#####.....] 1200/3960 frames, 3 s left"
void ProgressBar::Draw(uint64_t done, Clock::time_point now) {
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    // Carries on the average pace: 1200 of 3960 frames in 1.3 s leave about 3 s.
    const std::string left =
        done == 0 ? "" : ", " + std::to_string(std::llround(elapsed / double(done) * double(total_ - done))) + " s left";
    const std::string count = " " + std::to_string(done) + "/" + std::to_string(total_) + " frames" + left;
    // One column stays free so the line cannot wrap; the 2 are the brackets. 80 columns and 27
    // characters of count leave 50, of which 1200/3960 fills 15.
    const int width = std::max(LeastBar, Columns(descriptor_) - 1 - int(count.size()) - 2);
    const auto filled = size_t(double(width) * double(done) / double(total_));
    Put(descriptor_, std::string(EraseLine) + "[" + std::string(filled, '#') + std::string(size_t(width) - filled, '.') +
                         "]" + count);
    drawn_ = now;
    shown_ = true;
}

}  // namespace host
