/*
 * Turns a code address into text that does not depend on where the executable was loaded, and
 * builds the run-time error message around it.
 */
#include "machines/pc/runtime.h"

#include <dlfcn.h>

#include <cstdio>

namespace pc {

std::string CodeLocation(const void* address) {
    Dl_info info{};
    // When dladdr finds no loaded object the base is 0, so the raw address is printed.
    const auto base = dladdr(address, &info) ? reinterpret_cast<uintptr_t>(info.dli_fbase) : 0;
    const uintptr_t distance = reinterpret_cast<uintptr_t>(address) - base;
    char text[10];
    // Distance 0x12345 gives "0001:2345"; bits above the low 32 are dropped, so the text fits its
    // ten bytes.
    std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(distance >> 16 & 0xFFFF),
                  static_cast<unsigned>(distance & 0xFFFF));
    return text;
}

std::string RunTimeErrorReport(uint8_t number, const void* address) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03u", number);
    return "Runtime error " + std::string(digits) + " at " + CodeLocation(address) + ".\r\n";
}

}  // namespace pc
