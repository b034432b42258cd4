// The calculator page as a person uses it, in headless Chromium opened from
// disk: inputs typed into the fields, the shown properties read back and held
// to the native companion's bits over every pair and unit system; the
// saturation table and its CSV; the charts; the keyboard; a phone's width;
// no console errors; and an accessibility check with no serious finding.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { dist, launch, sameBits, watchedPage } from "./browser.mjs";

const host = process.env.KORVA_HOST;
const companion = process.env.KORVA_COMPANION;
const scratch = process.env.KORVA_WEB_SCRATCH;

// The native companion's answers to a list of calls, through korva-host.
function native(calls) {
  const file = join(scratch, `calls-${Date.now()}.txt`);
  writeFileSync(file, calls.join("\n") + "\n");
  const csv = execFileSync(host, [companion, "--csv", "--file", file], { encoding: "utf8", maxBuffer: 1 << 28,
                                                                          stdio: ["ignore", "pipe", "ignore"] });
  return csv.trim().split("\n").slice(1).map((row) => {
    const result = row.slice(row.lastIndexOf(",") + 1);
    return result.startsWith("#") ? result : Number(result);
  });
}

const quote = (text) => `"${text}"`;
const text17 = (x) => String(x);

// Rough unit conversions, only to pick inputs that are sensible states in
// each system; the native add-in then answers those very inputs.
const temperatureIn = [(K) => K * 1.8 - 459.67, (K) => K - 273.15, (K) => K * 1.8 - 459.67, (K) => K,
                       (K) => K - 273.15, (K) => K - 273.15, (K) => K - 273.15, (K) => K];
const pressureIn = [(kPa) => kPa / 6.894757, (kPa) => kPa / 100, (kPa) => kPa / 6.894757 - 14.696, (kPa) => kPa / 1000,
                    (kPa) => kPa, (kPa) => kPa / 100, (kPa) => kPa / 98.0665, (kPa) => kPa];

let browser;
let page;
let problems;
let lists;

before(async () => {
  browser = await launch();
  ({ page, problems } = await watchedPage(browser, { viewport: { width: 1200, height: 900 } }));
  const started = Date.now();
  await page.goto(pathToFileURL(join(dist(), "calculator/index.html")).href);
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Phase"));
  console.log(`calculator: first result ${Date.now() - started} ms after opening the page`);
  // Every digit shown, to hold each to the native bits.
  await page.selectOption("#digits", "all");
  lists = await page.evaluate(() => ({
    pairs: [...document.getElementById("pair").options].map((o) => o.value),
    properties: [...document.querySelectorAll("#properties tbody tr")].map((r) => r.dataset.property),
  }));
});

after(async () => {
  await browser?.close();
});

async function showState(pair, units, a, b) {
  await page.selectOption("#pair", pair);
  await page.selectOption("#units", String(units));
  await page.fill("#a", text17(a));
  await page.fill("#b", text17(b));
  await page.evaluate(() => { document.getElementById("status").textContent = ""; });
  await page.press("#b", "Enter");
  await page.waitForFunction(() => document.getElementById("status").textContent !== "");
  return page.evaluate(() => ({
    status: document.getElementById("status").textContent,
    rows: Object.fromEntries([...document.querySelectorAll("#properties tbody tr")].map((r) => {
      const value = r.querySelector("td");
      return [r.dataset.property, value.className === "number" ? value.textContent : null];
    })),
  }));
}

