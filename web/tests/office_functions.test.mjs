// The Office add-in's functions file in a real browser, with a stand-in for
// Excel's custom-functions registry: every function of the metadata is bound,
// every comparison call answers the native companion's bits or its error
// value, and the two spilling functions answer ranges of the right shape.
// The answers are compared with the native ones by tests/compare_answers.py,
// as every cross-host test's (docs/testing.md).
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import {
  compareCells, compareResults, describeSummary, readCalls as readCallFile, readNativeResults,
} from "../../webassembly/tests/companion_calls.mjs";
import { dist, launch, nativeCsv, readCalls, sameBits, watchedPage } from "./browser.mjs";

// Excel's registry as far as functions.js uses it: associate, Error and the
// two error codes, spelled as Excel shows them.
const standIn = `
  window.bound = new Map();
  window.CustomFunctions = {
    associate(id, f) {
      if (window.bound.has(id)) throw new Error("bound twice: " + id);
      window.bound.set(id, f);
    },
    ErrorCode: { invalidValue: "#VALUE!", invalidNumber: "#NUM!" },
    Error: class { constructor(code, message) { this.code = code; this.message = message; } },
  };
  window.cell = (value) => value instanceof CustomFunctions.Error ? { error: value.code, message: value.message }
    : Array.isArray(value) ? value.map((row) => row.map(window.cell)) : value;
  window.call = async (id, args) => {
    try { return window.cell(await window.bound.get(id)(...args)); }
    catch (e) { return e instanceof CustomFunctions.Error ? window.cell(e) : { thrown: String(e) }; }
  };
`;

let browser;
let page;
let problems;
const metadata = () => JSON.parse(readFileSync(join(dist(), "office/functions.json"), "utf8"));

before(async () => {
  browser = await launch();
  ({ page, problems } = await watchedPage(browser));
  await page.goto("about:blank");
  await page.addScriptTag({ content: standIn });
  await page.addScriptTag({ path: join(dist(), "office/functions.js") });
});

after(async () => {
  await browser?.close();
});

test("every function of the metadata is bound, and nothing else", async () => {
  const ids = await page.evaluate(() => [...window.bound.keys()].sort());
  assert.deepEqual(ids, metadata().functions.map((f) => f.id).sort());
  for (const f of metadata().functions) {
    assert.equal(f.id, f.name.toUpperCase(), `${f.name}: the id is the name in capitals`);
    // Excel's rules for a custom function: a letter first, three characters
    // at least, an id of A-Z, 0-9, _ and . only, and no name a cell could have.
    assert.match(f.id, /^[A-Z][A-Z0-9_.]{2,}$/, `${f.name}: an id Excel takes`);
    assert.ok(!/^([A-Z]{1,3}\d+|R\d+C\d+)$/.test(f.id), `${f.name}: not a cell's address`);
    assert.ok(f.description.length > 0 && f.parameters.every((p) => p.description.length > 0),
              `${f.name}: a help text for the function and every argument`);
  }
});

// A cell as an answer of the comparer's list: the double's bits in hex or
// the error value; anything else is marked so that it differs.
function answerOf(cell) {
  if (typeof cell === "number") {
    const bits = new DataView(new ArrayBuffer(8));
    bits.setFloat64(0, cell);
    return [bits.getBigUint64(0).toString(16).padStart(16, "0"), ""];
  }
  if (typeof cell?.error === "string") return [cell.error, cell.message];
  return [`#not-a-cell:${encodeURIComponent(JSON.stringify(cell))}`, ""];
}

// Each call of the list through its Office function, by its name in capitals.
async function officeCells(list) {
  return page.evaluate(async (calls) => {
    const out = [];
    for (const c of calls) out.push(await window.call(c.id, c.args));
    return out;
  }, list);
}

test("the comparison calls give the native companion's bits and error values", async () => {
  const calls = readCalls();
  const cells = await officeCells(calls.map(({ name, args }) => ({ id: name.toUpperCase(), args })));
  const summary = compareResults(calls, cells.map(answerOf), readNativeResults(nativeCsv()));
  console.log(describeSummary("Office", summary));
  assert.equal(summary.calls, calls.length, "every call compared");
  assert.equal(summary.differ.length, 0, `${summary.differ.length} of ${calls.length} calls differ`);
  const silent = calls.filter((call, k) => typeof cells[k]?.error === "string" && cells[k].message.length === 0);
  assert.deepEqual(silent.map((call) => call.line), [], "every error value says why in its message");
});

