// How often the module's worksheet functions differ from the native add-in's in the
// last bits, over random calls across the range (K, kPa, m3/kg, kJ/kg,
// kJ/(kg K): unit system 7), beyond the checked calls of the tests:
//
//   node webassembly/bench/worksheet_bits.mjs build/wasm/webassembly build/release/dist [COUNT]
//
// It writes the calls, has korva-host answer them through KORVA64.so, and
// prints how many differ, by how many units in the last place and how much
// relative, and in which functions. The same seed gives the same calls.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";

import { compareResults, readCalls, readNativeResults } from "../tests/companion_calls.mjs";

const [moduleDir, nativeDist, countText = "40000"] = process.argv.slice(2);
if (!moduleDir || !nativeDist) {
  console.error("usage: node webassembly/bench/worksheet_bits.mjs WASM_DIR NATIVE_DIST [COUNT]");
  process.exit(2);
}
const { Korva } = await import(pathToFileURL(path.resolve(moduleDir, "korva.mjs")).href);
const korva = await Korva.load();
let seed = 12345;
const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
const ranges = { T: [150, 700], Ts: [150, 460], P: [0.01, 60000], Ps: [0.0001, 2500], V: [0.0005, 20],
                 H: [-50, 1600], S: [-0.5, 5.5] };
const lines = [];
for (let k = 0; k < Number(countText); ++k) {
  const f = korva.worksheetFunctions[k % korva.worksheetFunctions.length];
  const values = f.arguments.slice(0, -1).map((a) => ranges[a.name][0] + (ranges[a.name][1] - ranges[a.name][0]) * random());
  lines.push(`${f.name}(${values.join(", ")}, 7)`);
}
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "korva-bits-"));
try {
  const file = path.join(scratch, "calls.txt");
  fs.writeFileSync(file, lines.join("\n") + "\n");
  console.log(`worksheet_bits: ${lines.length} random calls through korva-host and the module`);
  fs.writeFileSync(path.join(scratch, "native.csv"), execFileSync(path.join(nativeDist, "korva-host"),
    [path.join(nativeDist, "KORVA64.so"), "--file", file, "--csv"], { maxBuffer: 1 << 28 }));
  const calls = readCalls(file);
  const bits = new DataView(new ArrayBuffer(8));
  const answers = calls.map(({ name, args }) => {
    bits.setFloat64(0, korva.worksheetFunction(name, ...args));
    return [bits.getBigUint64(0).toString(16).padStart(16, "0"), ""];
  });
  const summary = compareResults(calls, answers, readNativeResults(path.join(scratch, "native.csv")));
  const byFunction = new Map();
  let largest = 0;
  for (const d of summary.differ) {
    const name = d.call.slice(0, d.call.indexOf("("));
    byFunction.set(name, (byFunction.get(name) ?? 0) + 1);
    const [a, b] = [Number(d.native), Number(d.here)];
    largest = Math.max(largest, Number.isFinite(a) && Number.isFinite(b) ? Math.abs(a - b) / Math.max(Math.abs(a), Math.abs(b)) : Infinity);
  }
  console.log(`worksheet_bits: ${summary.identical} identical to the bit, ${summary.differ.length} differ` +
    (summary.differ.length ? `, by at most ${summary.largestUlps} ulp and ${largest.toExponential(2)} relative ` +
      `(${[...byFunction].map(([name, n]) => `${name} ${n}`).join(", ")})` : ""));
} finally {
  fs.rmSync(scratch, { recursive: true, force: true });
}