test("typed states show the native companion's bits for every property, pair and unit system", async () => {
  // Per unit system: states on each side of saturation and above it, the
  // values of every input letter from the native add-in, then every pair
  // the page offers formed from them.
  const bases = [[300, 1000], [400, 100], [520, 5000], [350, 10]];
  const letters = ["T", "P", "D", "V", "H", "S", "U", "X"];
  const seeds = [];
  for (let u = 0; u < 8; ++u) {
    for (const [K, kPa] of bases) seeds.push({ u, pair: "TP", a: temperatureIn[u](K), b: pressureIn[u](kPa) });
    seeds.push({ u, pair: "TX", a: temperatureIn[u](380), b: 0.3 });
  }
  const seedValues = native(seeds.flatMap((s) => letters.map((l) =>
    `PropertyOf(${quote(l)}, ${quote(s.pair[0])}, ${text17(s.a)}, ${quote(s.pair[1])}, ${text17(s.b)}, ${s.u})`)));
  const states = [];
  seeds.forEach((s, k) => {
    const value = Object.fromEntries(letters.map((l, j) => [l, seedValues[k * letters.length + j]]));
    for (const pair of lists.pairs) {
      const [a, b] = [value[pair[0]], value[pair[1]]];
      if (typeof a === "number" && typeof b === "number") states.push({ u: s.u, pair, a, b });
    }
  });
  assert.ok(states.length >= 200, `${states.length} states`);
  assert.deepEqual(new Set(states.map((s) => s.pair)), new Set(lists.pairs), "every pair the page offers");
  const expected = native(states.flatMap((s) => lists.properties.map((p) =>
    `${p}Of(${quote(s.pair)}, ${text17(s.a)}, ${text17(s.b)}, ${s.u})`)));

  const differing = [];
  for (const [k, s] of states.entries()) {
    const shown = await showState(s.pair, s.u, s.a, s.b);
    lists.properties.forEach((p, j) => {
      const want = expected[k * lists.properties.length + j];
      const got = shown.rows[p];
      const same = typeof want === "string" ? got === null : got !== null && sameBits(Number(got), want);
      if (!same) differing.push(`${p}Of("${s.pair}", ${s.a}, ${s.b}, ${s.u}): native ${want}, page ${got} (${shown.status})`);
    });
  }
  assert.deepEqual(differing.slice(0, 20), [], `${differing.length} shown values differ, over ${states.length} states`);
});

test("the status says the phase, and why there is no state", async () => {
  assert.match((await showState("TP", 1, 25, 10)).status, /Phase: liquid\. Status: ok\./);
  assert.match((await showState("TX", 1, 25, 0.5)).status, /Phase: two-phase/);
  assert.match((await showState("TP", 7, 700, 100)).status, /Status: extrapolated/);
  assert.match((await showState("TP", 7, 100, 100)).status, /^No state: .+/);
  await page.fill("#a", "1,5");
  await page.press("#a", "Enter");
  assert.match(await page.textContent("#status"), /must be numbers/);
  assert.equal(await page.getAttribute("#a", "aria-invalid"), "true");
});

test("the saturation table's CSV holds the native numbers, and the table the CSV's", async () => {
  await page.selectOption("#units", "1");
  await page.selectOption("#along", "T");
  for (const [id, value] of [["#from", "-20"], ["#to", "160"], ["#step", "20"]]) await page.fill(id, value);
  await page.click("#make-table");
  await page.waitForSelector("#csv:not([hidden])");
  const csv = await page.evaluate(async () => (await fetch(document.getElementById("csv").href)).text());
  const lines = csv.trim().split("\n").map((line) => line.split(","));
  assert.equal(lines.length, 1 + 10);
  const column = (name) => lines[0].indexOf(name);
  const temperatures = lines.slice(1).map((row) => Number(row[0]));
  const want = native(temperatures.flatMap((t) => [`POf("TX", ${t}, 0, 1)`, `HOf("TX", ${t}, 0, 1)`, `HOf("TX", ${t}, 1, 1)`]));
  temperatures.forEach((t, k) => {
    const row = lines[k + 1];
    assert.ok(sameBits(Number(row[column("P (bar)")]), want[3 * k]), `P at ${t} °C`);
    assert.ok(sameBits(Number(row[column("H liquid (kJ/kg)")]), want[3 * k + 1]), `h' at ${t} °C`);
    assert.ok(sameBits(Number(row[column("H vapour (kJ/kg)")]), want[3 * k + 2]), `h'' at ${t} °C`);
  });
  // The page shows each phase's value in its own row, every digit of the
  // CSV's: T, P, phase, D, V, H, ... in the liquid's row (T, P and the latent
  // heat span both), phase, D, V, H, ... in the vapour's.
  const shownRows = await page.evaluate(() => [...document.querySelectorAll("#saturation tbody tr")].map((r) =>
    [...r.cells].map((c) => c.textContent)));
  assert.equal(shownRows.length, 2 * 10, "a liquid and a vapour row per temperature");
  lines.slice(1).forEach((row, k) => {
    const [liquid, vapour] = [shownRows[2 * k], shownRows[2 * k + 1]];
    assert.deepEqual([liquid[0], liquid[1], liquid[2]], [row[0], row[1], "liquid"], `row ${k + 1}`);
    assert.equal(liquid[5], row[column("H liquid (kJ/kg)")], `h' shown at row ${k + 1}`);
    assert.equal(vapour[3], row[column("H vapour (kJ/kg)")], `h'' shown at row ${k + 1}`);
  });
  assert.equal(await page.getAttribute("#csv", "download"), "saturation.csv");
});

