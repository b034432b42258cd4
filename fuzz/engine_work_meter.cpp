#include "fuzz/work_meter.h"
#include "states/reduced_helmholtz.h"

// The engine's work, counted where it evaluates the equation: once per
// temperature (its terms, formed or carried from a nearby one, by value or in
// place) and once per density at it (by either overload; the one of a density
// calls the other within its own file, which the link does not wrap). The
// link wraps these functions by their C++ names (fuzz/CMakeLists.txt). Our exp and log are
// inline in their common case, so counting their calls, as the C library's
// were counted, would miss most of the work.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" {
korva::TemperatureTerms __real__ZN5korva18temperatureTermsOfEd(double T);
korva::TemperatureTerms __real__ZN5korva20temperatureTermsNearERKNS_16TemperatureTermsEd(
    const korva::TemperatureTerms& near, double T);
void __real__ZN5korva20moveTemperatureTermsERNS_16TemperatureTermsEd(korva::TemperatureTerms& tt,
                                                                      double T);
korva::ReducedHelmholtz __real__ZN5korva18reducedHelmholtzOfERKNS_16TemperatureTermsEd(
    const korva::TemperatureTerms& tt, double delta);
korva::ReducedHelmholtz
__real__ZN5korva18reducedHelmholtzOfERKNS_16TemperatureTermsERKNS_12DensityTermsE(
    const korva::TemperatureTerms& tt, const korva::DensityTerms& dt);

korva::TemperatureTerms __wrap__ZN5korva18temperatureTermsOfEd(double T) {
    korva::WorkMeter::count();
    return __real__ZN5korva18temperatureTermsOfEd(T);
}
korva::TemperatureTerms __wrap__ZN5korva20temperatureTermsNearERKNS_16TemperatureTermsEd(
    const korva::TemperatureTerms& near, double T) {
    korva::WorkMeter::count();
    return __real__ZN5korva20temperatureTermsNearERKNS_16TemperatureTermsEd(near, T);
}
void __wrap__ZN5korva20moveTemperatureTermsERNS_16TemperatureTermsEd(korva::TemperatureTerms& tt,
                                                                      double T) {
    korva::WorkMeter::count();
    __real__ZN5korva20moveTemperatureTermsERNS_16TemperatureTermsEd(tt, T);
}
korva::ReducedHelmholtz
__wrap__ZN5korva18reducedHelmholtzOfERKNS_16TemperatureTermsERKNS_12DensityTermsE(
    const korva::TemperatureTerms& tt, const korva::DensityTerms& dt) {
    korva::WorkMeter::count();
    return __real__ZN5korva18reducedHelmholtzOfERKNS_16TemperatureTermsERKNS_12DensityTermsE(tt, dt);
}
korva::ReducedHelmholtz __wrap__ZN5korva18reducedHelmholtzOfERKNS_16TemperatureTermsEd(
    const korva::TemperatureTerms& tt, double delta) {
    korva::WorkMeter::count();
    return __real__ZN5korva18reducedHelmholtzOfERKNS_16TemperatureTermsEd(tt, delta);
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
