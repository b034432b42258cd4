/*
 * Fills a caller's table of plain function pointers, one per EngineEntry, each turning an engine
 * entry point into a function of two doubles that answers one double. The state entries answer the
 * state's enthalpy through one template over the state function. The transport entry answers the
 * sum of viscosity, conductivity and Prandtl number. The last entry calls the property function by
 * code in unit system 7.
 */
#include "bench/engine_calls.h"

#include "states/state.h"
#include "transport/transport.h"
#include "properties/property_functions.h"

namespace korva {

namespace {

// The enthalpy stands for the state: the engine forms every property before
// it answers, and a real call cannot be folded away.
template <State (*stateOf)(double, double)>
double enthalpyOfState(double a, double b) {
    return stateOf(a, b).h;
}

double transportAtTP(double T, double p) {
    const Transport t = transportOf(stateOfTP(T, p));
    // The sum depends on all three fields, so none of the three transport results can be dropped
    // as unused.
    return t.eta + t.lambda + t.prandtl;
}

double enthalpyByCode(double T, double p) { return propertyOf(Property::H, "TP", T, p, 7).value; }

}  // namespace

void engineCalls(EngineCall* calls) {
    const EngineCall all[] = {
        enthalpyOfState<stateOfTP>,
        enthalpyOfState<stateOfPH>,
        enthalpyOfState<stateOfPS>,
        enthalpyOfState<stateOfTH>,
        enthalpyOfState<stateOfTS>,
        enthalpyOfState<stateOfPD>,
        enthalpyOfState<stateOfDU>,
        enthalpyOfState<stateOfDH>,
        enthalpyOfState<stateOfDS>,
        enthalpyOfState<stateOfTX>,
        enthalpyOfState<stateOfPX>,
        enthalpyOfState<stateOfHS>,
        transportAtTP,
        enthalpyByCode,
    };
    // A wrapper missing from the list fails to compile, but the list's order must still match
    // EngineEntry by hand.
    static_assert(sizeof(all) / sizeof(all[0]) == static_cast<int>(EngineEntry::count));
    for (int k = 0; k < static_cast<int>(EngineEntry::count); ++k) {
        calls[k] = all[k];
    }
}

}  // namespace korva
