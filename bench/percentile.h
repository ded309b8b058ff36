#pragma once
// The p-th fraction (0..1) of a set of samples, for the benchmark programs' reports.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace bw::bench {

inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace bw::bench
