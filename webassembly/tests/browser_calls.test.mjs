// The companion's checked calls in headless Chromium (Debian's, driven by
// playwright-core; the machine's network is closed and nothing is fetched):
// through the classic script from a page opened as a file, and through the
// ES module from a page served over http (answered by the test itself).
// Every answer must be the native add-in's, to the bit.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { pathToFileURL } from "node:url";

import { chromium } from "playwright-core";

import {
  compareResults, describeSummary, evaluateCalls, otherReasons, readCalls, readNativeReasons, readNativeResults,
} from "./companion_calls.mjs";
import { callsFile, moduleDir, nativeReasons, nativeResults } from "./paths.mjs";

const chromiumPath = process.env.KORVA_CHROMIUM ?? "/usr/bin/chromium";
let context;
let scratch;

before(async () => {
  assert.ok(nativeResults && nativeReasons,
    "set KORVA_NATIVE_CSV and KORVA_NATIVE_REASONS to korva-host's --csv output and stderr (scripts/test-wasm.sh does)");
  assert.ok(fs.existsSync(chromiumPath), `no Chromium at ${chromiumPath}: install Debian's chromium (scripts/setup.sh)`);
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), "korva-chromium-"));
  context = await chromium.launchPersistentContext(path.join(scratch, "profile"), {
    executablePath: chromiumPath,
    headless: true,
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
});

after(async () => {
  await context?.close();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

// One state from each pair, as Node's module answers it: the state object
// and the lists come out of the page the same.
const states = [["TP", 300, 1000, 7], ["TD", 26.85, 1600, 1], ["TV", 350, 0.3, 3], ["PH", 10, 250, 1],
  ["SP", 1.1, 1000, 4], ["TX", 80, 0.4, 0], ["PX", 500, 1, 5], ["HS", 250, 1.1, 6]];

async function expectNodeStates(page) {
  const { Korva } = await import(pathToFileURL(path.join(moduleDir, "korva.mjs")).href);
  const korva = await Korva.load();
  const inPage = await page.evaluate((list) => list.map(([p, a, b, u]) => globalThis.korva.state(p, a, b, u)), states);
  const inNode = states.map(([p, a, b, u]) => korva.state(p, a, b, u));
  // Playwright carries NaN and -0 across; deepEqual tells them apart.
  assert.deepEqual(inPage, inNode);
  assert.deepEqual(await page.evaluate(() => globalThis.korva.properties), korva.properties);
}

async function answersIn(page, url) {
  const problems = [];
  page.on("pageerror", (e) => problems.push(e.message));
  page.on("console", (m) => m.type() === "error" && problems.push(m.text()));
  await page.goto(url);
  await page.waitForFunction(() => globalThis.korva !== undefined || globalThis.korvaFailed !== undefined, null,
    { timeout: 30000 }).catch(() => {});
  const failed = await page.evaluate(() => globalThis.korvaFailed);
  assert.ok(await page.evaluate(() => globalThis.korva !== undefined),
    `the page at ${url} did not load the module: ${failed ?? problems.join("; ")}`);
  const calls = readCalls(callsFile);
  return { calls, answers: await page.evaluate(evaluateCalls, calls.map(({ name, args }) => ({ name, args }))) };
}

function expectNativeBits(where, { calls, answers }) {
  const summary = compareResults(calls, answers, readNativeResults(nativeResults));
  console.log(describeSummary(where, summary));
  assert.equal(summary.differ.length, 0, describeSummary(where, summary));
  const differ = otherReasons(calls, answers, readNativeReasons(nativeReasons));
  assert.equal(differ.length, 0, `${where}: reasons other than korva-host's:\n${differ.join("\n")}`);
}

test("a page opened from a file loads korva.js and answers the native bits", async () => {
  const page = path.join(scratch, "file-page.html");
  fs.writeFileSync(page, `<!doctype html><meta charset="utf-8"><title>korva</title>
<script src="${pathToFileURL(path.join(moduleDir, "korva.js")).href}"></script>
<script>Korva.load().then((k) => { globalThis.korva = k; }, (e) => { globalThis.korvaFailed = String(e); });</script>`);
  const tab = await context.newPage();
  expectNativeBits("chromium, file:// page, korva.js", await answersIn(tab, pathToFileURL(page).href));
  await expectNodeStates(tab);
  // The script adds Korva to the page and nothing else it is made of.
  assert.deepEqual(await tab.evaluate(() => [typeof Korva, typeof createKorvaEngine, typeof stateFromValues]),
    ["function", "undefined", "undefined"]);
});

test("a page served over http imports korva.mjs and answers the native bits", async () => {
  const origin = "http://korva.test";
  const served = {
    "/page.html": ["text/html", `<!doctype html><meta charset="utf-8"><title>korva</title>
<script type="module">
import Korva from "./korva.mjs";
Korva.load().then((k) => { globalThis.korva = k; }, (e) => { globalThis.korvaFailed = String(e); });
</script>`],
    "/korva.mjs": ["text/javascript", fs.readFileSync(path.join(moduleDir, "korva.mjs"), "utf8")],
  };
  const page = await context.newPage();
  // Nothing leaves the machine: the test answers its own origin and refuses the rest.
  await page.route("**/*", (route) => {
    const url = new URL(route.request().url());
    const file = url.origin === origin ? served[url.pathname] : undefined;
    return file ? route.fulfill({ contentType: file[0], body: file[1] }) : route.abort();
  });
  expectNativeBits("chromium, http page, korva.mjs", await answersIn(page, `${origin}/page.html`));
  await expectNodeStates(page);
});
