/*
 * Runs the engine's probe image on an emulated PC and exchanges data with it through the probe's
 * own variables, whose addresses come from the symbols of the .elf file beside it. The constructor
 * loads the image, places the module in a second segment, fills in the probe's inputs and calls
 * ProbeStart. Render then calls ProbeRender and copies its output back, and the position getters
 * read what that call left in memory. ProbeStart must have run before a render means anything, so
 * callers look at accepted() first.
 */
#include "dos_engine.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/elf_symbols.h"
#include "player/module_memory.h"
#include "player/song.h"

namespace player_test {
namespace {

using real_mode::Linear;

constexpr uint16_t ProbeSegment = 0x1000;
constexpr uint16_t ReturnOffset = 0xF000;  // below the stack, above the image and its data
constexpr uint16_t StackTop = 0xFFFC;
constexpr uint16_t ModuleSegment = 0x2000;
constexpr uint32_t ModuleLimit = 0xA0000;  // conventional memory ends here
constexpr uint16_t OutputBytes = 4096;      // the probe's ProbeOutput
using player::DosMixTableParagraphs;

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The low word goes first, as the processor reads a long: 0x00123456 is stored as 0x3456, then
// 0x0012 two bytes on.
void WriteLong(real_mode::Pc& pc, uint32_t linear, uint32_t value) {
    pc.WriteWord(linear, static_cast<uint16_t>(value));
    pc.WriteWord(linear + 2, static_cast<uint16_t>(value >> 16));
}

}  // namespace

DosEngine::DosEngine(const std::string& probe, std::span<const uint8_t> file, player::MixRate rate)
    : elf_(probe + ".elf"), symbols_(elf_symbols::ReadSymbols(elf_)) {
    const std::vector<uint8_t> image = ReadFile(probe + ".bin");
    // ReadFile gives an empty vector for a missing file as for an empty one, so this catches both.
    if (image.empty()) throw std::runtime_error("no engine probe at " + probe);
    pc_.Write(Linear(ProbeSegment, 0), image);

    // The parts go where the engine says, from the header it reads itself.
    player::Song song{};
    // A refused header is a result, not an error: accepted_ stays false and no probe code runs.
    if (file.size() < mod::HeaderBytes ||
        player::ReadModuleHeader(file.data(), static_cast<uint32_t>(file.size()), song) != player::Refusal::None)
        return;
    // The DOS build's module memory holds the mixer's table after the parts.
    if (Linear(ModuleSegment, 0) + (song.paragraphs + DosMixTableParagraphs) * player::ParagraphBytes > ModuleLimit)
        throw std::runtime_error("module too large for conventional memory");
    std::vector<uint8_t> memory(song.paragraphs * player::ParagraphBytes);
    player::PlaceModule(file.data(), song, memory.data());
    pc_.Write(Linear(ModuleSegment, 0), memory);

    // ProbeStart takes its input from these variables, so they are all written before the call.
    pc_.Write(Linear(ProbeSegment, Address("ProbeHeader")), file.first(mod::HeaderBytes));
    WriteLong(pc_, Linear(ProbeSegment, Address("ProbeFileBytes")), static_cast<uint32_t>(file.size()));
    pc_.WriteWord(Linear(ProbeSegment, Address("ProbeModuleSegment")), ModuleSegment);
    WriteLong(pc_, Linear(ProbeSegment, Address("ProbeRateClock")), rate.clock);
    pc_.WriteWord(Linear(ProbeSegment, Address("ProbeRateDivisor")), rate.divisor);
    // The answer is 16 bits wide; the mask drops whatever the upper half of EAX holds.
    accepted_ = (Call(Address("ProbeStart"), 0, nullptr) & 0xFFFF) == 1;
}

uint32_t DosEngine::Address(const std::string& symbol) const {
    for (const elf_symbols::Symbol& known : symbols_)
        if (known.name == symbol) return known.address;
    throw std::runtime_error("no symbol " + symbol + " in " + elf_);
}

// A near call as the compiled code makes one: the argument in EAX
// (regparm), a 32-bit return address, CS = DS = ES = SS.
uint32_t DosEngine::Call(uint32_t function, uint32_t argument, uint64_t* instructions) {
    for (uc_x86_reg segment : {UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS}) pc_.SetReg(segment, ProbeSegment);
    pc_.SetReg(UC_X86_REG_ESP, StackTop);
    // The stack grows downwards, so the high half is pushed first and the two words read as
    // 0x0000F000.
    pc_.Push(0);
    pc_.Push(ReturnOffset);
    pc_.SetReg(UC_X86_REG_EAX, argument);
    pc_.SetReg(UC_X86_REG_EFLAGS, 0x0002);
    uint64_t count = 0;
    if (instructions) pc_.beforeInstruction = [&count] { ++count; };
    const bool ran = pc_.Run(ProbeSegment, static_cast<uint16_t>(function), Linear(ProbeSegment, ReturnOffset));
    // The hook refers to the local count, so it is removed before the check below can throw.
    pc_.beforeInstruction = nullptr;
    if (!ran || pc_.Reg(UC_X86_REG_IP) != ReturnOffset) throw std::runtime_error("the engine probe did not return");
    if (instructions) *instructions = count;
    return pc_.Reg(UC_X86_REG_EAX);
}

uint8_t DosEngine::Position() const { return pc_.Byte(Linear(ProbeSegment, Address("ProbePosition"))); }
uint8_t DosEngine::Row() const { return pc_.Byte(Linear(ProbeSegment, Address("ProbeRow"))); }
uint16_t DosEngine::SamplesLeft() const { return pc_.Word(Linear(ProbeSegment, Address("ProbeSamplesLeft"))); }

std::vector<uint8_t> DosEngine::Render(uint16_t count, uint64_t* instructions) {
    if (count > OutputBytes) throw std::invalid_argument("more samples than the probe holds");
    Call(Address("ProbeRender"), count, instructions);
    std::vector<uint8_t> samples(count);
    const uint32_t output = Linear(ProbeSegment, Address("ProbeOutput"));
    for (uint16_t i = 0; i < count; ++i) samples[i] = pc_.Byte(output + i);
    return samples;
}

}  // namespace player_test