test("the derivative field answers the native companion's DerivativeOf, or its reason", async () => {
  const cases = [["TP", 1, 25, 10, "DPH"], ["TP", 0, 77, 145, "HTP"], ["PH", 3, 1, 300, "TPH"], ["TP", 7, 600, 100, "SVT"],
                 ["TX", 1, 25, 0.5, "PTX"], ["TP", 1, 25, 10, "gpt"]];
  const want = native(cases.map(([pair, u, a, b, d]) => `DerivativeOf(${quote(pair)}, ${a}, ${b}, ${quote(d)}, ${u})`));
  for (const [k, [pair, units, a, b, derivative]] of cases.entries()) {
    await page.fill("#derivative", derivative);
    await showState(pair, units, a, b);
    const value = await page.getAttribute("#derivative-result .number", "data-value");
    assert.ok(value !== null && sameBits(Number(value), want[k]), `${pair} ${a}, ${b} ${derivative}: native ${want[k]}, page ${value}`);
  }
  const unit = await page.evaluate(() => document.getElementById("derivative-result").textContent);
  assert.match(unit, /^\(∂G\/∂P\) at constant T: \S+ \(kJ\/kg\)\/bar$/, "the unit of the numerator over the denominator's");
  for (const [pair, a, b, derivative, reason] of [["TP", 25, 10, "DQH", /^No derivative: unknown derivative 'DQH'/],
                                                   ["TX", 25, 0.5, "HTP", /^No derivative: .*two-phase/]]) {
    await page.fill("#derivative", derivative);
    await showState(pair, 1, a, b);
    assert.match(await page.textContent("#derivative-result"), reason);
    assert.equal(await page.$("#derivative-result .number"), null);
  }
  assert.match(page.url(), /derivative=HTP/, "the derivative goes into the link");
});

test("the charts draw the dome and mark the state", async () => {
  await showState("TP", 1, 25, 10);
  for (const chart of ["#ph-chart", "#ts-chart"]) {
    const drawn = await page.evaluate((id) => ({
      points: document.querySelector(`${id} polyline.dome`).getAttribute("points").split(" ").length,
      marks: document.querySelectorAll(`${id} circle.state`).length,
      labels: [...document.querySelectorAll(`${id} text`)].map((t) => t.textContent),
    }), chart);
    assert.ok(drawn.points > 100, `${chart}: the dome has ${drawn.points} points`);
    assert.equal(drawn.marks, 1, `${chart}: the state is marked`);
    assert.ok(drawn.labels.every((label) => !/e[+-]\d/.test(label)), `${chart}: plain numbers, ${drawn.labels}`);
  }
});

test("the keyboard alone reaches every field and computes", async () => {
  await page.focus("#pair");
  const order = [];
  for (let k = 0; k < 8; ++k) {
    order.push(await page.evaluate(() => document.activeElement.id));
    await page.keyboard.press("Tab");
  }
  assert.deepEqual(order, ["pair", "units", "a", "b", "digits", "compute", "add-point", "permalink"]);
  await page.focus("#a");
  await page.keyboard.press("Control+A");
  await page.keyboard.type("40");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.querySelector('#properties tr[data-property="T"] td').textContent === "40");
});

test("a phone's width needs no sideways scrolling outside the tables", async () => {
  await page.setViewportSize({ width: 360, height: 740 });
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
  assert.ok(overflow <= 0, `the page is ${overflow} px wider than a phone`);
  await page.setViewportSize({ width: 1200, height: 900 });
});

test("an accessibility check finds nothing serious", async () => {
  const require = createRequire(import.meta.url);
  await page.addScriptTag({ content: readFileSync(require.resolve("axe-core/axe.min.js"), "utf8") });
  // preload: false, as axe would otherwise fetch the page's style sheet, which
  // a page opened from disk may not do (and says so on the console).
  const found = await page.evaluate(async () => (await window.axe.run(document, { preload: false })).violations
    .filter((v) => v.impact === "serious" || v.impact === "critical")
    .map((v) => `${v.id}: ${v.help} (${v.nodes.length} places)`));
  assert.deepEqual(found, []);
});

test("no console errors", () => {
  assert.deepEqual(problems, []);
});
