#include "openmpt_reference.h"

#include <libopenmpt/libopenmpt.hpp>

#include <stdexcept>

namespace player_test {

std::vector<size_t> OpenmptRowStarts(std::span<const uint8_t> file, int mixRate, int rows) {
    openmpt::module module(file.data(), file.size());  // throws for a file it refuses
    std::vector<size_t> starts;
    int lastRow = -1, lastOrder = -1;
    float sample = 0;
    for (size_t at = 0; static_cast<int>(starts.size()) < rows; ++at) {
        if (module.read(mixRate, 1, &sample) != 1) throw std::runtime_error("libopenmpt: the song ended");
        // The row and order of the sample just rendered.
        const int row = module.get_current_row(), order = module.get_current_order();
        if (row != lastRow || order != lastOrder) starts.push_back(at);
        lastRow = row;
        lastOrder = order;
    }
    return starts;
}

}  // namespace player_test
