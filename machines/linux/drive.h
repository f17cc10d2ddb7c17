// Which host folder the virtual DOS sees as its current directory.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace host {

// Where an installed `dorvane` keeps dorvane.exe and tolvu.mod, relative to
// the program itself: <prefix>/games/dorvane reads <prefix>/share/games/dorvane.
constexpr const char* DataFolderFromProgram = "../share/games/dorvane";

// The folders a run without --drive may take, in order: the current
// directory ("."), the running program's own folder, its installed data folder.
std::vector<std::filesystem::path> DriveCandidates();

// The first of `candidates` that holds dorvane.exe, else the first (where the
// intro then reports the missing file).
std::filesystem::path ChooseDrive(std::span<const std::filesystem::path> candidates);

bool HoldsProgram(const std::filesystem::path& folder);

// The line that follows the run-time error report when dorvane.exe was in
// none of the folders `looked` at: where it was looked for (as absolute
// paths), and --drive.
std::string MissingProgramHint(std::span<const std::filesystem::path> looked);

}  // namespace host
