#pragma once

// The files a fitted fluid becomes: OpenFOAM's thermophysicalProperties
// (heRhoThermo with icoPolynomial, hPolynomial and polynomial transport, as
// v1912 reads it), with what the fit states as comments; what
// chtMultiRegionFoam needs beside it for a fluid region; the coefficients as a
// CSV table for a spreadsheet.

#include <string>

#include "cfd/fluid_fit.h"

namespace korva::cfd {

// The command that made the files, quoted in each.
std::string thermophysicalProperties(const FluidFit& fit, const std::string& command);
std::string coefficientTable(const FluidFit& fit, const std::string& command);

// A fluid region's constant files for chtMultiRegionFoam besides its
// thermophysicalProperties: gravity, laminar flow, no radiation.
std::string gravityFile();
std::string laminarTurbulenceProperties();
std::string noRadiationProperties();

// A double that reads back as the same double.
std::string exactNumber(double x);

}  // namespace korva::cfd
