// Writing to the program's standard streams.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

namespace host {

// Writes all of `text`; false when a write fails or a signal interrupts it.
bool WriteAll(int descriptor, std::string_view text);

// Writes `text`, what the intro wrote, to standard output with Linux's line
// ends (LF for DOS's CR LF), or where that fails (closed, full, a broken
// pipe) to standard error, so that a report reaches the user all the same.
void WriteStandardOutput(std::string_view text);

// Runs `call` with standard error on /dev/null: SDL's drivers and the
// libraries under them (ALSA's, Wayland's) complain there, which in the
// terminal is the intro's screen; SDL_GetError has what they meant, for our
// own messages.
template <class Call>
auto WithoutStandardError(Call call) {
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) {
        ::dup2(nowhere, STDERR_FILENO);
        ::close(nowhere);
    }
    const auto result = call();
    if (saved >= 0) {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    return result;
}

}  // namespace host
