#include "elementary/elementary.h"
#include "fuzz/work_meter.h"

// The engine computes with our own exp, log and pow (elementary/), not the C
// library's: the link wraps those by their C++ names (fuzz/CMakeLists.txt),
// and every call counts as one, as the C library's did.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" {
double __real__ZN5korva10elementary3expEd(double x);
double __real__ZN5korva10elementary3logEd(double x);
double __real__ZN5korva10elementary3powEdd(double x, double y);
double __real__ZNK5korva10elementary8PowersOfclEd(const korva::elementary::PowersOf* powers, double y);

double __wrap__ZN5korva10elementary3expEd(double x) {
    korva::WorkMeter::count();
    return __real__ZN5korva10elementary3expEd(x);
}
double __wrap__ZN5korva10elementary3logEd(double x) {
    korva::WorkMeter::count();
    return __real__ZN5korva10elementary3logEd(x);
}
double __wrap__ZN5korva10elementary3powEdd(double x, double y) {
    korva::WorkMeter::count();
    return __real__ZN5korva10elementary3powEdd(x, y);
}
double __wrap__ZNK5korva10elementary8PowersOfclEd(const korva::elementary::PowersOf* powers, double y) {
    korva::WorkMeter::count();
    return __real__ZNK5korva10elementary8PowersOfclEd(powers, y);
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
