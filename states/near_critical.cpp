/*
 * Measures how far T lies below the equation's critical temperature, which is held as a high part
 * plus a low part.
 */
#include "states/near_critical.h"

#include "states/critical_point.h"

namespace korva {

double belowCriticalPoint(double T) {
    return (EquationCriticalPoint::T_K - T) + EquationCriticalPoint::TLow_K;
}

}  // namespace korva
