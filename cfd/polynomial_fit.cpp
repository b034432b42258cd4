/*
 * Fits one property to a polynomial in T and reproduces the solver's own evaluation of the result.
 * fitMinimaxRelative maps the samples to x in [-1, 1], builds one Chebyshev basis row per sample,
 * and runs reweighted least squares through leastSquares, keeping the round with the smallest
 * worst relative error. It then converts those coefficients to plain powers of T. The evaluate and
 * integral functions repeat the solver's term-by-term sum, so the checks measure what the solver
 * will compute, and the spread functions bound the rounding of those sums.
 */
#include "cfd/polynomial_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace korva::cfd {

// Each power comes from one more multiplication and is added at once: for T = 300 the c2 term uses
// 300*300 = 90000. Keeping this order keeps the rounding in step with the term-by-term sum.
double evaluateAsSolver(const Coefficients& c, double T) {
    double value = c[0];
    double power = 1;
    for (int k = 1; k < maximumCoefficients; ++k) {
        power *= T;
        value += c[k] * power;
    }
    return value;
}

double evaluationSpread(const Coefficients& c, double T) {
    double magnitude = std::fabs(c[0]);
    double power = 1;
    for (int k = 1; k < maximumCoefficients; ++k) {
        power *= T;
        magnitude += std::fabs(c[k] * power);
    }
    // Sixteen machine epsilons of the sum of absolute terms: with terms totalling 2000, the bound
    // is about 16 * 2.2e-16 * 2000, roughly 7.1e-12.
    return 16 * std::numeric_limits<double>::epsilon() * magnitude;
}

// Unlike evaluationSpread, term k here is c_k/(k+1) times T^(k+1), so power is raised before the
// first term is added.
double integralSpread(const Coefficients& c, double T) {
    double magnitude = 0;
    double power = 1;
    for (int k = 0; k < maximumCoefficients; ++k) {
        power *= T;
        magnitude += std::fabs(c[k] / (k + 1) * power);
    }
    return 16 * std::numeric_limits<double>::epsilon() * magnitude;
}

