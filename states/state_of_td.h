#pragma once

#include "states/reduced_helmholtz.h"
#include "states/state.h"

namespace korva {

// stateOfTD for a solver that samples one isochore: the equation's terms are
// carried from its last one-phase sample (`near`, updated), which within
// 1e-5 of it saves forming them anew (the density's are the same).
State stateOfTD(double T, double rhoMass, EquationTerms& near);

}  // namespace korva
