/*
 * Finds the host folder that becomes the virtual DOS's current directory. DriveCandidates lists
 * the places, ChooseDrive takes the first that HoldsProgram accepts, and MissingProgramHint words
 * the message for when none did.
 */
#include "machines/linux/drive.h"

#include <algorithm>

#include "intro/machine.h"
#include "machines/pc/dos_files.h"

namespace host {

// By DOS's rule, blind to case: a folder of the DOS release holds DORVANE.EXE.
bool HoldsProgram(const std::filesystem::path& folder) {
    std::error_code error;
    // With the error argument a folder that cannot be read gives false instead of an exception.
    return std::filesystem::exists(pc::HostPath(folder, ExecutableFileName), error);
}

std::vector<std::filesystem::path> DriveCandidates() {
    const std::filesystem::path current = ".";
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without the program's own path the two folders derived from it are unknown, so the current
    // one remains.
    if (error) return {current};
    return {current, program.parent_path(), (program.parent_path() / DataFolderFromProgram).lexically_normal()};
}

std::filesystem::path ChooseDrive(std::span<const std::filesystem::path> candidates) {
    for (const auto& folder : candidates)
        if (HoldsProgram(folder)) return folder;
    // Needs at least one candidate, as front() of an empty span is undefined.
    return candidates.front();
}

std::string MissingProgramHint(std::span<const std::filesystem::path> looked) {
    std::vector<std::string> shown;  // each folder once: here may be the program's own
    for (const auto& folder : looked) {
        std::error_code error;
        std::filesystem::path path = std::filesystem::absolute(folder, error).lexically_normal();
        if (error) path = folder;
        if (!path.has_filename() && path != path.root_path()) path = path.parent_path();  // "/x/." is /x
        if (std::ranges::find(shown, path.string()) == shown.end()) shown.push_back(path.string());
    }
    std::string folders;
    for (size_t i = 0; i < shown.size(); ++i) {
        // The last folder is joined by "and": three read "a, b and c", two "a and b".
        if (i > 0) folders += i + 1 == shown.size() ? " and " : ", ";
        folders += shown[i];
    }
    return std::string("dorvane: ") + ExecutableFileName + " is not in " + folders +
           "; --drive DIR names the folder that holds it";
}

}  // namespace host
