// The progress bar of long headless work: drawn on a terminal (here a
// pseudo-terminal of the test's own), erased at the end; nothing elsewhere.
#include "machines/linux/progress_bar.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// What the other end of `descriptor` has been sent so far.
std::string Sent(int descriptor) {
    std::string text;
    char buffer[4096];
    // The descriptor must be non-blocking: once everything sent is read, read fails with EAGAIN
    // and ends the loop, where a blocking one would wait forever.
    for (ssize_t n; (n = ::read(descriptor, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    return text;
}

TEST(ProgressBar, OnATerminalShowsTheFramesDoneOfThoseAskedAndIsGoneAtTheEnd) {
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    {
        // With a delay of zero the first update may draw already; the inner block ends the bar's
        // life before the last check.
        host::ProgressBar bar(3960, slave, std::chrono::seconds(0));
        bar.Update(990);
        // Reading here also empties the terminal, so the check after the block sees only what the
        // bar's end sends.
        const std::string line = Sent(master);
        EXPECT_NE(line.find("990/3960 frames, "), std::string::npos) << line;
        EXPECT_NE(line.find(" s left"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
        EXPECT_NE(line.find("[####"), std::string::npos) << "a quarter of the bar filled: " << line;
    }
    // Back to the first column, then erase to the end of the line.
    EXPECT_EQ(Sent(master), "\r\033[K") << "erased at the end";
    ::close(master);
    ::close(slave);
}

TEST(ProgressBar, ElsewhereAndBeforeItsDelayDrawsNothing) {
    // A pipe is no terminal, so even without a delay nothing is drawn.
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_NONBLOCK), 0);
    {
        host::ProgressBar bar(100, pipe[1], std::chrono::seconds(0));
        bar.Update(50);
    }
    EXPECT_EQ(Sent(pipe[0]), "");
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    {
        // A real terminal this time, but the hour is not over when the update comes.
        host::ProgressBar bar(100, slave, std::chrono::hours(1));
        bar.Update(50);
    }
    // Read after the bar is gone, so this covers its end too: a bar never drawn sends no erase
    // sequence.
    EXPECT_EQ(Sent(master), "") << "short work shows no bar";
    for (const int descriptor : {pipe[0], pipe[1], master, slave}) ::close(descriptor);
}

}  // namespace
