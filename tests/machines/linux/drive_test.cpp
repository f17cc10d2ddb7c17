// The virtual DOS's current directory: the first folder looked at that holds
// dorvane.exe (here, the program's own folder, the installed data folder),
// else here; and what a run says when none holds it.
#include "machines/linux/drive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(Drive, TheFirstFolderThatHoldsTheProgramElseHere) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folders.
    const fs::path root = fs::temp_directory_path() / ("dorvane-drive-" + std::to_string(::getpid()));
    struct Case {
        const char* what;
        std::vector<const char*> holding;
        const char* chosen;
        // A case that leaves the name out gets this default; only the upper and mixed case ones
        // give their own.
        const char* name = "dorvane.exe";  // as the folders hold it
    };
    const Case cases[] = {
        {"all three", {"here", "beside", "installed"}, "here"},
        {"only here", {"here"}, "here"},
        {"beside the program and installed", {"beside", "installed"}, "beside"},
        {"only beside the program", {"beside"}, "beside"},
        {"only installed", {"installed"}, "installed"},
        {"none: here, to report the missing file", {}, "here"},
        {"here and beside, in upper case as the DOS release unzips", {"here", "beside"}, "here", "DORVANE.EXE"},
        {"only installed, in mixed case", {"installed"}, "installed", "Dorvane.Exe"},
    };
    // The order is the priority: with beside and installed both holding the program, beside wins
    // because it comes earlier.
    const std::vector<fs::path> candidates = {root / "here", root / "beside", root / "installed"};
    for (const auto& [what, holding, chosen, name] : cases) {
        SCOPED_TRACE(what);
        // Starts each case from empty folders, or a program file left by the case before would
        // still be found.
        fs::remove_all(root);
        for (const auto& folder : candidates) fs::create_directories(folder);
        // The temporary stream creates an empty file and closes it at once, so the choice has only
        // the file's name to go by.
        for (const char* folder : holding) std::ofstream(root / folder / name);
        EXPECT_EQ(host::ChooseDrive(candidates), root / chosen);
    }
    fs::remove_all(root);
}

TEST(Drive, CandidatesAreHereTheProgramsFolderAndItsDataFolder) {
    const std::vector<fs::path> candidates = host::DriveCandidates();
    // The link leads to the running test binary, so the program's own folder is here the test's.
    const fs::path program = fs::read_symlink("/proc/self/exe");
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], ".");
    EXPECT_EQ(candidates[1], program.parent_path());
    // Paths compare element by element, so the ".." has to be folded first: a program in /opt/bin
    // gives /opt/share/games/dorvane.
    EXPECT_EQ(candidates[2], (program.parent_path() / "../share/games/dorvane").lexically_normal());
}

TEST(Drive, TheHintNamesEveryFolderLookedAtAndTheOption) {
    const std::vector<fs::path> looked = {"/a", "/b", "/c"};
    // These folders need not exist: the hint only lists them, with "and" before the last.
    EXPECT_EQ(host::MissingProgramHint(looked),
              "dorvane: dorvane.exe is not in /a, /b and /c; --drive DIR names the folder that holds it");
    EXPECT_EQ(host::MissingProgramHint(std::span(looked).first(1)),
              "dorvane: dorvane.exe is not in /a; --drive DIR names the folder that holds it");
    const std::vector<fs::path> relative = {"."};
    // A relative folder is reported as the absolute path it stands for, since "." would tell the
    // reader little.
    EXPECT_EQ(host::MissingProgramHint(relative), "dorvane: dorvane.exe is not in " +
                                                      fs::current_path().string() +
                                                      "; --drive DIR names the folder that holds it");
}

}  // namespace
