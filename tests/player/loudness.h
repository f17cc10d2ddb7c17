// The loudness envelope of a mono signal: its RMS over consecutive windows.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace player_test {

std::vector<double> LoudnessEnvelope(std::span<const double> signal, size_t window);
// Pearson's correlation of two series over the length of the shorter.
double Correlation(std::span<const double> a, std::span<const double> b);

}  // namespace player_test
