/*
 * Works out module memory from the program's MZ header, in paragraphs until the last step: the
 * program's size, the block left after it, then that block less the mixing table, in bytes.
 */
#include "machines/pc/program_memory.h"

#include <algorithm>

#include "hardware/exe_header.h"
#include "player/module_memory.h"

namespace pc {
namespace {
uint16_t WordAt(std::span<const uint8_t> header, uint32_t at) {
    return static_cast<uint16_t>(header[at] | header[at + 1] << 8);
}
}  // namespace

uint32_t ProgramParagraphs(std::span<const uint8_t> header) {
    if (header.size() < mz::FieldBytes || WordAt(header, mz::Signature) != mz::SignatureWord) return 0;
    const uint32_t lastPage = WordAt(header, mz::LastPageBytes);
    // The page count includes a partly filled last page, and 0 bytes there means a full one: 3
    // pages with 100 in the last are 1124 bytes.
    const uint32_t fileBytes = WordAt(header, mz::Pages) * mz::PageBytes - (lastPage ? mz::PageBytes - lastPage : 0);
    const uint32_t headerBytes = WordAt(header, mz::HeaderParagraphs) * player::ParagraphBytes;
    const uint32_t image =
        fileBytes > headerBytes ? (fileBytes - headerBytes + player::ParagraphBytes - 1) / player::ParagraphBytes : 0;
    return mz::PspParagraphs + image + WordAt(header, mz::MaximumAllocation);
}

uint32_t LargestFreeBlock(uint32_t programParagraphs) {
    const uint32_t taken = programParagraphs + ArenaHeaderParagraphs;
    // Unsigned, so a program larger than memory must give 0 here instead of wrapping to a huge
    // block.
    return ParagraphsFromPsp > taken ? ParagraphsFromPsp - taken : 0;
}

uint32_t ModuleMemoryBytes(uint32_t programParagraphs) {
    const uint32_t block = LargestFreeBlock(programParagraphs);
    return block > player::DosMixTableParagraphs ? (block - player::DosMixTableParagraphs) * player::ParagraphBytes : 0;
}

}  // namespace pc
