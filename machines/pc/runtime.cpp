// Start-up and exit of the program on the virtual PC, and the run-time error
// report.
#include "machines/pc/runtime.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

#include "machines/pc/machine.h"
#include "intro/machine.h"

void StartPlatform() {}  // the virtual PC has no vectors of its own to take over

// Every exit stops the music first, as the DOS run-time library does.
void ExitProgram(uint8_t code) {
    host::Current().player.Stop();
    throw host::ProgramExit{code};
}

namespace host {

std::string CodeLocation(const void* address) {
    Dl_info info{};
    const auto base = dladdr(address, &info) ? reinterpret_cast<uintptr_t>(info.dli_fbase) : 0;
    const uintptr_t distance = reinterpret_cast<uintptr_t>(address) - base;
    char text[10];
    std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(distance >> 16 & 0xFFFF),
                  static_cast<unsigned>(distance & 0xFFFF));
    return text;
}

std::string RunTimeErrorReport(uint8_t number, const void* address) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03u", number);
    return "Runtime error " + std::string(digits) + " at " + CodeLocation(address) + ".\r\n";
}

bool WriteAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written <= 0) return false;
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void WriteStandardOutput(std::string_view text) {
    if (!WriteAll(STDOUT_FILENO, text)) WriteAll(STDERR_FILENO, text);
}

void CheckIo(uint16_t error, const void* address) {
    if (error == 0) return;
    const auto number = static_cast<uint8_t>(error);
    SetDisplayRefresh(true);
    SetVideoMode(TextMode);
    Current().output += RunTimeErrorReport(number, address);
    ExitProgram(number);
}

}  // namespace host
