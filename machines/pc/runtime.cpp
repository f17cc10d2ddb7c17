/*
 * Fills the report template in place, so the text keeps its length and layout.
 */
#include "machines/pc/runtime.h"

#include <dlfcn.h>

#include "hardware/dos_errors.h"

namespace pc {

namespace {
// `value` in `count` digits of `base` over the template's zeros at `at`.
void PutDigits(std::string& text, size_t at, size_t count, unsigned value, unsigned base) {
    // Goes from the last digit back: 7 in three decimal digits gives 007, and digits beyond
    // `count` are dropped.
    for (size_t i = count; i-- > 0; value /= base) text[at + i] = "0123456789ABCDEF"[value % base];
}
}  // namespace

std::string RunTimeErrorReport(uint8_t number, const void* address) {
    Dl_info info{};
    // When dladdr finds no module the base is 0 and the report shows the address itself. A
    // distance of 12345h prints as 0001:2345.
    const auto base = dladdr(address, &info) ? reinterpret_cast<uintptr_t>(info.dli_fbase) : 0;
    const uintptr_t distance = reinterpret_cast<uintptr_t>(address) - base;
    std::string report = dos::RunTimeErrorReport;
    PutDigits(report, dos::ReportNumberAt, dos::ReportNumberDigits, number, 10);
    PutDigits(report, dos::ReportSegmentAt, dos::ReportAddressDigits, distance >> 16 & 0xFFFF, 16);
    PutDigits(report, dos::ReportOffsetAt, dos::ReportAddressDigits, distance & 0xFFFF, 16);
    return report;
}

}  // namespace pc
