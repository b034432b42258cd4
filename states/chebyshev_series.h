#pragma once

#include <array>
#include <cstddef>
#include <utility>

namespace korva {

// sum c_j T_j(x), j < n, by Clenshaw's recurrence, coefficients lowest first,
// for several series at one x at once: their recurrences interleave, each
// series' b held in registers (the fold expands one line per series).
// Only + and x, in this order, so that every platform rounds alike. In the
// loop c_j - b2 comes first, so that each step waits on the last one for one
// product and one sum; the last step adds c_0 last, its one rounding at the
// scale of the sum.
template <std::size_t N, std::size_t... q>
std::array<double, N> chebyshevSeries(const std::array<const double*, N>& c, int n, double x,
                                      std::index_sequence<q...>) {
    std::array<double, N> b1{}, b2{};
    const double twoX = 2.0 * x;
    for (int j = n - 1; j >= 1; --j) {
        ((b2[q] = std::exchange(b1[q], (c[q][j] - b2[q]) + twoX * b1[q])), ...);
    }
    return {(x * b1[q] - b2[q] + c[q][0])...};
}

template <std::size_t N>
std::array<double, N> chebyshevSeries(const std::array<const double*, N>& c, int n, double x) {
    return chebyshevSeries(c, n, x, std::make_index_sequence<N>());
}

// The same sums and their slopes in x, sum c_j T_j'(x): Clenshaw's
// recurrence differentiated alongside it, b'_j = 2 b_{j+1} + 2x b'_{j+1} -
// b'_{j+2} and f' = b_1 + x b'_1 - b'_2. Only + and x, as above. Two steps a
// turn, the running terms' roles swapped between them, so that none is
// copied.
template <std::size_t N>
struct SeriesAndSlopes {
    std::array<double, N> value;
    std::array<double, N> slope;
};

template <std::size_t N, std::size_t... q>
SeriesAndSlopes<N> chebyshevSeriesAndSlopes(const std::array<const double*, N>& c, int n, double x,
                                             std::index_sequence<q...>) {
    // b1, d1: b_{j+1} and b'_{j+1} at the top of the loop; b2, d2: j + 2.
    std::array<double, N> b1{}, b2{}, d1{}, d2{};
    const double twoX = 2.0 * x;
    int j = n - 1;
    for (; j >= 2; j -= 2) {
        ((d2[q] = (2.0 * b1[q] - d2[q]) + twoX * d1[q]), ...);
        ((b2[q] = (c[q][j] - b2[q]) + twoX * b1[q]), ...);
        ((d1[q] = (2.0 * b2[q] - d1[q]) + twoX * d2[q]), ...);
        ((b1[q] = (c[q][j - 1] - b1[q]) + twoX * b2[q]), ...);
    }
    if (j == 1) {
        ((d2[q] = (2.0 * b1[q] - d2[q]) + twoX * d1[q]), ...);
        ((b2[q] = (c[q][1] - b2[q]) + twoX * b1[q]), ...);
        return {{(x * b2[q] - b1[q] + c[q][0])...}, {(x * d2[q] - d1[q] + b2[q])...}};
    }
    return {{(x * b1[q] - b2[q] + c[q][0])...}, {(x * d1[q] - d2[q] + b1[q])...}};
}

template <std::size_t N>
SeriesAndSlopes<N> chebyshevSeriesAndSlopes(const std::array<const double*, N>& c, int n, double x) {
    return chebyshevSeriesAndSlopes(c, n, x, std::make_index_sequence<N>());
}

inline double chebyshevSeries(const double* c, int n, double x) {
    return chebyshevSeries<1>({c}, n, x)[0];
}

}  // namespace korva
