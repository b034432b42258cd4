// The companion's checked calls in Node: every answer the native add-in's,
// to the bit, error values included, each error with korva-host's reason.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

import {
  compareResults, describeSummary, evaluateCalls, otherReasons, readCalls, readNativeReasons, readNativeResults,
} from "./companion_calls.mjs";
import { callsFile, moduleDir, nativeReasons, nativeResults } from "./paths.mjs";

test("the companion's calls answer the native add-in's bits in Node", async () => {
  assert.ok(nativeResults, "set KORVA_NATIVE_CSV to korva-host's --csv results of the calls (scripts/test-wasm.sh does)");
  const { Korva } = await import(pathToFileURL(path.join(moduleDir, "korva.mjs")).href);
  const korva = await Korva.load();
  const calls = readCalls(callsFile);
  const answers = evaluateCalls(calls, korva);
  const summary = compareResults(calls, answers, readNativeResults(nativeResults));
  console.log(describeSummary("node", summary));
  assert.equal(summary.differ.length, 0, describeSummary("node", summary));
  assert.ok(nativeReasons, "set KORVA_NATIVE_REASONS to korva-host's stderr of the same run (scripts/test-wasm.sh does)");
  const differ = otherReasons(calls, answers, readNativeReasons(nativeReasons));
  assert.equal(differ.length, 0, `reasons other than korva-host's:\n${differ.join("\n")}`);
});
