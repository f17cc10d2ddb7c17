#include "machines/linux/drive.h"

#include "intro/machine.h"

namespace host {
namespace {
bool HoldsProgram(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::exists(folder / ExecutableFileName, error);
}
}  // namespace

std::filesystem::path ChooseDrive(const std::filesystem::path& current, const std::filesystem::path& installed) {
    if (!HoldsProgram(current) && HoldsProgram(installed)) return installed;
    return current;
}

std::filesystem::path InstalledDataFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return (program.parent_path() / DataFolderFromProgram).lexically_normal();
}

}  // namespace host