test("the worksheet functions answer the native add-in's numbers, within 1e-12", async () => {
  const calls = readCallFile(process.env.KORVA_WEB_WORKSHEET_CALLS);
  const native = readNativeResults(process.env.KORVA_WEB_WORKSHEET_NATIVE);
  assert.equal(calls.length, native.length, "one native answer per call");
  // Vf, Hg and the other two-letter names are VFSAT, HGSAT, ... here.
  const ids = metadata().functions.map((f) => f.id);
  const idOf = (name) => ids.find((id) => id === name.toUpperCase() || id === `${name.toUpperCase()}SAT`);
  const names = [...new Set(calls.map((c) => c.name))];
  assert.equal(names.length, 19, "the calls reach every one of the worksheet functions");
  assert.deepEqual(names.filter((name) => idOf(name) === undefined), [], "each is in the metadata");
  const cells = await officeCells(calls.map(({ name, args }) => ({ id: idOf(name), args })));
  const summary = compareResults(calls, cells.map(answerOf), native);
  // The comparer's answers as it shows them: a number or a text.
  const beyond = summary.differ.filter((d) => {
    const [want, got] = [Number(d.native), Number(d.here)];
    return !(Number.isFinite(want) && Number.isFinite(got) &&
             Math.abs(got - want) <= 1e-12 * Math.max(Math.abs(got), Math.abs(want)));
  });
  console.log(`the worksheet functions in the Office add-in: ${summary.calls} calls, ${summary.identical} identical to the bit`);
  assert.equal(summary.calls, calls.length, "every call compared");
  assert.deepEqual(beyond.slice(0, 20).map((d) => `${d.call}: native ${d.native}, Office ${d.here}`), [],
                   `${beyond.length} of ${calls.length} calls beyond 1e-12`);
  const halfUnit = await page.evaluate(() => window.call("HOFTP", [25, 10, 1.5]));
  assert.equal(halfUnit.error, "#VALUE!", "a unit code that is not a whole number");
});

test("error values carry the reason as their message", async () => {
  const cases = [
    ["CPOF", ["XX", 1, 2, 1], "#VALUE!", /pair/i],
    ["CPOF", ["TP", 25, 1e9, 1], "#NUM!", /./],
    ["MUOF", ["TX", 25, 0.5, 1], "#NUM!", /./],
    ["PROPERTYOF", ["Nonsense", "T", 25, "P", 10, 1], "#VALUE!", /./],
    ["HOF", ["TP", 25, 10, 1.5], "#VALUE!", /whole number/],
  ];
  for (const [id, args, error, message] of cases) {
    const got = await page.evaluate(([i, a]) => window.call(i, a), [id, args]);
    assert.equal(got.error, error, `${id}(${args}): ${JSON.stringify(got)}`);
    assert.match(got.message, message, `${id}(${args}): the message says why`);
  }
});

test("ReasonOf says why PropertyOf has no number, and nothing where it has one", async () => {
  const metadataOf = metadata().functions.find((f) => f.id === "REASONOF");
  assert.equal(metadataOf.result.type, "string");
  assert.deepEqual(metadataOf.parameters.map((p) => p.name),
                   metadata().functions.find((f) => f.id === "PROPERTYOF").parameters.map((p) => p.name));
  const cases = [
    ["Cp", "T", 300, "P", 5000, 7],     // compressed liquid: a number
    ["Cp", "T", 25, "X", 0.5, 1],       // a mixture has no cp
    ["T", "P", 18.7, "X", 0.5, 1],      // at or above the critical pressure
    ["Cq", "T", 300, "P", 5000, 7],     // no such property
    ["H", "T", 300, "T", 300, 7],       // no such pair
    ["T", "T", 800, "P", 1000, 7],      // beyond the published range: a number with a caution
  ];
  for (const args of cases) {
    const [reason, value] = await page.evaluate((a) => Promise.all([window.call("REASONOF", a), window.call("PROPERTYOF", a)]), args);
    if (typeof value === "number" && !/^extrapolated/.test(reason)) {
      assert.equal(reason, "", `ReasonOf(${args}) beside the number ${value}`);
    } else if (typeof value === "number") {
      assert.ok(args[1] === "T" && args[2] === 800, `ReasonOf(${args}): only the state beyond the range is cautioned`);
    } else {
      assert.equal(reason, value.message, `ReasonOf(${args}) is the message of PropertyOf's ${value.error}`);
      assert.ok(reason.length > 0);
    }
  }
  const refused = await page.evaluate(() => window.call("REASONOF", ["H", "T", 25, "P", 10, 1.5]));
  assert.match(refused, /whole number/, "a unit code PropertyOf refuses is explained too");
});

test("StateOf spills every property beside its name, down or across", async () => {
  const properties = metadata().functions.filter((f) => /OF$/.test(f.id) && !["PROPERTYOF", "REASONOF", "DERIVATIVEOF", "STATEOF"].includes(f.id));
  const down = await page.evaluate(() => window.call("STATEOF", ["PH", 10, 250, 1, false]));
  assert.equal(down.length, properties.length + 1, "a row per property and one for the phase");
  assert.ok(down.every((row) => row.length === 3));
  const cp = down.find((row) => row[0] === "Cp");
  const single = await page.evaluate(() => window.call("CPOF", ["PH", 10, 250, 1]));
  assert.ok(sameBits(cp[1], single), "the spilled Cp is CpOf's");
  assert.deepEqual(down.at(-1).slice(0, 2), ["phase", "liquid"]);
  const across = await page.evaluate(() => window.call("STATEOF", ["PH", 10, 250, 1, true]));
  assert.equal(across.length, 3);
  assert.deepEqual(across[0], down.map((row) => row[0]));
  const mixture = await page.evaluate(() => window.call("STATEOF", ["TX", 25, 0.5, 1, false]));
  const cpOfMixture = mixture.find((row) => row[0] === "Cp")[1];
  assert.equal(cpOfMixture.error, "#NUM!", "a mixture's cp is an error value with its reason");
  const none = await page.evaluate(() => window.call("STATEOF", ["XX", 1, 2, 1, false]));
  assert.equal(none.error, "#VALUE!");
});

