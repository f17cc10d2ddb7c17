// One rule for which modules play, memory included: at the sizes around
// what DOS leaves the intro, dorvane.exe (on the emulated PC, given the
// block DOSBox gives it), the virtual PC of the Linux program and the page,
// and the page's worklet take the same modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "intro/module_player.h"
#include "machines/pc/engine_module.h"
#include "machines/pc/program_memory.h"
#include "machines/web/worklet/music_engine.h"
#include "player/module_memory.h"
#include "support/elf_symbols.h"
#include "support/fake_dos.h"
#include "support/host_machine.h"
#include "support/test_module.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint16_t MusicStatusOffset = 4;          // in MusicSettings
constexpr uint32_t SampleParagraphs = 0xFFF8 / 8;  // the longest sample of whole paragraphs

Bytes ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ModuleMemory : public HostMachine {
protected:
    const Bytes program = ReadFile(DOS_PROGRAM);
    const uint32_t programParagraphs = pc::ProgramParagraphs(program);
    // What the intro's module may take on the virtual PC, in paragraphs.
    const uint32_t limit = pc::ModuleMemoryBytes(programParagraphs) / player::ParagraphBytes;

    uint16_t HostStatus(const Bytes& module) {
        WriteFile("tolvu.mod", module);
        uint16_t status = 0xFFFF;
        PlayerStart(status, 7, 12000, 0, 4, MakeText("tolvu.mod"));
        PlayerStop();
        return status;
    }

    uint16_t DosStatus(const Bytes& module) {
        real_mode::SoundMachine sound{.module = module};
        sound.freeParagraphs = static_cast<uint16_t>(pc::LargestFreeBlock(programParagraphs));
        real_mode::FakeDos dos(program,
                               {real_mode::OpenOutcome::Found, real_mode::KeyTestEvent::None, false, sound, 1});
        dos.Run();
        const auto settings = elf_symbols::FindSymbol(DOS_PROGRAM_ELF, "MusicSettings");
        return dos.ProgramWord(static_cast<uint16_t>(settings.address + MusicStatusOffset));
    }

    // As the page hands it on: as much of the file as the engine reads.
    static uint16_t WorkletStatus(const Bytes& module) {
        const auto fileBytes = static_cast<uint32_t>(module.size());
        const uint32_t read = pc::ModuleBytesRead(module.data(), std::min<uint32_t>(fileBytes, mod::HeaderBytes), fileBytes);
        uint8_t* buffer = MusicFileBuffer(read);
        if (!buffer) return PlayerOutOfMemory;
        std::copy_n(module.begin(), read, buffer);
        return StartMusic(fileBytes, 12000);
    }

    void SetUp() override { WriteFile("dorvane.exe", program); }
};

// DOSBox leaves dorvane.exe the block from its PSP at 0192h to 9FFEh, less
// its own memory and a block's header; the module's parts and the DOS
// mixer's table of products must fit in it.
TEST_F(ModuleMemory, EveryMachineTakesAModuleUpToTheLimitAndNoneAParagraphPast) {
    ASSERT_GT(programParagraphs, 0u);
    EXPECT_GT(limit * player::ParagraphBytes, 540u * 1024) << "a module of 540 KB plays";
    const std::pair<uint32_t, uint16_t> cases[] = {{limit - 1, PlayerPlaying},
                                                   {limit, PlayerPlaying},
                                                   {limit + 1, PlayerOutOfMemory},
                                                   {limit + 64, PlayerOutOfMemory}};
    // Garbage past the samples, as some trackers and packers leave, is never
    // read: a file far larger than conventional memory plays when its parts fit.
    constexpr size_t Garbage = 300 * 1024;
    for (const auto& [paragraphs, status] : cases) {
        for (const size_t garbage : {size_t{0}, Garbage}) {
            SCOPED_TRACE(testing::Message() << paragraphs << " paragraphs, " << garbage << " bytes of garbage after");
            Bytes module = test_module::ModuleTakingParagraphs(paragraphs);
            module.resize(module.size() + garbage, 0x5A);
            EXPECT_EQ(DosStatus(module), status) << "dorvane.exe";
            EXPECT_EQ(HostStatus(module), status) << "the virtual PC";
            if (status == PlayerPlaying) {
                EXPECT_EQ(WorkletStatus(module), PlayerPlaying) << "the page's worklet";
            }
        }
    }
}

}  // namespace
