// Which host folder the virtual DOS sees as its current directory.
#pragma once

#include <filesystem>

namespace host {

// Where an installed `dorvane` keeps dorvane.exe and tolvu.mod, relative to
// the program itself: <prefix>/games/dorvane reads <prefix>/share/games/dorvane.
constexpr const char* DataFolderFromProgram = "../share/games/dorvane";

// `current` when it holds dorvane.exe, else `installed` when that does,
// else `current` (where the intro then reports the missing file).
std::filesystem::path ChooseDrive(const std::filesystem::path& current, const std::filesystem::path& installed);

// The installed data folder of the running program.
std::filesystem::path InstalledDataFolder();

}  // namespace host