test("SaturationTable spills a heading row and a row a step, the native numbers in it", async () => {
  const table = await page.evaluate(() => window.call("SATURATIONTABLE", ["T", -20, 100, 20, 1]));
  assert.equal(table.length, 1 + 7);
  assert.match(table[0][0], /^T \(°C\)$/);
  assert.ok(table.every((row) => row.length === table[0].length), "a rectangle");
  const p = await page.evaluate(() => window.call("POF", ["TX", 40, 0, 1]));
  assert.ok(sameBits(table[4][1], p), "the pressure at 40 °C is POf(\"TX\", 40, 0, 1)");
  const beyond = await page.evaluate(() => window.call("SATURATIONTABLE", ["T", 160, 180, 10, 1]));
  assert.equal(beyond[3][1].error, "#NUM!", "above the critical temperature a row of error values");
  for (const [args, error] of [[["Q", 0, 1, 1, 1], "#VALUE!"], [["T", 0, 100, -1, 1], "#VALUE!"], [["T", 0, 100, 0.01, 1], "#NUM!"]]) {
    const got = await page.evaluate((a) => window.call("SATURATIONTABLE", a), args);
    assert.equal(got.error, error, `SaturationTable(${args})`);
  }
});

// korva-host's --csv answers of the native companion to these calls, a file
// of the comparer's: one value per call or per array cell ("call[row,column]").
function nativeCellsFile(calls) {
  const file = join(process.env.KORVA_WEB_SCRATCH, "office-native-calls.txt");
  writeFileSync(file, calls.join("\n") + "\n");
  const csv = execFileSync(process.env.KORVA_HOST, [process.env.KORVA_COMPANION, "--csv", "--file", file],
                           { encoding: "utf8", maxBuffer: 1 << 26, stdio: ["ignore", "pipe", "ignore"] });
  const native = join(process.env.KORVA_WEB_SCRATCH, "office-native-cells.csv");
  writeFileSync(native, csv);
  return native;
}

test("StateOf, SaturationTable and ReasonOf answer the native companion's cells", async () => {
  const calls = [
    ["STATEOF", 'StateOf("PH", 10, 250, 1, 0)', ["PH", 10, 250, 1, false]],
    ["STATEOF", 'StateOf("xt", 0.5, 25, 1, 1)', ["xt", 0.5, 25, 1, true]],
    ["STATEOF", 'StateOf("TP", 1200, 1000, 7, 0)', ["TP", 1200, 1000, 7, false]],
    ["SATURATIONTABLE", 'SaturationTable(" t ", -20, 180, 20, 1)', [" t ", -20, 180, 20, 1]],
    ["SATURATIONTABLE", 'SaturationTable("P", 300, 0.5, -100, 0)', ["P", 300, 0.5, -100, 0]],
    ["SATURATIONTABLE", 'SaturationTable("T", 0, 100, 0.01, 1)', ["T", 0, 100, 0.01, 1]],
    ["REASONOF", 'ReasonOf("Cp", "T", 25, "X", 0.5, 1)', ["Cp", "T", 25, "X", 0.5, 1]],
    ["REASONOF", 'ReasonOf("Cp", "T", 300, "P", 5000, 7)', ["Cp", "T", 300, "P", 5000, 7]],
    ["REASONOF", 'ReasonOf("T", "T", 800, "P", 1000, 7)', ["T", "T", 800, "P", 1000, 7]],
  ];
  const office = await officeCells(calls.map(([id, , args]) => ({ id, args })));
  // A cell a value, as korva-host names them: an array's by row and column.
  const cells = [];
  office.forEach((value, k) => {
    const text = calls[k][1];
    if (!Array.isArray(value)) {
      cells.push({ text, where: `office:${k}`, value });
      return;
    }
    value.forEach((row, r) => row.forEach((cell, c) =>
      cells.push({ text: `${text}[${r + 1},${c + 1}]`, where: `office:${k}`, value: cell })));
  });
  const summary = compareCells(cells, cells.map((cell) => cell.value), nativeCellsFile(calls.map(([, text]) => text)));
  assert.ok(summary.calls > calls.length, "the arrays are compared cell by cell");
  assert.deepEqual(summary.differ, [], `${summary.differ.length} of ${summary.calls} cells differ`);
});

test("no console errors while loading and calling", () => {
  assert.deepEqual(problems, []);
});
