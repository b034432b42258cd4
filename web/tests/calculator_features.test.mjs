// What an engineer expects of the calculator page beyond one state: the CSV
// link only with a table, inputs converted with the unit system, a choice of
// digits, ranges beside the inputs, a table that fits a desktop, the setting
// in a link, a list of state points with its CSV, and a print layout. In
// headless Chromium, each test on a fresh page opened from disk.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { dist, launch, watchedPage } from "./browser.mjs";

let browser;
const pageUrl = () => pathToFileURL(join(dist(), "calculator/index.html")).href;

before(async () => {
  browser = await launch();
});

after(async () => {
  await browser?.close();
});

async function opened(address = pageUrl(), width = 1280) {
  const { page, problems } = await watchedPage(browser, { viewport: { width, height: 900 } });
  await page.goto(address);
  await page.waitForFunction(() => /^(Phase|No state)/.test(document.getElementById("status").textContent));
  return { page, problems };
}

const shownValue = (page, property) =>
  page.textContent(`#properties tr[data-property="${property}"] td`);

async function compute(page, pair, units, a, b) {
  await page.selectOption("#pair", pair);
  await page.selectOption("#units", String(units));
  await page.fill("#a", String(a));
  await page.fill("#b", String(b));
  await page.press("#b", "Enter");
}

async function csvOf(page, id) {
  return page.evaluate(async (linkId) => (await fetch(document.getElementById(linkId).href)).text(), id);
}

test("the saturation table's CSV link shows only once there is a table, and leads to the file", async () => {
  const { page, problems } = await opened();
  assert.equal(await page.isVisible("#csv"), false, "no link before a table");
  assert.equal(await page.getAttribute("#csv", "href"), null, "and no address to follow");
  await page.click("#make-table");
  await page.waitForSelector("#csv", { state: "visible" });
  assert.match(await page.getAttribute("#csv", "href"), /^blob:/);
  assert.match(await csvOf(page, "csv"), /^T \(°C\),P \(bar\),/);
  await page.fill("#step", "0");
  await page.click("#make-table");
  assert.equal(await page.isVisible("#csv"), false, "a refused table takes its link away");
  assert.deepEqual(problems, []);
  await page.close();
});

test("a new unit system converts the typed values and shows every result in it at once", async () => {
  const { page } = await opened();
  await compute(page, "TP", 1, 25, 10);
  await page.selectOption("#along", "T");
  for (const [id, value] of [["#from", "-20"], ["#to", "160"], ["#step", "20"]]) await page.fill(id, value);
  await page.click("#make-table");
  await page.selectOption("#digits", "all");
  const liquidH = Number(await page.getAttribute('#properties tr[data-property="H"] td', "data-value"));
  // °F and psia: 25 °C is 77 °F; 10 bar is 1000 kPa, and a psi 6.894757293168 kPa.
  await page.selectOption("#units", "0");
  assert.equal(await page.inputValue("#a"), "77");
  const psia = Number(await page.inputValue("#b"));
  assert.ok(Math.abs(psia - 1000 / 6.894757293168) < 1e-8 * psia, `${psia} psia`);
  assert.match(await page.textContent("#a-label"), /°F/);
  assert.ok(Math.abs(Number(await shownValue(page, "T")) - 77) < 1e-9, "the state is computed again in °F, with no Enter");
  const hInBtu = Number(await page.getAttribute('#properties tr[data-property="H"] td', "data-value"));
  assert.ok(Math.abs(hInBtu - liquidH / 2.326) < 1e-6 * Math.abs(hInBtu), `h: ${liquidH} kJ/kg is ${hInBtu} Btu/lb`);
  assert.match(await page.textContent('#properties tr[data-property="H"]'), /Btu\/lb/);
  // The table's range and step follow: -20 °C is -4 °F, a step of 20 K is 36 °F.
  assert.deepEqual([await page.inputValue("#from"), await page.inputValue("#to"), await page.inputValue("#step")], ["-4", "320", "36"]);
  const heading = await page.evaluate(() => [...document.querySelectorAll("#saturation thead th")].map((th) => th.textContent));
  assert.equal(heading[0], "T (°F)");
  assert.equal(await page.textContent("#saturation tbody th"), "-4");
  await page.close();
});

