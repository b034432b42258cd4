// The companion's checked calls in Node: every answer the native add-in's,
// to the bit, error values included.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

import { compareResults, describeSummary, evaluateCalls, readCalls, readNativeResults } from "./companion_calls.mjs";
import { callsFile, moduleDir, nativeResults } from "./paths.mjs";

test("the companion's calls answer the native add-in's bits in Node", async () => {
  assert.ok(nativeResults, "set KORVA_NATIVE_CSV to korva-host's --csv results of the calls (scripts/test-wasm.sh does)");
  const { Korva } = await import(pathToFileURL(path.join(moduleDir, "korva.mjs")).href);
  const korva = await Korva.load();
  const calls = readCalls(callsFile);
  const summary = compareResults(calls, evaluateCalls(calls, korva), readNativeResults(nativeResults));
  console.log(describeSummary("node", summary));
  assert.equal(summary.differ.length, 0, describeSummary("node", summary));
});
