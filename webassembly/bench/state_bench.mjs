// The module's speed against the native core on the same states, in one run:
// full (T, p) and (p, h) states (every property, one solve each), timed
// through the module's korva_state_reasons called directly, through the
// API's korva.state(), and natively through the same C call compiled for
// this machine (korva_module_timer). The rounds alternate native and WebAssembly,
// so both see the same machine; reported are the median of the rounds' own
// ratios and the ratio of the fastest passes (on a busy machine the steadier
// figures).
//
//   node webassembly/bench/state_bench.mjs [NATIVE_TIMER] [MODULE_DIR]
//     defaults: build/release/webassembly/korva_module_timer, build/wasm/webassembly
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

const timer = path.resolve(process.argv[2] ?? "build/release/webassembly/korva_module_timer");
const moduleDir = path.resolve(process.argv[3] ?? "build/wasm/webassembly");
for (const [file, how] of [[timer, "cmake --build build/release --target korva_module_timer"],
  [path.join(moduleDir, "korva.mjs"), "bash scripts/build-wasm.sh"]]) {
  if (!fs.existsSync(file)) {
    console.error(`state_bench: no ${file}; make it with ${how}`);
    process.exit(1);
  }
}

const rounds = 15;
const passesPerRound = 3;
// Each pass goes over its set this many times (some milliseconds a pass).
const sweeps = 40;

// Liquid, vapour and supercritical states on a grid (K, kPa); and at pressures
// from 10 kPa to 5 MPa, enthalpies from the liquid through the two-phase
// region to the vapour (kJ/kg); unit system 7 (K, kPa, kJ/kg).
const sets = {
  TP: [],
  PH: [],
};
for (let T = 200; T <= 480; T += 20) {
  for (const p of [10, 100, 1000, 5000]) sets.TP.push(["TP", T, p, 7]);
}
for (const p of [10, 100, 500, 1000, 3000, 5000]) {
  for (let h = 150; h <= 450; h += 30) sets.PH.push(["PH", p, h, 7]);
}
for (const [name, states] of Object.entries(sets)) {
  sets[name] = Array.from({ length: sweeps }, () => states).flat();
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function nativePasses(states) {
  const input = states.map((s) => s.join(" ")).join("\n") + "\n";
  // One pass more than kept: the first warms the caches.
  const run = spawnSync(timer, [String(passesPerRound + 1)], { input, encoding: "utf8" });
  if (run.status !== 0) {
    console.error(`state_bench: ${timer} failed: ${run.stderr}`);
    process.exit(1);
  }
  return run.stdout.trim().split("\n").slice(1).map(Number);
}

function wasmPasses(call, states) {
  const times = [];
  for (let pass = 0; pass < passesPerRound; ++pass) {
    const start = process.hrtime.bigint();
    for (const s of states) call(s);
    times.push(Number(process.hrtime.bigint() - start) / states.length);
  }
  return times;
}

// The C interface's calls themselves, as the API makes them, from the loader the API is made of.
const engineText = fs.readFileSync(path.join(moduleDir, "korva-engine.js"), "utf8");
const engine = await new Function(`${engineText}\nreturn createKorvaEngine;`)()();
const count = engine._korva_property_count();
const values = engine._malloc(8 * count);
const ints = engine._malloc(8);
const code = engine._malloc(2);
const exportCall = ([pair, a, b, units]) => {
  engine.HEAPU8[code] = pair.charCodeAt(0);
  engine.HEAPU8[code + 1] = pair.charCodeAt(1);
  const known = engine._korva_input_pair_code(code, 2, ints + 4);
  const reversed = engine.HEAP32[(ints + 4) / 4] !== 0;
  return engine._korva_state_reasons(known, reversed ? b : a, reversed ? a : b, units, values, 0, count, ints, 0, 0, 0);
};
const { Korva } = await import(pathToFileURL(path.join(moduleDir, "korva.mjs")).href);
const korva = await Korva.load();
const apiCall = ([pair, a, b, units]) => korva.state(pair, a, b, units);

console.log(`state_bench: ${sets.TP.length / sweeps} (T, p) and ${sets.PH.length / sweeps} (p, h) states, ` +
  `${sweeps} times a pass, ${rounds} rounds of ${passesPerRound} passes each, native and WebAssembly alternating ` +
  `(node ${process.version})`);
for (const [name, states] of Object.entries(sets)) {
  wasmPasses(exportCall, states);
  wasmPasses(apiCall, states);
  const times = { native: [], export: [], api: [] };
  const ratios = { export: [], api: [] };
  for (let round = 0; round < rounds; ++round) {
    const native = nativePasses(states);
    const viaExport = wasmPasses(exportCall, states);
    const viaApi = wasmPasses(apiCall, states);
    times.native.push(...native);
    times.export.push(...viaExport);
    times.api.push(...viaApi);
    // Each round's own ratio: the load of a shared machine drifts less within a round.
    ratios.export.push(median(viaExport) / median(native));
    ratios.api.push(median(viaApi) / median(native));
    process.stderr.write(`state_bench: ${name} round ${round + 1} of ${rounds}\r`);
  }
  const ns = (xs, pick) => `${pick(xs).toFixed(0)} ns`;
  const fastest = (xs) => Math.min(...xs);
  console.log(`state_bench: ${name}: native ${ns(times.native, median)} per state (fastest pass ${ns(times.native, fastest)}); ` +
    `WebAssembly through the export ${ns(times.export, median)} (${ns(times.export, fastest)}), ` +
    `through korva.state() ${ns(times.api, median)} (${ns(times.api, fastest)})`);
  console.log(`state_bench: ${name}: WebAssembly/native, the median of the rounds' ratios: ` +
    `${median(ratios.export).toFixed(2)} through the export, ${median(ratios.api).toFixed(2)} through korva.state(); ` +
    `of the fastest passes: ${(fastest(times.export) / fastest(times.native)).toFixed(2)} and ` +
    `${(fastest(times.api) / fastest(times.native)).toFixed(2)}`);
}
