// The virtual DOS's current directory: here when dorvane.exe is here, else
// the installed data folder when it holds it, else here.
#include "machines/linux/drive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(Drive, HereWhenTheProgramIsHereElseTheInstalledFolder) {
    const fs::path root = fs::temp_directory_path() / ("dorvane-drive-" + std::to_string(::getpid()));
    struct Case {
        const char* what;
        bool programHere, programInstalled;
        const char* chosen;
    };
    const Case cases[] = {
        {"both", true, true, "here"},
        {"only here", true, false, "here"},
        {"only installed", false, true, "installed"},
        {"neither: here, to report the missing file", false, false, "here"},
    };
    for (const auto& [what, programHere, programInstalled, chosen] : cases) {
        SCOPED_TRACE(what);
        fs::remove_all(root);
        for (const char* folder : {"here", "installed"}) fs::create_directories(root / folder);
        if (programHere) std::ofstream(root / "here" / "dorvane.exe");
        if (programInstalled) std::ofstream(root / "installed" / "dorvane.exe");
        EXPECT_EQ(host::ChooseDrive(root / "here", root / "installed"), root / chosen);
    }
    fs::remove_all(root);
}

}  // namespace
