// A fuzz target's folder of its own under the system's temporary folder,
// removed at exit.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace fuzz {

struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dorvane-fuzz-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

}  // namespace fuzz
