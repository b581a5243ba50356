#pragma once
// Measurements shared by the audio tests.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace audiotest {

inline int Peak(const std::vector<int16_t>& s, size_t channel = 0, size_t stride = 1) {
    int p = 0;
    for (size_t i = channel; i < s.size(); i += stride) p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

inline double Mean(const std::vector<int16_t>& s, size_t channel = 0, size_t stride = 1) {
    double m = 0;
    size_t n = 0;
    for (size_t i = channel; i < s.size(); i += stride, ++n) m += s[i];
    return n ? m / n : 0.0;
}

inline double Energy(const std::vector<int16_t>& s, size_t from, size_t to, size_t channel = 0, size_t stride = 1) {
    double e = 0;
    for (size_t i = from; i < to; ++i) {
        const double x = s[i * stride + channel];
        e += x * x;
    }
    return e;
}

// Sign changes of one channel between frames [from, to).
inline int ZeroCrossings(const std::vector<int16_t>& s, size_t from, size_t to, size_t channel = 0, size_t stride = 1) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((s[(i - 1) * stride + channel] >= 0) != (s[i * stride + channel] >= 0)) ++n;
    return n;
}

// Adjacent-frame differences of one channel, sorted, including the jump from the last frame to the first.
inline std::vector<int> SortedSteps(const std::vector<int16_t>& s, size_t channel, size_t stride) {
    std::vector<int> d;
    const size_t frames = s.size() / stride;
    for (size_t i = 1; i < frames; ++i) d.push_back(std::abs(s[i * stride + channel] - s[(i - 1) * stride + channel]));
    std::sort(d.begin(), d.end());
    return d;
}

}  // namespace audiotest
