#pragma once

#include <array>

namespace korva {

// Chebyshev interpolation in any number type: the n nodes of the first kind
// on [-1, 1] and the series sum c_j T_j(x) through values there, the
// coefficients lowest first (the shipped series are summed by Clenshaw's
// recurrence, states/chebyshev_series.h).

template <class Real>
Real pi() {
    return Real(4.0) * atan(Real(1.0));
}

template <class Real>
Real cosine(const Real& angle) {
    return sin(angle + pi<Real>() / Real(2.0));
}

// theta_k = (2k + 1) pi / (2n); the node is cos(theta_k).
template <class Real>
Real nodeAngle(int k, int n) {
    return Real(2 * k + 1) * pi<Real>() / Real(2 * n);
}

// c_j = (2 / n) sum_k f(cos theta_k) cos(j theta_k), the first halved.
template <class Real, std::size_t n>
std::array<Real, n> chebyshevSeriesOf(const std::array<Real, n>& values) {
    const int count = static_cast<int>(n);
    std::array<Real, n> c;
    for (int j = 0; j < count; ++j) {
        Real sum(0.0);
        for (int k = 0; k < count; ++k) {
            sum += values[k] * cosine(Real(j) * nodeAngle<Real>(k, count));
        }
        c[j] = sum * Real(j == 0 ? 1.0 : 2.0) / Real(count);
    }
    return c;
}

}  // namespace korva
