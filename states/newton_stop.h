#pragma once

#include <limits>

namespace korva {

// When a Newton iteration of the engine stops, from its largest relative
// step, called after each step is taken. Steps shrink quadratically down to
// rounding noise: after a step of 1e-8 that is quadratic in the one before,
// or one step after a step of 1e-9, the iterate is as close as the
// arithmetic gets. Near the critical point the noise is far above 1e-9 (the
// problem's own conditioning), and there the first step that grows again,
// once below 1e-5, ends it.
class NewtonStop {
  public:
    bool after(double relativeStep) {
        if (polished_) {
            return true;
        }
        if (relativeStep <= 1e-8 && relativeStep <= 100.0 * last_ * last_) {
            return true;
        }
        if (relativeStep <= 1e-9) {
            polished_ = true;
            return false;
        }
        const bool noise = relativeStep > last_ && last_ < 1e-5;
        last_ = relativeStep;
        return noise;
    }

  private:
    double last_ = std::numeric_limits<double>::infinity();
    bool polished_ = false;
};

}  // namespace korva
