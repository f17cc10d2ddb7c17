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

// The module with its last `count` instruments' samples as long as a length
// holds (128 KB each), each grown where its bytes lie: inputs as large as
// libFuzzer's may grow, on either side of the memory DOS leaves a module.
Bytes WithLongestSamples(std::span<const uint8_t> module, int count) {
    Bytes longer(module.begin(), module.end());
    if (longer.size() < mod::HeaderBytes) return longer;
    const uint8_t* order = &longer[mod::OrderAt];
    size_t at = mod::HeaderBytes + (size_t{*std::max_element(order, order + mod::OrderCount)} + 1) * mod::PatternBytes;
    for (int instrument = 0; instrument < mod::InstrumentCount; ++instrument) {
        uint8_t* length = &longer[mod::InstrumentsAt + instrument * mod::InstrumentBytes + mod::LengthAt];
        const size_t bytes = (size_t{length[0]} << 8 | length[1]) * 2;
        at = std::min(at + bytes, longer.size());
        if (instrument < mod::InstrumentCount - count) continue;
        length[0] = length[1] = 0xFF;
        Bytes added(size_t{UINT16_MAX} * 2 - bytes);
        for (size_t i = 0; i < added.size(); ++i) added[i] = static_cast<uint8_t>(i);
        longer.insert(longer.begin() + long(at), added.begin(), added.end());
        at += added.size();
    }
    return longer;
}
}  // namespace

std::vector<Seed> ModuleSeeds(std::span<const uint8_t> tolvu) {
    const Bytes small = test_module::TwoPositionSongFile();
    return {
        {"tolvu", Bytes(tolvu.begin(), tolvu.end())},
        {"tolvu_with_the_longest_sample", WithLongestSamples(tolvu, 1)},
        {"tolvu_with_3_longest_samples", WithLongestSamples(tolvu, 3)},   // about 440 KB: it plays
        {"tolvu_with_7_longest_samples", WithLongestSamples(tolvu, 7)},   // about 960 KB: too large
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