test("a new input pair takes its values from the state shown", async () => {
  const { page } = await opened();
  await compute(page, "TP", 1, 25, 10);
  await page.selectOption("#digits", "all");
  const h = await page.getAttribute('#properties tr[data-property="H"] td', "data-value");
  await page.selectOption("#pair", "PH");
  assert.equal(await page.inputValue("#a"), "10");
  assert.equal(Number(await page.inputValue("#b")), Number(Number(h).toPrecision(12)));
  assert.ok(Math.abs(Number(await shownValue(page, "T")) - 25) < 1e-8, "the same state");
  await page.close();
});

test("significant digits: the chosen number, or every digit", async () => {
  const { page } = await opened();
  await compute(page, "TP", 1, 25, 10);
  const full = Number(await page.getAttribute('#properties tr[data-property="H"] td', "data-value"));
  assert.equal(await page.inputValue("#digits"), "6", "six by default");
  assert.equal(await shownValue(page, "H"), String(Number(full.toPrecision(6))));
  for (const [digits, want] of [["3", full.toPrecision(3)], ["12", full.toPrecision(12)], ["all", String(full)]]) {
    await page.selectOption("#digits", digits);
    assert.equal(Number(await shownValue(page, "H")), Number(want), `${digits} digits`);
  }
  await page.close();
});

test("each input shows where it is valid, in the current units", async () => {
  const { page } = await opened();
  // 165 K and 500 K are -108.15 °C and 226.85 °C (as doubles -108.149999... and
  // 226.850000...); 1000 K is 726.85 °C; 50 MPa is 500 bar.
  await compute(page, "TP", 1, 25, 10);
  assert.equal(await page.textContent("#a-hint"), "Valid -108.1 to 226.9 °C; to 726.9 °C extrapolated.");
  assert.equal(await page.textContent("#b-hint"), "Valid up to 500 bar.");
  const pairs = await page.evaluate(() => [...document.getElementById("pair").options].map((o) => o.value));
  for (const pair of pairs) {
    await page.selectOption("#pair", pair);
    for (const hint of ["#a-hint", "#b-hint"]) {
      assert.match(await page.textContent(hint), pair.includes("X") && /[TP]/.test(pair) ? /^(Saturation|0 for)/ : /^(Valid|0 for)/,
                   `${pair}: ${hint}`);
    }
  }
  // With X the other input is on the saturation line: from the triple point
  // (165 K, -108.15 °C) to the critical point (441.81 K, 168.66 °C; 1869 kPa).
  await page.selectOption("#pair", "TX");
  assert.equal(await page.textContent("#a-hint"), "Saturation from -108.1 to 168.7 °C (triple point to critical point).");
  await page.selectOption("#pair", "PX");
  assert.match(await page.textContent("#a-hint"), /^Saturation from 0\.00000231\d to 18\.69 bar \(triple point to critical point\)\.$/);
  await page.selectOption("#units", "3");
  await page.selectOption("#pair", "TP");
  assert.equal(await page.textContent("#a-hint"), "Valid 165 to 500 K; to 1000 K extrapolated.");
  assert.equal(await page.textContent("#b-hint"), "Valid up to 50 MPa.");
  await page.close();
});

test("the pair menu's labels fit their box, on a desktop and on a phone", async () => {
  for (const width of [1280, 390]) {
    const { page } = await opened(pageUrl(), width);
    const cut = await page.evaluate(() => {
      const select = document.getElementById("pair");
      const style = getComputedStyle(select);
      const context = document.createElement("canvas").getContext("2d");
      context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
      // The box less its padding, border and the arrow's room.
      const room = select.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 24;
      return [...select.options].map((o) => [o.text, context.measureText(o.text).width]).filter(([, w]) => w > room)
        .map(([text, w]) => `${text} (${Math.round(w)} px in ${Math.round(room)})`);
    });
    assert.deepEqual(cut, [], `at ${width} px`);
    await page.close();
  }
});

test("the saturation table fits 1280 px without sideways scrolling, and says why a table is refused", async () => {
  const { page } = await opened();
  await page.click("#make-table");
  await page.waitForSelector("#csv", { state: "visible" });
  const sideways = await page.evaluate(() => {
    const box = document.querySelector("#saturation").closest(".scroll");
    return box.scrollWidth - box.clientWidth;
  });
  assert.ok(sideways <= 0, `the table is ${sideways} px wider than its box`);
  const columns = await page.evaluate(() => document.querySelectorAll("#saturation thead th").length);
  assert.equal(columns, 13, "T, P, the phase, eight properties of both phases, the latent heat and the surface tension");
  await page.fill("#step", "-5");
  await page.click("#make-table");
  const refused = await page.textContent("#table-status");
  assert.match(refused, /^No table: .*step/);
  assert.ok(!refused.includes("`"), refused);
  await page.close();
});

