// A custom function's cost per call against the native add-in's, in one run:
// HOf from (T, p) states and TOf from (p, h) states, each timed through the
// Office add-in's bound functions in headless Chromium (a stand-in for
// Excel's registry, so the add-in's own work is timed, not Excel's) and
// natively through the same core export (korva_module_timer PASSES PROPERTY).
// Rounds alternate the two, so both see the same machine; the medians' ratio
// is reported.
//
//   node web/bench/custom_function_bench.mjs BUILT_OFFICE_FOLDER NATIVE_TIMER
import { spawnSync } from "node:child_process";
import { join, resolve } from "node:path";
import { launch } from "../tests/browser.mjs";

const [folder, timer] = process.argv.slice(2).map((p) => p && resolve(p));
if (!folder || !timer) {
  console.error("usage: node web/bench/custom_function_bench.mjs BUILT_OFFICE_FOLDER NATIVE_TIMER\n" +
                "  e.g. dist/office build/release/webassembly/korva_module_timer");
  process.exit(2);
}
const rounds = 9;
const sets = { TP: [], PH: [] };
for (let T = 200; T <= 480; T += 20) for (const p of [10, 100, 1000, 5000]) sets.TP.push(["TP", T, p, 7]);
for (const p of [10, 100, 500, 1000, 3000, 5000]) for (let h = 120; h <= 460; h += 20) sets.PH.push(["PH", p, h, 7]);
const asked = { TP: ["H", "HOF"], PH: ["T", "TOF"] };

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const browser = await launch();
const page = await browser.newPage();
await page.goto("about:blank");
await page.addScriptTag({ content: `window.bound = new Map(); window.CustomFunctions = {
  associate: (id, f) => window.bound.set(id, f), ErrorCode: {}, Error: class {} };` });
await page.addScriptTag({ path: join(folder, "functions.js") });

const results = {};
for (const [name, states] of Object.entries(sets)) {
  const [property, id] = asked[name];
  const input = states.map((s) => s.join(" ")).join("\n") + "\n";
  const native = [];
  const custom = [];
  for (let round = 0; round < rounds; ++round) {
    const run = spawnSync(timer, ["3", property], { input, encoding: "utf8" });
    if (run.status !== 0) throw new Error(`${timer} failed: ${run.stderr}`);
    native.push(Math.min(...run.stdout.trim().split("\n").map(Number)));
    custom.push(await page.evaluate(async ([fid, list]) => {
      const f = window.bound.get(fid);
      let best = Infinity;
      for (let pass = 0; pass < 3; ++pass) {
        // Many sweeps a pass: the page's clock is coarse (tens of microseconds).
        const sweeps = 20;
        const start = performance.now();
        for (let k = 0; k < sweeps; ++k) for (const s of list) await f(s[0], s[1], s[2], s[3]);
        best = Math.min(best, ((performance.now() - start) * 1e6) / (sweeps * list.length));
      }
      return best;
    }, [id, states]));
  }
  results[name] = { native: median(native), custom: median(custom) };
}
await browser.close();
console.log("| states | native ns/call | custom function ns/call | custom / native |");
console.log("|---|---:|---:|---:|");
for (const [name, r] of Object.entries(results)) {
  const label = name === "TP" ? `HOf from (T, p), ${sets.TP.length} states` : `TOf from (p, h), ${sets.PH.length} states`;
  console.log(`| ${label} | ${r.native.toFixed(0)} | ${r.custom.toFixed(0)} | ${(r.custom / r.native).toFixed(2)} |`);
}
