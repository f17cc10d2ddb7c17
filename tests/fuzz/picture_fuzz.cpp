// libFuzzer target: LoadPicture on the virtual PC for any bytes after
// PictureOffset, held against the oracle's own decoder.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_folder.h"
#include "picture_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Folder folder;
    static fuzz::PictureOracle oracle(folder.path);
    const std::string fault = oracle.Check({data, size});
    if (!fault.empty()) {
        std::fprintf(stderr, "picture_fuzz: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
