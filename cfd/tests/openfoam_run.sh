#!/usr/bin/env bash
# Real OpenFOAM runs with korva-cfd's dictionary: a heated cavity of 32 cells
# (4 cm by 2 cm, the liquid between 15 and 45 degC at 1 bar, one wall at each
# end of the range, the cells started across it), five steps of
# buoyantPimpleFoam, and the same as chtMultiRegionFoam's fluid region; the
# solver's own fields then held against the engine (openfoam_field_check). The same case with the cp coefficients in kJ/(kg K)
# and the viscosity's in mPa s, a unit slip, must fail that check.
#
#   openfoam_run.sh KORVA_CFD FIELD_CHECK WORK_DIR
set -euo pipefail
cfd=$1
check=$2
work=$3
for program in blockMesh buoyantPimpleFoam chtMultiRegionFoam; do
  if ! command -v $program >/dev/null; then
    echo "openfoam_run: $program is missing: install Debian's openfoam (bash scripts/setup.sh)" >&2
    exit 1
  fi
done
export WM_PROJECT_DIR=/usr/share/openfoam
rm -rf "$work"
mkdir -p "$work/case/0" "$work/case/constant" "$work/case/system"
cd "$work/case"

"$cfd" openfoam --phase liquid --pressure 1bar --from 15C --to 45C --output constant/thermophysicalProperties

header() { printf 'FoamFile { version 2.0; format ascii; class %s; object %s; }\n' "$1" "$2"; }
{ header uniformDimensionedVectorField g; echo 'dimensions [0 1 -2 0 0 0 0]; value (0 -9.81 0);'; } >constant/g
{ header dictionary turbulenceProperties; echo 'simulationType laminar;'; } >constant/turbulenceProperties
{
  header dictionary blockMeshDict
  cat <<'END'
scale 0.01;
vertices ((0 0 0) (4 0 0) (4 2 0) (0 2 0) (0 0 0.5) (4 0 0.5) (4 2 0.5) (0 2 0.5));
blocks (hex (0 1 2 3 4 5 6 7) (8 4 1) simpleGrading (1 1 1));
boundary
(
    hot { type wall; faces ((0 4 7 3)); }
    cold { type wall; faces ((1 2 6 5)); }
    walls { type wall; faces ((0 1 5 4) (3 7 6 2)); }
    frontAndBack { type empty; faces ((0 3 2 1) (4 5 6 7)); }
);
END
} >system/blockMeshDict
{
  header dictionary controlDict
  cat <<'END'
application buoyantPimpleFoam;
startFrom startTime; startTime 0; stopAt endTime; endTime 0.05; deltaT 0.01;
writeControl timeStep; writeInterval 5; purgeWrite 0;
writeFormat ascii; writePrecision 15; writeCompression off; timeFormat general; timePrecision 6;
runTimeModifiable false; adjustTimeStep no;
functions
{
    fields
    {
        type writeObjects;
        libs ("libutilityFunctionObjects.so");
        objects ("thermo:.*" "rho" "h");
        writeControl writeTime;
    }
}
END
} >system/controlDict
{
  header dictionary fvSchemes
  cat <<'END'
ddtSchemes { default Euler; }
gradSchemes { default Gauss linear; }
divSchemes
{
    default none;
    div(phi,U) Gauss upwind;
    div(phi,h) Gauss upwind;
    div(phi,K) Gauss linear;
    div(((rho*nuEff)*dev2(T(grad(U))))) Gauss linear;
}
laplacianSchemes { default Gauss linear corrected; }
interpolationSchemes { default linear; }
snGradSchemes { default corrected; }
END
} >system/fvSchemes
{
  header dictionary fvSolution
  cat <<'END'
solvers
{
    "rho.*" { solver diagonal; }
    p_rgh { solver PCG; preconditioner DIC; tolerance 1e-10; relTol 0; }
    p_rghFinal { $p_rgh; }
    "(U|h)" { solver PBiCGStab; preconditioner DILU; tolerance 1e-12; relTol 0; }
    "(U|h)Final" { $U; }
}
PIMPLE { momentumPredictor yes; nOuterCorrectors 1; nCorrectors 2; nNonOrthogonalCorrectors 0; pRefCell 0; pRefValue 1e5; }
END
} >system/fvSolution
# The cells start across the range, 15.5 to 44.5 degC, hot wall to cold.
{
  header volScalarField T
  echo 'dimensions [0 0 0 1 0 0 0];'
  awk 'BEGIN { printf "internalField nonuniform List<scalar> 32 ("; for (i = 0; i < 32; i++) printf " %.10g", 317.65 - 29 * i / 31; print ");" }'
  echo 'boundaryField { hot { type fixedValue; value uniform 318.15; } cold { type fixedValue; value uniform 288.15; }'
  echo '  walls { type zeroGradient; } frontAndBack { type empty; } }'
} >0/T
{
  header volVectorField U
  echo 'dimensions [0 1 -1 0 0 0 0]; internalField uniform (0 0 0);'
  echo 'boundaryField { "(hot|cold|walls)" { type noSlip; } frontAndBack { type empty; } }'
} >0/U
for p in p p_rgh; do
  wall=calculated
  [ $p = p_rgh ] && wall=fixedFluxPressure
  {
    header volScalarField $p
    echo 'dimensions [1 -1 -2 0 0 0 0]; internalField uniform 1e5;'
    echo "boundaryField { \"(hot|cold|walls)\" { type $wall; value \$internalField; } frontAndBack { type empty; } }"
  } >0/$p
