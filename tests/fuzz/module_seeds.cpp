/*
 * Builds the starting inputs by damaging or growing two sound modules, each step working on a
 * copy, so one small module serves several seeds.
 */
#include "module_seeds.h"

#include <algorithm>

#include "player/mod_format.h"
#include "support/test_module.h"

namespace fuzz {
namespace {
using Bytes = std::vector<uint8_t>;

Bytes Prefix(std::span<const uint8_t> bytes, size_t length) {
    return Bytes(bytes.begin(), bytes.begin() + long(std::min(length, bytes.size())));
}

// The array type makes the compiler hold a signature to its exact length plus the closing zero, so
// four zero bytes pass too. The module must reach past the signature.
Bytes WithSignature(Bytes module, const char (&signature)[mod::SignatureBytes + 1]) {
    std::copy_n(signature, mod::SignatureBytes, module.begin() + mod::SignatureAt);
    return module;
}

// The module with its last instrument's sample as long as a length holds
// (128 KB), the file grown to hold it: libFuzzer's inputs may grow as large.
Bytes WithLongestLastSample(std::span<const uint8_t> module) {
    Bytes longer(module.begin(), module.end());
    if (longer.size() < mod::HeaderBytes) return longer;
    uint8_t* length = &longer[mod::InstrumentsAt + (mod::InstrumentCount - 1) * mod::InstrumentBytes + mod::LengthAt];
    // The length is big-endian and counts words. With 1000 words stored, 64535 more are needed, so
    // 129070 bytes are added to reach 131070.
    const size_t words = size_t{length[0]} << 8 | length[1];
    length[0] = length[1] = 0xFF;
    for (size_t i = 0; i < (UINT16_MAX - words) * 2; ++i) longer.push_back(static_cast<uint8_t>(i));
    return longer;
}
}  // namespace

std::vector<Seed> ModuleSeeds(std::span<const uint8_t> tolvu) {
    const Bytes small = test_module::TwoPositionSongFile();
    return {
        {"tolvu", Bytes(tolvu.begin(), tolvu.end())},
        {"tolvu_with_the_longest_sample", WithLongestLastSample(tolvu)},
        {"small", small},
        {"small_flt4", WithSignature(small, "FLT4")},
        {"small_8chn", WithSignature(small, "8CHN")},
        {"small_no_signature", WithSignature(small, "\0\0\0\0")},
        {"small_without_its_last_byte", Prefix(small, small.size() - 1)},
        {"header_only", Prefix(small, mod::HeaderBytes)},
        {"cut_in_the_header", Prefix(small, mod::HeaderBytes / 2)},
        {"nothing", {}},
    };
}

}  // namespace fuzz