namespace {

// The solver's integral polynomial has one coefficient more: c_k/(k+1) for T^(k+1).
double integralPolynomial(const Coefficients& c, double T) {
    // Same order as evaluateAsSolver but one power higher; there is no constant term, since one
    // would cancel in integralAsSolver anyway.
    double value = 0;
    double power = 1;
    for (int k = 0; k < maximumCoefficients; ++k) {
        power *= T;
        value += c[k] / (k + 1) * power;
    }
    return value;
}

// c1 T + c2 T^2 / 2 + ... : the integral of (cp - c0) / T.
double integralOverTPolynomial(const Coefficients& c, double T) {
    // k starts at 1 because c0/T integrates to a logarithm, which integralOverTAsSolver adds
    // separately.
    double value = 0;
    double power = 1;
    for (int k = 1; k < maximumCoefficients; ++k) {
        power *= T;
        value += c[k] / k * power;
    }
    return value;
}

using Wide = long double;

// Solves the least-squares problem min |A c - y| (rows x n, row-major) by
// Householder reflections; n at most eight, so plain loops do.
std::vector<Wide> leastSquares(std::vector<Wide> A, std::vector<Wide> y, std::size_t rows, std::size_t n) {
    // Column by column, a Householder reflection zeroes everything below the diagonal of A and is
    // applied to y as well, leaving an upper triangle and the rotated right-hand side.
    for (std::size_t j = 0; j < n; ++j) {
        Wide norm = 0;
        for (std::size_t i = j; i < rows; ++i) {
            norm += A[i * n + j] * A[i * n + j];
        }
        norm = std::sqrt(norm);
        // An all-zero column below the diagonal has nothing to reflect; its diagonal then stays
        // zero and back substitution gives that coefficient 0.
        if (norm == 0) {
            continue;
        }
        // alpha takes the sign opposite to the diagonal entry, so v[j] = A[j][j] - alpha adds
        // magnitudes instead of cancelling them.
        const Wide alpha = A[j * n + j] > 0 ? -norm : norm;
        std::vector<Wide> v(rows, 0);
        for (std::size_t i = j; i < rows; ++i) {
            v[i] = A[i * n + j];
        }
        v[j] -= alpha;
        Wide vv = 0;
        for (std::size_t i = j; i < rows; ++i) {
            vv += v[i] * v[i];
        }
        if (vv == 0) {
            continue;
        }
        for (std::size_t k = j; k < n; ++k) {
            Wide dot = 0;
            for (std::size_t i = j; i < rows; ++i) {
                dot += v[i] * A[i * n + k];
            }
            const Wide f = 2 * dot / vv;
            for (std::size_t i = j; i < rows; ++i) {
                A[i * n + k] -= f * v[i];
            }
        }
        Wide dot = 0;
        for (std::size_t i = j; i < rows; ++i) {
            dot += v[i] * y[i];
        }
        const Wide f = 2 * dot / vv;
        for (std::size_t i = j; i < rows; ++i) {
            y[i] -= f * v[i];
        }
    }
    std::vector<Wide> c(n, 0);
    // Back substitution runs from the last row up; the j-- > 0 form stops after j = 0 instead of
    // wrapping the unsigned index.
    for (std::size_t j = n; j-- > 0;) {
        Wide sum = y[j];
        for (std::size_t k = j + 1; k < n; ++k) {
            sum -= A[j * n + k] * c[k];
        }
        c[j] = A[j * n + j] != 0 ? sum / A[j * n + j] : 0;
    }
    return c;
}

// Chebyshev polynomials T_0..T_{n-1} at x.
void chebyshevRow(Wide x, std::size_t n, Wide* row) {
    row[0] = 1;
    if (n > 1) {
        row[1] = x;
    }
    // At x = 0.5 the recurrence gives T_2 = 2*0.5*0.5 - 1 = -0.5 and T_3 = 2*0.5*(-0.5) - 0.5 =
    // -1.
    for (std::size_t k = 2; k < n; ++k) {
        row[k] = 2 * x * row[k - 1] - row[k - 2];
    }
}

}  // namespace

double integralAsSolver(const Coefficients& c, double T0, double T) {
    return integralPolynomial(c, T) - integralPolynomial(c, T0);
}

double integralOverTAsSolver(const Coefficients& c, double T0, double T) {
    return c[0] * std::log(T / T0) + (integralOverTPolynomial(c, T) - integralOverTPolynomial(c, T0));
}

std::vector<double> chebyshevPoints(double lower, double upper, std::size_t n) {
    std::vector<double> T(n);
    for (std::size_t i = 0; i < n; ++i) {
        // -cos(pi i/(n-1)) runs from -1 to 1, so points ascend from lower to upper and crowd near
        // the ends: n = 3 on [300, 400] gives about 300, 350, 400.
        const double x = n == 1 ? 0.0 : -std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1));
        T[i] = 0.5 * (lower + upper) + 0.5 * (upper - lower) * x;
    }
    // Setting the ends exactly removes the cosine's rounding, so the samples include both ends of
    // the range bit for bit; a single point ends up at upper.
    T.front() = lower;
    T.back() = upper;
    return T;
}

