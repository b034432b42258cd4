#!/usr/bin/env bash
# Builds the release tree and measures, each benchmark as the median of five
# runs, the runs of all benchmarks in random interleaved order so that a change
# in the machine's load hits both sides of a ratio alike:
#   fused:  the reference against the fused path, first the pow and exp calls
#           per call, then CPU ns per call and the ratio (about ten minutes);
#   states: the converged engine against the worksheet functions, region by
#           region, CPU ns per call and engine / worksheet (about seven minutes);
#   elementary: the engine on our elementary functions against the same engine
#           on the C library's, both in one program, row by row, each the
#           fastest and the median of ten short runs (about three minutes;
#           not part of the run without a choice).
# Usage: bench.sh [fused|states|elementary] [benchmark options...], fused and
# states without a choice; the options go to the benchmark, e.g.
# bench.sh states --benchmark_filter=PH.
set -euo pipefail
cd "$(dirname "$0")/.."
which=all
case "${1:-}" in
  fused | states | elementary) which=$1; shift ;;
esac
bash scripts/setup.sh
bash scripts/build.sh build/release
repeated=(--benchmark_min_time=0.5 --benchmark_repetitions=5
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true)
machine() {
  echo "bench: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
}
if [ "$which" = elementary ]; then
  machine
  exec build/release/bench/korva-elementary-compare --benchmark_min_time=0.1 \
    --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true "$@"
fi
if [ "$which" != states ]; then
  build/release/bench/call-counts
  echo
  machine
  build/release/bench/korva-bench "${repeated[@]}" "$@"
fi
if [ "$which" != fused ]; then
  echo
  machine
  build/release/bench/korva-states-bench "${repeated[@]}" "$@"
fi
