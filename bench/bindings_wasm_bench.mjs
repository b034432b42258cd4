// One tree's WebAssembly module per call through its JavaScript API, for
// scripts/bench-bindings.sh:
//
//   node bench/bindings_wasm_bench.mjs MODULE_DIR [PASSES]
//
// Times korva.propertyOf for H from (T, p) and T from (p, h), and the
// worksheet functions HofTP and TofPH, on liquid, vapour, supercritical and
// two-phase states in unit system 7. Prints one line per case: its name, the
// fastest pass in ns per call (on a shared machine the least disturbed; the
// script takes the median over its rounds), and the sum of the answers (the
// same order in every tree, so equal bits give an equal sum), by which the
// script sees whether both trees gave the same numbers.
import path from "node:path";
import { pathToFileURL } from "node:url";

const [moduleDir, passesText = "5"] = process.argv.slice(2);
const passes = Number(passesText);
if (!moduleDir || !Number.isInteger(passes) || passes < 1) {
  console.error("usage: node bench/bindings_wasm_bench.mjs MODULE_DIR [PASSES] (PASSES a whole number from 1)");
  process.exit(2);
}
const { Korva } = await import(pathToFileURL(path.resolve(moduleDir, "korva.mjs")).href);
const korva = await Korva.load();

// The C bench's grid: 200-480 K, 10 kPa to 5 MPa, 150-450 kJ/kg.
const tp = [];
const ph = [];
for (let k = 0; k < 1024; ++k) {
  const t = (k % 32) / 31;
  const p = 10 * 500 ** (Math.floor(k / 32) / 31);
  tp.push([200 + 280 * t, p]);
  ph.push([p, 150 + 300 * t]);
}

function property(name, pair) {
  return ([a, b]) => {
    const answer = korva.propertyOf(name, pair, a, b, 7);
    if (answer.error) {
      console.error(`bindings_wasm_bench: propertyOf("${name}", "${pair}", ${a}, ${b}, 7) answered ` +
        `${answer.outcome}: ${answer.reason}; the states must all have numbers`);
      process.exit(1);
    }
    return answer.value;
  };
}
const worksheet = (name) => ([a, b]) => korva.worksheetFunction(name, a, b, 7);

// TofPH's fixed solver is some fifty times slower: an eighth of the states.
const cases = [
  ["propertyOf H, TP", property("H", "TP"), tp, 8],
  ["propertyOf T, PH", property("T", "PH"), ph, 8],
  ["worksheetFunction HofTP", worksheet("HofTP"), tp, 4],
  ["worksheetFunction TofPH", worksheet("TofPH"), ph.filter((_, k) => k % 8 === 0), 1],
];
for (const [name, call, states, sweeps] of cases) {
  const times = [];
  let sum = 0;
  // The first two passes are not kept: they compile and warm.
  for (let pass = -2; pass < passes; ++pass) {
    sum = 0;
    const started = process.hrtime.bigint();
    for (let sweep = 0; sweep < sweeps; ++sweep) {
      for (const state of states) sum += call(state);
    }
    const elapsed = Number(process.hrtime.bigint() - started);
    if (pass >= 0) times.push(elapsed / (sweeps * states.length));
  }
  console.log(`${name}\t${Math.min(...times).toFixed(1)}\t${sum}`);
}
