// The worksheet functions' checked calls (tests/windows/calls.txt)
// through the module, against the native add-in KORVA64 (korva-host's --csv
// answers). The worksheet functions take the C library's pow and exp, and the module's
// C library is not glibc: a result may differ in its last bits, as the
// Windows builds' do, so each must be within the same 1e-12 (relative) the
// Windows comparison allows, NaN and infinities matched exactly. The count
// of results identical to the bit is printed: docs/wasm.md quotes it.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

import { compareResults, readCalls, readNativeResults } from "./companion_calls.mjs";
import { moduleDir, repository } from "./paths.mjs";

const tolerance = 1e-12;
const nativeWorksheet = process.env.KORVA_NATIVE_WORKSHEET_CSV;

function worksheetAnswers(calls, korva) {
  const bits = new DataView(new ArrayBuffer(8));
  return calls.map(({ name, args }) => {
    bits.setFloat64(0, korva.worksheetFunction(name, ...args));
    return [bits.getBigUint64(0).toString(16).padStart(16, "0"), ""];
  });
}

test("the worksheet functions answer the native add-in's numbers, to 1e-12 and mostly to the bit", async () => {
  assert.ok(nativeWorksheet, "set KORVA_NATIVE_WORKSHEET_CSV to korva-host KORVA64.so --file tests/windows/calls.txt --csv (scripts/test-wasm.sh does)");
  const { Korva } = await import(pathToFileURL(path.join(moduleDir, "korva.mjs")).href);
  const korva = await Korva.load();
  const calls = readCalls(path.join(repository, "tests/windows/calls.txt"));
  assert.deepEqual(new Set(calls.map((c) => c.name)), new Set(korva.worksheetFunctions.map((f) => f.name)),
    "the calls reach every one of the worksheet functions");
  const summary = compareResults(calls, worksheetAnswers(calls, korva), readNativeResults(nativeWorksheet));
  const beyond = summary.differ.filter((d) => {
    const [native, here] = [Number(d.native), Number(d.here)];
    return !(Number.isFinite(native) && Number.isFinite(here)) ||
      Math.abs(native - here) > tolerance * Math.max(Math.abs(native), Math.abs(here));
  });
  const byFunction = new Map();
  for (const d of summary.differ) {
    const name = d.call.slice(0, d.call.indexOf("("));
    byFunction.set(name, (byFunction.get(name) ?? 0) + 1);
  }
  console.log(`the worksheet functions in WebAssembly: ${summary.calls} calls, ${summary.identical} identical to the bit, ` +
    `${summary.differ.length} differ` + (summary.differ.length ? ` by at most ${summary.largestUlps} ulp ` +
    `(${[...byFunction].map(([name, n]) => `${name} ${n}`).join(", ")})` : ""));
  assert.deepEqual(beyond.map((d) => `${d.call}: native ${d.native}, module ${d.here}`), []);
});

test("the worksheet functions: a name in any case, and arguments of the wrong kind refused", async () => {
  const { Korva } = await import(pathToFileURL(path.join(moduleDir, "korva.mjs")).href);
  const korva = await Korva.load();
  assert.equal(korva.worksheetFunctions.length, 19);
  assert.ok(Object.is(korva.worksheetFunction("hoftp", 25, 10, 1), korva.worksheetFunction("HofTP", 25, 10, 1)));
  assert.deepEqual(korva.worksheetFunctions.find((f) => f.name === "Psat").arguments.map((a) => a.name), ["Ts", "units"]);
  for (const [args, error] of [[["HofTP", 25, 1], TypeError], [["HofTP", 25, "10", 1], TypeError],
    [["HofTP", 25, 10, 1.5], RangeError], [["HofTQ", 25, 10, 1], RangeError]]) {
    assert.throws(() => korva.worksheetFunction(...args), error, JSON.stringify(args));
  }
});
