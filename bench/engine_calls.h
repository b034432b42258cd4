#pragma once

namespace korva {

// The engine's entry points as plain functions over doubles, each answering
// one number of what it computed. bench/CMakeLists.txt compiles the engine and
// bench/engine_calls.cpp a second time on the C library's elementary
// functions, in a namespace of another name; through these the one program
// calls either engine without needing the other's types.
using EngineCall = double (*)(double, double);

enum class EngineEntry {
    stateOfTP,
    stateOfPH,
    stateOfPS,
    stateOfTH,
    stateOfTS,
    stateOfPD,
    stateOfDU,
    stateOfDH,
    stateOfDS,
    stateOfTX,
    stateOfPX,
    stateOfHS,
    transportOfTP,  // viscosity, conductivity and Prandtl number at (T, p)
    enthalpyOfTP,   // HOf("TP", T, p, 7) as the hosts call it
    count
};

// calls[k] for each entry k, in the order above.
void engineCalls(EngineCall* calls);

}  // namespace korva
