/*
 * Writes text to a descriptor until nothing is left, and turns DOS line ends into Linux ones on
 * the way to standard output.
 */
#include "machines/linux/standard_output.h"

#include <string>

#include <unistd.h>

#include <cerrno>

namespace host {

bool WriteAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        // A signal came before any byte went out: the same rest is tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void WriteStandardOutput(std::string_view dosText) {
    std::string text;
    // Drops a CR just where LF follows: "a\r\nb" becomes "a\nb", while a lone CR stays.
    for (size_t i = 0; i < dosText.size(); ++i)
        if (!dosText.substr(i).starts_with("\r\n")) text += dosText[i];
    if (!WriteAll(STDOUT_FILENO, text)) WriteAll(STDERR_FILENO, text);
}

}  // namespace host