done

run_case() {
  blockMesh >log.blockMesh 2>&1 || { tail -n 20 log.blockMesh >&2; exit 1; }
  buoyantPimpleFoam >log.buoyantPimpleFoam 2>&1 || { tail -n 30 log.buoyantPimpleFoam >&2; exit 1; }
  [ -f 0.05/thermo:alpha ] || { echo "openfoam_run: the solver wrote no thermo:alpha at 0.05" >&2; exit 1; }
}

echo "openfoam_run: buoyantPimpleFoam, 32 cells, 5 steps, with korva-cfd's dictionary"
run_case
"$check" constant/thermophysicalProperties 0.05

# The same cavity as chtMultiRegionFoam's one fluid region, from what
# korva-cfd writes for it (--cht-case): its fields held against the engine too.
mkdir -p "$work/cht/system/fluid" "$work/cht/0"
cd "$work/cht"
"$cfd" openfoam --phase liquid --pressure 1bar --from 15C --to 45C --cht-case . --region fluid
cp ../case/system/blockMeshDict ../case/system/fvSchemes ../case/system/fvSolution system/fluid/
cp ../case/system/fvSchemes system/
cp -r ../case/0 0/fluid
sed -e 's/buoyantPimpleFoam/chtMultiRegionFoam/' -e 's/type writeObjects;/type writeObjects; region fluid;/' \
  ../case/system/controlDict >system/controlDict
{ header dictionary fvSolution; echo 'PIMPLE { nOuterCorrectors 1; }'; } >system/fvSolution
{ header dictionary regionProperties; echo 'regions (fluid (fluid) solid ());'; } >constant/regionProperties
echo "openfoam_run: chtMultiRegionFoam, the same cavity as its fluid region"
blockMesh -region fluid >log.blockMesh 2>&1 || { tail -n 20 log.blockMesh >&2; exit 1; }
chtMultiRegionFoam >log.chtMultiRegionFoam 2>&1 || { tail -n 30 log.chtMultiRegionFoam >&2; exit 1; }
"$check" constant/fluid/thermophysicalProperties 0.05/fluid

# The buoyantPimpleFoam case with a unit slip: cp in kJ/(kg K), mu in mPa s.
cp -r "$work/case" "$work/wrong-units"
cd "$work/wrong-units"
rm -rf 0.05 constant/polyMesh
awk '/CpCoeffs<8>|muCoeffs<8>/ {
       factor = /CpCoeffs/ ? 1e-3 : 1e3
       line = $1 " ("
       for (i = 3; i <= NF; i++) if ($i != ")" && $i != ");") line = line " " sprintf("%.17g", $i * factor)
       print "        " line " );"; next }
     { print }' constant/thermophysicalProperties >constant/thermo.wrong
mv constant/thermo.wrong constant/thermophysicalProperties
grep -q 'CpCoeffs<8>' constant/thermophysicalProperties
echo "openfoam_run: the same with cp in kJ/(kg K) and mu in mPa s: the check must fail"
run_case
if "$check" constant/thermophysicalProperties 0.05; then
  echo "openfoam_run: the check passed a dictionary in the wrong units" >&2
  exit 1
fi
echo "openfoam_run: the wrong units fail the check, as they must"
