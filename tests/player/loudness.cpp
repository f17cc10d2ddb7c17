/*
 * Reduces audio to a coarse loudness curve and scores how alike two such curves are in shape,
 * whatever their gain.
 */
#include "loudness.h"

#include <algorithm>
#include <cmath>

namespace player_test {

std::vector<double> LoudnessEnvelope(std::span<const double> signal, size_t window) {
    std::vector<double> envelope;
    // A tail shorter than the window is dropped: 250 samples at window 120 give 2 values. The
    // window must be above 0, or the loop never advances.
    for (size_t at = 0; at + window <= signal.size(); at += window) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i) sum += signal[i] * signal[i];
        envelope.push_back(std::sqrt(sum / static_cast<double>(window)));
    }
    return envelope;
}

double Correlation(std::span<const double> a, std::span<const double> b) {
    const size_t n = std::min(a.size(), b.size());
    double meanA = 0, meanB = 0;
    for (size_t i = 0; i < n; ++i) meanA += a[i], meanB += b[i];
    meanA /= static_cast<double>(n);
    meanB /= static_cast<double>(n);
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    // The 1/n factors cancel, so plain sums do. An empty or all-zero series gives 0 / 0, a NaN,
    // which fails a >= check.
    return ab / std::sqrt(aa * bb);
}

}  // namespace player_test
