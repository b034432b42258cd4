#pragma once

namespace korva {

// Exactly 32 halvings of [lo, hi], answering the last midpoint. `rootAbove(mid)`
// says whether the root lies above mid (each caller keeps its own strict
// comparison). The fixed length is part of the result: every input takes the
// same path, with the same number, on every machine. Used by the saturation
// temperature, the density solver's fallback and the temperature searches.
template <class RootAbove>
double bisect32(double lo, double hi, RootAbove rootAbove) {
    double mid = lo;
    for (int i = 0; i < 32; ++i) {
        mid = (hi + lo) / 2.0;
        if (rootAbove(mid)) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return mid;
}

}  // namespace korva