Coefficients fitMinimaxRelative(const FitSamples& samples, int count) {
    // A count outside 1..8 is clamped, so 0 fits a constant and 12 fits eight coefficients.
    const std::size_t n = static_cast<std::size_t>(std::clamp(count, 1, maximumCoefficients));
    const std::size_t m = samples.T.size();
    const Wide mid = (static_cast<Wide>(samples.lower) + samples.upper) / 2;
    const Wide half = (static_cast<Wide>(samples.upper) - samples.lower) / 2;
    std::vector<Wide> basis(m * n);
    for (std::size_t i = 0; i < m; ++i) {
        chebyshevRow((samples.T[i] - mid) / half, n, &basis[i * n]);
    }
    // Lawson: weighted least squares of the relative residual, each point's
    // weight grown by its residual, converges to the least maximum; the best
    // round is kept.
    std::vector<Wide> weight(m, Wide(1) / static_cast<Wide>(m));
    std::vector<Wide> best;
    Wide bestError = std::numeric_limits<Wide>::infinity();
    for (int round = 0; round < 300; ++round) {
        std::vector<Wide> A(m * n), y(m);
        for (std::size_t i = 0; i < m; ++i) {
            // Dividing each row by the sample's value makes the residual relative; the square root
            // of the weight makes each squared residual carry the weight itself.
            const Wide w = std::sqrt(weight[i]) / samples.value[i];
            for (std::size_t k = 0; k < n; ++k) {
                A[i * n + k] = w * basis[i * n + k];
            }
            y[i] = w * samples.value[i];
        }
        const std::vector<Wide> c = leastSquares(std::move(A), std::move(y), m, n);
        Wide worst = 0, total = 0;
        std::vector<Wide> residual(m);
        for (std::size_t i = 0; i < m; ++i) {
            Wide p = 0;
            for (std::size_t k = 0; k < n; ++k) {
                p += c[k] * basis[i * n + k];
            }
            residual[i] = std::fabs((p - samples.value[i]) / samples.value[i]);
            worst = std::max(worst, residual[i]);
        }
        if (worst < bestError) {
            bestError = worst;
            best = c;
        }
        for (std::size_t i = 0; i < m; ++i) {
            // Badly fitted points gain weight and well-fitted ones lose it, pushing the next round
            // toward equal errors. A zero or NaN total stops the loop, since !(total > 0) is then
            // true.
            weight[i] *= residual[i];
            total += weight[i];
        }
        if (!(total > 0)) {
            break;
        }
        for (std::size_t i = 0; i < m; ++i) {
            weight[i] /= total;
        }
    }
    // Chebyshev to powers of x, then x = (T - mid) / half to powers of T.
    std::vector<Wide> powersOfX(n, 0);
    std::vector<Wide> before(n, 0), chebyshev(n, 0);  // T_(k-1) and T_k as powers of x
    chebyshev[0] = 1;
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t j = 0; j < n; ++j) {
            powersOfX[j] += best[k] * chebyshev[j];
        }
        std::vector<Wide> after(n, 0);  // T_(k+1) = 2 x T_k - T_(k-1), T_1 = x
        for (std::size_t j = 0; j + 1 < n; ++j) {
            // T_(k+1) as powers of x: T_k shifted up one power and doubled, except T_1 = x, the
            // plain shift of T_0; T_(k-1) is subtracted below for k > 0. Only the x^n term of the
            // last step is lost, and no later round reads it.
            after[j + 1] = (k == 0 ? 1 : 2) * chebyshev[j];
        }
        for (std::size_t j = 0; j < n && k > 0; ++j) {
            after[j] -= before[j];
        }
        before = chebyshev;
        chebyshev = after;
    }
    std::vector<Wide> powersOfT(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
        // powersOfX[k] ((T - mid) / half)^k, by the binomial theorem.
        Wide binomial = 1;
        for (std::size_t j = 0; j <= k; ++j) {
            if (j > 0) {
                binomial = binomial * static_cast<Wide>(k - j + 1) / static_cast<Wide>(j);
            }
            // C(k, j) T^j (-mid)^(k-j) / half^k
            powersOfT[j] += powersOfX[k] * binomial * std::pow(-mid, static_cast<Wide>(k - j)) /
                            std::pow(half, static_cast<Wide>(k));
        }
    }
    // Only here are the coefficients rounded to double; the entries past n stay zero.
    Coefficients result{};
    for (std::size_t k = 0; k < n; ++k) {
        result[k] = static_cast<double>(powersOfT[k]);
    }
    return result;
}

}  // namespace korva::cfd
