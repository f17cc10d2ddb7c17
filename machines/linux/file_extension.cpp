/*
 * Isolates a path's extension and puts it into lower case.
 */
#include "machines/linux/file_extension.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace host {

std::string LowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // tolower is undefined for negative values, hence the unsigned char.
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

}  // namespace host
