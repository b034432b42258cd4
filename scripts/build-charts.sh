#!/usr/bin/env bash
# Draws the p-h and T-s charts and cp and viscosity along isobars, writes the
# saturation table, the cycle and the liquid cooler workbooks (Calc and
# Excel) into dist/: build-charts.sh [--images] [TREE] (default build/charts).
# A new tree is made with what this needs: the Python module and the Calc
# extension, whose computed numbers the .xlsx keeps. --images also copies the
# four charts over the documentation's (docs/images/*-chart.png).
set -euo pipefail
cd "$(dirname "$0")/.."
images=no
if [ "${1:-}" = "--images" ]; then
  images=yes
  shift
fi
tree=${1:-build/charts}
python=${KORVA_PYTHON_EXECUTABLE:-/usr/bin/python3}

for module in numpy matplotlib uno; do
  if ! "$python" -c "import $module" 2>/dev/null; then
    echo "build-charts: $python cannot import $module; install python3-numpy python3-matplotlib python3-uno" \
         "(or set KORVA_PYTHON_EXECUTABLE to a python3 that has them)" >&2
    exit 1
  fi
done
if ! command -v soffice >/dev/null; then
  echo "build-charts: soffice not found; install LibreOffice Calc (libreoffice-calc), which converts the workbook" >&2
  exit 1
fi

options=(-DKORVA_PYTHON=ON -DKORVA_CALC=ON -DKORVA_PYTHON_EXECUTABLE="$python")
if [ ! -f "$tree/CMakeCache.txt" ]; then
  options+=(-DKORVA_TESTS=OFF -DKORVA_BENCH=OFF)
fi
echo "build-charts: building the Python module and the Calc extension in $tree"
bash scripts/build.sh "$tree" "${options[@]}"

export PYTHONPATH="$tree/python${PYTHONPATH:+:$PYTHONPATH}"
mkdir -p dist/charts
"$python" -m korva.charts ph --units 1 -o dist/charts/ph.png
"$python" -m korva.charts ts --units 1 -o dist/charts/ts.png
"$python" -m korva.charts property --property Cp --units 3 -o dist/charts/cp.png
"$python" -m korva.charts property --property Mu --units 3 -o dist/charts/mu.png
if [ "$images" = yes ]; then
  for chart in ph ts cp mu; do
    cp "dist/charts/$chart.png" "docs/images/$chart-chart.png"
  done
  echo "build-charts: copied dist/charts/{ph,ts,cp,mu}.png to docs/images/*-chart.png"
fi
"$python" -m korva.tables saturation --units 1 --format csv -o dist/charts/saturation.csv
"$python" -m korva.tables saturation --units 1 --format markdown -o dist/charts/saturation.md

for workbook in rankine-cycle heat-exchanger-sizing; do
  cp "examples/$workbook.fods" dist/
  "$python" scripts/workbook-to-xlsx.py --oxt "$tree/calc_extension/korva-calc.oxt" --korva "$tree/python" --out dist \
    "examples/$workbook.fods"
done
echo "build-charts: dist/charts/{ph,ts,cp,mu}.png, dist/charts/saturation.{csv,md}," \
     "dist/{rankine-cycle,heat-exchanger-sizing}.{fods,xlsx}"
