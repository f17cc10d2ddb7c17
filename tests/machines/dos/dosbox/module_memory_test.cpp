// DOSBox leaves dorvane.exe the memory the virtual PC's DOS gives the intro
// for its module: one whose parts take a little less than the virtual PC's
// limit plays in DOSBox too, one that takes a little more plays nowhere.
// The block DOS gives moves with what DOSBox holds below the program: from
// an autoexec as dosbox.conf's, a program of ours finds the block the
// virtual PC counts with; from this session's batch file dorvane.exe finds
// 19 paragraphs less.
#include <fstream>
#include <vector>

#include "dosbox_test.h"
#include "machines/pc/program_memory.h"
#include "player/module_memory.h"
#include "support/test_module.h"

namespace {

constexpr uint32_t Margin = 32;  // paragraphs either side of the limit

struct Case {
    const char* name;
    int paragraphsPastTheLimit;
    bool plays;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class DosModuleMemory : public DosBoxTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DosModuleMemory, PlaysAModuleBelowTheVirtualPcsLimitAndNoneAbove) {
    std::ifstream exe(dosProgram, std::ios::binary);
    std::vector<uint8_t> header(64);
    exe.read(reinterpret_cast<char*>(header.data()), std::streamsize(header.size()));
    const uint32_t limit = pc::ModuleMemoryBytes(pc::ProgramParagraphs(header)) / player::ParagraphBytes;
    ASSERT_GT(limit, Margin);
    const std::vector<uint8_t> module =
        test_module::ModuleTakingParagraphs(static_cast<uint32_t>(int(limit) + GetParam().paragraphsPastTheLimit));
    const auto file = std::filesystem::path(DOSBOX_RUNS_DIR) / (std::string(GetParam().name) + ".mod");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(module.data()), std::streamsize(module.size()));
    session.AddFile(file, "TOLVU.MOD");
    session.Line("PUTKEY");  // the intro ends at the end of its first character
    session.Line("DORVANE.EXE >OUT.TXT");
    ASSERT_TRUE(session.Run({.cycles = dosbox::FastCycles, .captureAudio = true}));
    double peak = 0;
    for (const double sample : session.AudioCapture()) peak = std::max(peak, sample < 0 ? -sample : sample);
    if (GetParam().plays) {
        EXPECT_GT(peak, 0.01) << "silent, a module of " << limit + GetParam().paragraphsPastTheLimit << " paragraphs";
    } else {
        EXPECT_EQ(peak, 0.0) << "plays, a module of " << limit + GetParam().paragraphsPastTheLimit << " paragraphs";
    }
}

INSTANTIATE_TEST_SUITE_P(AroundTheLimit, DosModuleMemory,
                         ::testing::Values(Case{"JustBelow", -int(Margin), true}, Case{"JustAbove", int(Margin), false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