test("a list of state points follows the unit system, leaves one out on request, and goes into a CSV", async () => {
  const { page } = await opened();
  assert.equal(await page.isVisible("#points-csv"), false);
  assert.equal(await page.isVisible("#points"), false, "no empty table");
  await compute(page, "TP", 1, 25, 10);
  await page.click("#add-point");
  await compute(page, "PX", 1, 10, 1);
  await page.click("#add-point");
  await compute(page, "PH", 1, 2, 400);
  await page.click("#add-point");
  const rows = () => page.evaluate(() => [...document.querySelectorAll("#points tbody tr")].map((r) => [...r.cells].map((c) => c.textContent)));
  assert.equal((await rows()).length, 3);
  assert.equal((await rows())[0][2], "25", "T of the first point in °C");
  await page.selectOption("#units", "3");
  assert.equal((await rows())[0][2], "298.15", "in K after the change");
  await page.addScriptTag({ content: readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8") });
  const found = await page.evaluate(async () => (await window.axe.run(document, { preload: false })).violations
    .filter((v) => v.impact === "serious" || v.impact === "critical").map((v) => `${v.id}: ${v.help}`));
  assert.deepEqual(found, [], "the list passes the accessibility check");
  await page.click('#points button[aria-label="Remove point 2"]');
  assert.deepEqual((await rows()).map((r) => r[0]), ["1", "2"]);
  const lines = (await csvOf(page, "points-csv")).trim().split("\n");
  assert.equal(lines.length, 3, "a heading and two points");
  const headings = lines[0].split(",");
  assert.deepEqual(headings.slice(0, 4), ["point", "inputs", "input 1", "input 2"]);
  assert.equal(headings[4], "T (K)");
  const first = lines[1].split(",");
  assert.equal(first[1], "TP");
  assert.ok(Math.abs(Number(first[4]) - 298.15) < 1e-9, "every digit of T");
  assert.equal(first.at(-1), "3", "the unit system");
  await page.click("#clear-points");
  assert.equal((await rows()).length, 0);
  assert.equal(await page.isVisible("#points-csv"), false);
  assert.equal(await page.isVisible("#points"), false);
  await page.close();
});

test("the address holds the setting: a link opens the same state, table and points", async () => {
  const { page } = await opened();
  await compute(page, "PH", 0, 150, 120);
  await page.selectOption("#digits", "8");
  await page.click("#add-point");
  await compute(page, "PH", 0, 150, 60);
  await page.click("#add-point");
  await page.selectOption("#along", "P");
  for (const [id, value] of [["#from", "20"], ["#to", "200"], ["#step", "30"]]) await page.fill(id, value);
  await page.click("#make-table");
  const read = (p) => p.evaluate(() => ({
    fields: ["pair", "units", "a", "b", "digits", "along", "from", "to", "step"].map((id) => document.getElementById(id).value),
    values: [...document.querySelectorAll("#properties td.number")].map((td) => td.textContent),
    points: [...document.querySelectorAll("#points tbody tr")].map((r) => r.textContent),
    table: document.querySelector("#saturation tbody").textContent,
  }));
  const here = await read(page);
  const address = page.url();
  assert.match(address, /#pair=PH&units=0&a=150&b=60&digits=8/);
  assert.equal(await page.getAttribute("#permalink", "href"), new URL(address).hash);
  const { page: again, problems } = await opened(address);
  assert.deepEqual(await read(again), here);
  assert.ok(here.points.length === 2 && here.table.length > 0);
  assert.deepEqual(problems, []);
  // Nonsense in the address is ignored, not obeyed.
  const { page: odd } = await opened(`${pageUrl()}#pair=ZZ&units=9&a=abc&digits=99&point=TP,1,x,3`);
  assert.deepEqual((await read(odd)).fields.slice(0, 5), ["TP", "1", "25", "10", "6"]);
  assert.equal((await read(odd)).points.length, 0);
  await Promise.all([page.close(), again.close(), odd.close()]);
});

test("printing leaves out the buttons and lets the tables run their full width", async () => {
  const { page } = await opened();
  await page.click("#make-table");
  await page.emulateMedia({ media: "print" });
  const printed = await page.evaluate(() => ({
    buttons: [...document.querySelectorAll("button, a.button")].map((b) => getComputedStyle(b).display),
    scroll: [...document.querySelectorAll(".scroll")].map((s) => getComputedStyle(s).overflowX),
    charts: getComputedStyle(document.querySelector(".charts")).display,
  }));
  assert.ok(printed.buttons.every((d) => d === "none"), `buttons: ${printed.buttons}`);
  assert.ok(printed.scroll.every((o) => o === "visible"), `tables: ${printed.scroll}`);
  assert.equal(printed.charts, "grid");
  await page.close();
});

// The boxes of the fields in one line of a form start at one height.
async function misaligned(page) {
  return page.evaluate(() => [...document.querySelectorAll("form .fields")].flatMap((fields) => {
    const boxes = [...fields.querySelectorAll(".field")].map((field) => ({
      id: field.querySelector("input, select").id,
      line: field.getBoundingClientRect().top,
      top: field.querySelector("input, select").getBoundingClientRect().top,
    }));
    return boxes.filter((b) => boxes.some((c) => c.line === b.line && Math.abs(c.top - b.top) > 0.5))
      .map((b) => `${b.id} at ${b.top}`);
  }));
}

test("the input boxes of a line line up when a label takes two lines", async () => {
  for (const width of [1280, 800]) {
    const { page } = await opened(pageUrl(), width);
    for (const units of ["1"]) {
      await page.selectOption("#units", units);
      for (const pair of await page.evaluate(() => [...document.getElementById("pair").options].map((o) => o.value))) {
        await page.selectOption("#pair", pair);
        assert.deepEqual(await misaligned(page), [], `${pair} in unit system ${units} at ${width} px`);
      }
    }
    await page.close();
  }
});

test("on a phone the state table fits its box: no column cut, long names and reasons broken between words", async () => {
  const { page } = await opened(pageUrl(), 390);
  const overflow = () => page.evaluate(() => {
    const box = document.querySelector("#properties").closest(".scroll");
    return box.scrollWidth - box.clientWidth;
  });
  for (const [pair, units, a, b] of [["TP", 1, 25, 10], ["TX", 1, 25, 0.5], ["TP", 0, 77, 145], ["PH", 2, 100, 150],
                                     ["TP", 7, 700, 1e-3], ["TX", 4, -100, 1]]) {
    await compute(page, pair, units, a, b);
    for (const digits of ["6", "all"]) {
      await page.selectOption("#digits", digits);
      assert.ok(await overflow() <= 0, `${pair} ${a}, ${b} in unit system ${units}, ${digits} digits: ${await overflow()} px cut off`);
    }
  }
  await page.close();
});

test("the charts' text is as large as the page's small print, on a phone and a desktop", async () => {
  for (const width of [390, 1280]) {
    const { page } = await opened(pageUrl(), width);
    const sizes = await page.evaluate(() => [...document.querySelectorAll(".charts svg")].flatMap((svg) => {
      const scale = svg.getScreenCTM().a;
      return [...svg.querySelectorAll("text")].map((t) => parseFloat(getComputedStyle(t).fontSize) * scale);
    }));
    assert.ok(sizes.length > 10);
    assert.ok(Math.min(...sizes) >= 11, `at ${width} px the smallest chart text is ${Math.min(...sizes).toFixed(1)} px`);
    // And again after the window changes width.
    await page.setViewportSize({ width: width === 390 ? 1280 : 390, height: 900 });
    await page.waitForTimeout(200);
    const after = await page.evaluate(() => {
      const svg = document.querySelector(".charts svg");
      return parseFloat(getComputedStyle(svg.querySelector("text")).fontSize) * svg.getScreenCTM().a;
    });
    assert.ok(after >= 11, `after a resize from ${width} px: ${after.toFixed(1)} px`);
    await page.close();
  }
});

test("no caption stands squeezed beside an empty table", async () => {
  const { page } = await opened();
  const squeezed = () => page.evaluate(() => [...document.querySelectorAll("caption")].filter((c) => c.getClientRects().length > 0)
    .filter((c) => c.getBoundingClientRect().height > 2.5 * parseFloat(getComputedStyle(c).lineHeight))
    .map((c) => `${c.textContent} (${Math.round(c.getBoundingClientRect().width)} px wide)`));
  assert.deepEqual(await squeezed(), [], "before a table");
  await page.click("#make-table");
  await page.waitForSelector("#saturation tbody tr");
  assert.deepEqual(await squeezed(), [], "with one");
  await page.fill("#step", "0");
  await page.click("#make-table");
  assert.deepEqual(await squeezed(), [], "after a refused one");
  await page.close();
});
