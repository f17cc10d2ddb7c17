// libFuzzer target: LoadPicture on the virtual PC for any bytes after
// PictureOffset, held against the oracle's own decoder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "picture_oracle.h"

namespace {
struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dorvane-fuzz-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Folder() { std::filesystem::remove_all(path); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    static fuzz::PictureOracle oracle(folder.path);
    const std::string fault = oracle.Check({data, size});
    if (!fault.empty()) {
        std::fprintf(stderr, "picture_fuzz: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
