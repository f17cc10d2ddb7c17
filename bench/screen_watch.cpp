// Runs a program on the X display $DISPLAY for a number of seconds and
// reports what it cost: CPU share of one core, peak resident memory, and
// when its first picture reached the screen: the first time the screen shows
// a dozen of the colours of REFERENCE.png at once (a DOS prompt or banner
// shows a few colours of its own, the picture dozens).
// CPU is the program's (and its waited-for children's) from its start to
// SIGKILL at the end: start-up counted, no exit path, as for any program
// watched this way.
//   screen_watch NAME SECONDS REFERENCE.png program [args...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <vector>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "support/png_image.h"
#include "machines/linux/host_program.h"

namespace {
using Clock = std::chrono::steady_clock;
using Rgb = std::array<int, 3>;
constexpr int SampleStep = 4;             // every 4th pixel of every 4th row
constexpr size_t ColoursOfAPicture = 12;  // distinct colours of the reference seen at once
constexpr int ColourSpread = 32;          // max - min channel above this: a colour, not a grey
constexpr int Tolerance = 4;              // per channel, for another program's rounding
constexpr auto PollPeriod = std::chrono::milliseconds(5);

bool IsColour(const Rgb& c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) > ColourSpread; }

// The distinct colours (not greys) of a PNG.
std::vector<Rgb> ColoursOf(const char* path) {
    std::vector<Rgb> colours;
    const std::vector<uint8_t> rgb = support::ReadPng(path).rgb;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const Rgb c{rgb[i], rgb[i + 1], rgb[i + 2]};
        if (IsColour(c) && std::ranges::find(colours, c) == colours.end()) colours.push_back(c);
    }
    return colours;
}

bool ShowsAPicture(Display* display, const std::vector<Rgb>& reference) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                              AllPlanes, ZPixmap);
    if (!image) return false;
    std::vector<bool> seen(reference.size());
    for (int y = 0; y < attributes.height; y += SampleStep)
        for (int x = 0; x < attributes.width; x += SampleStep) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const Rgb c{int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
            if (!IsColour(c)) continue;
            for (size_t i = 0; i < reference.size(); ++i)
                if (std::abs(c[0] - reference[i][0]) <= Tolerance && std::abs(c[1] - reference[i][1]) <= Tolerance &&
                    std::abs(c[2] - reference[i][2]) <= Tolerance)
                    seen[i] = true;
        }
    XDestroyImage(image);
    return size_t(std::ranges::count(seen, true)) >= ColoursOfAPicture;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: screen_watch NAME SECONDS REFERENCE.png program [args...]\n");
        return 64;
    }
    const char* name = argv[1];
    const double seconds = std::atof(argv[2]);
    const std::vector<Rgb> reference = ColoursOf(argv[3]);
    if (reference.size() < ColoursOfAPicture) {
        std::fprintf(stderr, "screen_watch: %s has too few colours\n", argv[3]);
        return 65;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "screen_watch: no display\n");
        return host::UnavailableExitCode;
    }
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::optional<double> firstFrame;
    while (!firstFrame && Clock::now() < end) {
        if (ShowsAPicture(display, reference)) firstFrame = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        else std::this_thread::sleep_for(PollPeriod);
    }
    std::this_thread::sleep_until(end);
    kill(child, SIGKILL);
    const double ran = std::chrono::duration<double>(Clock::now() - start).count();
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec +
                       usage.ru_stime.tv_usec * 1e-6;
    std::printf("%s cpu=%.2f%% peak_rss=%.1fMB first_frame=", name, 100 * cpu / ran, usage.ru_maxrss / 1024.0);
    if (firstFrame) std::printf("%.0fms\n", *firstFrame);
    else std::printf("none\n");
    XCloseDisplay(display);
    return 0;
}
