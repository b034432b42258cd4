#pragma once

namespace korva {

// sum c_j T_j(x), j < n, by Clenshaw's recurrence, coefficients lowest first.
// Only + and x, in this order, so that every platform rounds alike.
inline double chebyshevSeries(const double* c, int n, double x) {
    double b1 = 0.0, b2 = 0.0;
    for (int j = n - 1; j >= 1; --j) {
        const double b = 2.0 * x * b1 - b2 + c[j];
        b2 = b1;
        b1 = b;
    }
    return x * b1 - b2 + c[0];
}

}  // namespace korva
