// The Office task pane (dist/office/taskpane.html) at a pane's width, with
// stand-ins for Office's script and Excel's workbook: inside Excel the page's
// link gives way to a button that puts the state shown into the selected cell
// as a formula, and that formula, evaluated by the add-in's own StateOf,
// gives the very numbers the pane shows; outside Excel the page is as it was.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { dist, launch, sameBits, watchedPage } from "./browser.mjs";

// Office's script as far as the pane uses it: onReady with the host, and
// Excel.run with a selection whose first cell records the formulas written.
// Excel's custom-functions registry too, so functions.js binds StateOf.
const officeStandIn = (host) => `
  window.written = [];
  window.Office = {
    HostType: { Excel: "Excel", Word: "Word" },
    onReady(callback) {
      const info = { host: ${JSON.stringify(host)}, platform: "OfficeOnline" };
      return Promise.resolve(info).then((i) => { callback?.(i); return i; });
    },
  };
  window.Excel = {
    async run(batch) {
      const cell = { address: "Sheet1!B2", load() {}, set formulas(rows) { window.written.push(rows); } };
      const range = { getCell: (row, column) => (row === 0 && column === 0 ? cell : null) };
      return batch({ workbook: { getSelectedRange: () => range }, sync: async () => {} });
    },
  };
  window.bound = new Map();
  window.CustomFunctions = {
    associate: (id, f) => window.bound.set(id, f),
    ErrorCode: { invalidValue: "#VALUE!", invalidNumber: "#NUM!" },
    Error: class { constructor(code, message) { this.code = code; this.message = message; } },
  };`;

let browser;
const paneUrl = () => pathToFileURL(join(dist(), "office/taskpane.html")).href;

before(async () => {
  browser = await launch();
});

after(async () => {
  await browser?.close();
});

// The pane at 350 px, Office's script answered by the stand-in for `host`,
// or unreachable (host undefined).
async function pane(host) {
  const { page, problems } = await watchedPage(browser, { viewport: { width: 350, height: 800 } });
  await page.route("https://appsforoffice.microsoft.com/**", (route) => (host === undefined ? route.abort()
    : route.fulfill({ contentType: "text/javascript", body: officeStandIn(host) })));
  await page.goto(paneUrl());
  await page.waitForFunction(() => /^(Phase|No state)/.test(document.getElementById("status").textContent));
  return { page, problems };
}

async function compute(page, pair, units, a, b) {
  await page.selectOption("#pair", pair);
  await page.selectOption("#units", String(units));
  await page.fill("#a", String(a));
  await page.fill("#b", String(b));
  await page.press("#b", "Enter");
}

test("inside Excel the pane puts the state shown into the sheet as a formula that gives the same numbers", async () => {
  const { page, problems } = await pane("Excel");
  await page.waitForSelector("#put-into-sheet", { state: "visible" });
  assert.equal(await page.isVisible("#permalink"), false, "no link to the pane's own address");
  const namespace = /<bt:String id="Functions.Namespace" DefaultValue="([^"]+)"/
    .exec(readFileSync(join(dist(), "office/manifest.xml"), "utf8"))[1];
  for (const [pair, units, a, b] of [["PH", 1, 10, 250], ["TX", 0, -4.5, 0.25], ["TP", 3, 300, 1e-3]]) {
    await compute(page, pair, units, a, b);
    await page.selectOption("#digits", "all");
    await page.click("#put-into-sheet");
    await page.waitForFunction(() => /Sheet1!B2/.test(document.getElementById("sheet-status").textContent));
    const formula = (await page.evaluate(() => window.written.at(-1)))[0][0];
    assert.equal(formula, `=${namespace}.STATEOF("${pair}", ${a}, ${b}, ${units})`);
    // Excel would call the add-in's StateOf with the formula's arguments.
    const [, args] = /^=[A-Z]+\.STATEOF\((.*)\)$/.exec(formula);
    const spilled = await page.evaluate(async (text) => {
      const values = JSON.parse(`[${text}]`);
      const rows = await window.bound.get("STATEOF")(...values);
      return rows.map(([name, value]) => [name, typeof value === "number" ? value : null]);
    }, args);
    const shown = await page.evaluate(() => [...document.querySelectorAll("#properties tbody tr")].map((row) => {
      const td = row.querySelector("td.number");
      return [row.dataset.property, td ? Number(td.dataset.value) : null];
    }));
    assert.ok(shown.length > 20);
    for (const [name, value] of shown) {
      const cell = spilled.find(([n]) => n === name);
      assert.ok(cell && (value === null ? cell[1] === null : sameBits(cell[1], value)), `${pair}: ${name} ${value} against ${cell}`);
    }
  }
  // No state, nothing written, and the pane says why.
  const before = await page.evaluate(() => window.written.length);
  await compute(page, "TP", 7, 2000, 100);
  await page.click("#put-into-sheet");
  assert.match(await page.textContent("#sheet-status"), /no state .*compute one/i);
  assert.equal(await page.evaluate(() => window.written.length), before);
  assert.deepEqual(problems, []);
  await page.close();
});

test("outside Excel the pane is the page as it was: its link, no sheet button", async () => {
  for (const host of [null, "Word", undefined]) {
    const { page } = await pane(host);
    await page.waitForTimeout(100);
    assert.equal(await page.isVisible("#permalink"), true, `host ${host}`);
    assert.equal(await page.locator("#put-into-sheet").count(), 0, `host ${host}`);
    await page.close();
  }
});

test("the pane and the page name their own icon, so no browser asks the server for /favicon.ico", async () => {
  for (const file of ["office/taskpane.html", "calculator/index.html"]) {
    const { page } = await watchedPage(browser);
    await page.route("https://appsforoffice.microsoft.com/**", (route) => route.abort());
    await page.goto(pathToFileURL(join(dist(), file)).href);
    const loaded = await page.evaluate(() => new Promise((resolve) => {
      const link = document.querySelector('link[rel="icon"]');
      if (!link) {
        resolve("no icon named");
        return;
      }
      const image = new Image();
      image.onload = () => resolve(image.naturalWidth > 0 ? "loaded" : "empty");
      image.onerror = () => resolve(`${link.href.slice(0, 40)} does not load`);
      image.src = link.href;
    }));
    assert.equal(loaded, "loaded", file);
    await page.close();
  }
});
