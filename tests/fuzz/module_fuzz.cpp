// libFuzzer target: the host player's module loading for any bytes named
// tolvu.mod, held to the oracle's rules.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_folder.h"
#include "module_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Folder folder;
    static fuzz::ModuleOracle oracle(folder.path);
    uint16_t status = 0;
    const std::string fault = oracle.Check({data, size}, status);
    if (!fault.empty()) {
        std::fprintf(stderr, "module_fuzz: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
