/*
 * Lays out an MZ executable as a header, the program, zeros up to a fixed image size, and a
 * picture that the header's sizes leave out, so DOS does not load it. Both size checks come before
 * the file is built, and a refusal returns a message with no file. The rest turns a link map's
 * byte counts into a one-line size budget.
 */
#include "tools/exe/exe_image.h"

#include <algorithm>
#include <string>

namespace exe {
namespace {

constexpr uint32_t DivideRoundingUp(uint32_t value, uint32_t unit) { return (value + unit - 1) / unit; }

// Little-endian, low 16 bits only; the file must already reach past at + 1.
void PutWord(std::vector<uint8_t>& file, uint32_t at, uint32_t value) {
    file[at] = static_cast<uint8_t>(value);
    file[at + 1] = static_cast<uint8_t>(value >> 8);
}

using namespace mz;

}  // namespace

Result BuildExe(std::span<const uint8_t> program, Layout layout, std::span<const uint8_t> picture) {
    // Counts the header too, so passing this check also keeps the subtraction below from wrapping.
    const uint32_t used = ProgramBytes(program.size());
    if (used > layout.imageBytes) {
        return {{}, "program " + std::to_string(used) + " bytes, more than the " +
                        std::to_string(layout.imageBytes) + " bytes before the picture"};
    }
    const uint32_t loadBytes = layout.imageBytes - HeaderBytes;
    const uint32_t stackTop = DivideRoundingUp(layout.bssEnd, 2) * 2 + StackBytes;
    // Exactly 65536 is refused too: SP is a 16-bit field and would be stored as 0.
    if (stackTop >= SegmentBytes) {
        return {{}, "data and stack end at " + std::to_string(stackTop) + ", beyond the 64 KiB segment"};
    }
    // Never 0: a maximum allocation of 0 would make DOS load the program high.
    const uint32_t allocation =
        stackTop > loadBytes ? DivideRoundingUp(stackTop - loadBytes, ParagraphBytes) : 1;

    std::vector<uint8_t> file(layout.imageBytes, 0);
    PutWord(file, Signature, SignatureWord);
    // Pages are 512 bytes: an image of 13005 bytes gives 26 pages with 205 bytes in the last.
    PutWord(file, LastPageBytes, layout.imageBytes % PageBytes);
    PutWord(file, Pages, DivideRoundingUp(layout.imageBytes, PageBytes));
    PutWord(file, Relocations, 0);
    PutWord(file, HeaderParagraphs, HeaderBytes / ParagraphBytes);
    PutWord(file, MinimumAllocation, allocation);
    PutWord(file, MaximumAllocation, allocation);
    PutWord(file, InitialSs, 0);
    PutWord(file, InitialSp, stackTop);
    PutWord(file, Checksum, 0);
    PutWord(file, InitialIp, 0);
    PutWord(file, InitialCs, 0);
    PutWord(file, RelocationTable, FieldBytes);
    PutWord(file, Overlay, 0);
    std::copy(program.begin(), program.end(), file.begin() + HeaderBytes);
    file.insert(file.end(), picture.begin(), picture.end());
    return {std::move(file), {}};
}

std::string DescribeShares(const link_map::ImageCount& count) {
    using link_map::Area;
    std::string text;
    for (const Area area : {Area::Engine, Area::Intro, Area::DosGlue})
        text += std::string(link_map::AreaName(area)) + " " + std::to_string(count[area]) + ", ";
    return text + "header " + std::to_string(HeaderBytes) + ", padding " + std::to_string(count[Area::Other]);
}

std::string DescribeBudget(const link_map::ImageCount& count, uint32_t imageBytes) {
    uint32_t program = HeaderBytes;
    for (const uint32_t bytes : count.bytes) program += bytes;
    // Signed, so a program over its budget shows a negative remainder: 210 of 200 bytes gives -10
    // free.
    const int64_t left = static_cast<int64_t>(imageBytes) - program;
    return "program " + std::to_string(program) + " of " + std::to_string(imageBytes) + " bytes, " +
           std::to_string(left) + " free (" + DescribeShares(count) + ")";
}

}  // namespace exe
