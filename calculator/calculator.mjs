// The property calculator page: a state from any pair of inputs, every
// property with its unit, a p-h and a T-s chart, and a saturation table with
// its CSV. All numbers come from the WebAssembly core, the add-ins' own.
import Korva from "../wasm/korva.mjs";
import { saturationRows, csvOf } from "./saturation_table.mjs";
import { drawCharts, saturationDome } from "./charts.mjs";

const byId = (id) => document.getElementById(id);

// A number as typed: digits with a point, an optional sign and exponent.
// "1,5" is refused rather than read as 15 or 1.
function numberOf(text) {
  const t = text.trim();
  return /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(t) ? Number(t) : NaN;
}

// Shortest text that reads back as the same double: every bit shown.
const shown = (value) => String(value);

function fillSelects(korva) {
  const pair = byId("pair");
  for (const p of korva.pairs) {
    const [first, second] = [p.first, p.second].map((letter) => korva.inputs.find((i) => i.letter === letter));
    pair.add(new Option(`${p.code}: ${first.help} and ${second.help}`, p.code));
  }
  const units = byId("units");
  for (const system of korva.unitSystems) {
    units.add(new Option(`${system.code}: ${system.text}`, String(system.code)));
  }
  units.value = "1";
}

function inputOf(korva, letter) {
  return korva.inputs.find((i) => i.letter === letter);
}

function unitText(unit) {
  return unit ? ` (${unit})` : "";
}

// The labels follow the pair and the unit system, so the user sees what to type.
function relabel(korva) {
  const pair = korva.pairs.find((p) => p.code === byId("pair").value);
  const units = Number(byId("units").value);
  for (const [slot, letter] of [["a", pair.first], ["b", pair.second]]) {
    const input = inputOf(korva, letter);
    byId(`${slot}-label`).textContent = `${input.help[0].toUpperCase()}${input.help.slice(1)}${unitText(input.units[units])}`;
  }
  const along = byId("along").value;
  const unit = unitText(inputOf(korva, along).units[units]);
  byId("from-label").textContent = `From${unit}`;
  byId("to-label").textContent = `To${unit}`;
  byId("step-label").textContent = `Step${unit}`;
}

function say(id, text, isError) {
  const status = byId(id);
  status.textContent = text;
  status.classList.toggle("error", Boolean(isError));
}

function computeState(korva) {
  const pair = byId("pair").value;
  const units = Number(byId("units").value);
  const a = numberOf(byId("a").value);
  const b = numberOf(byId("b").value);
  const body = byId("properties").tBodies[0];
  body.replaceChildren();
  for (const [slot, value] of [["a", a], ["b", b]]) {
    const field = byId(slot);
    field.setAttribute("aria-invalid", String(Number.isNaN(value)));
    byId(`${slot}-hint`).textContent = Number.isNaN(value) ? "Type a number, such as 25 or -1.5e3." : "";
  }
  if (Number.isNaN(a) || Number.isNaN(b)) {
    say("status", "Both inputs must be numbers (a point for decimals, e.g. 12.5).", true);
    return null;
  }
  const state = korva.state(pair, a, b, units);
  if (state.error) {
    say("status", `No state: ${state.reason} (${state.error} in a spreadsheet).`, true);
    return null;
  }
  for (const p of korva.properties) {
    const row = body.insertRow();
    row.dataset.property = p.name;
    const name = document.createElement("th");
    name.scope = "row";
    name.textContent = `${p.name}: ${p.help}`;
    row.append(name);
    const value = row.insertCell();
    const unit = row.insertCell();
    if (Number.isNaN(state[p.name])) {
      value.className = "none";
      value.colSpan = 2;
      value.textContent = korva.propertyOf(p.name, pair, a, b, units).reason;
      row.deleteCell(2);
    } else {
      value.className = "number";
      value.textContent = shown(state[p.name]);
      unit.textContent = p.units[units] ?? p.units[korva.fallbackUnitSystem];
    }
  }
  const status = state.outcome === "extrapolated" ? state.reason : "ok";
  say("status", `Phase: ${state.phase}. Status: ${status}.`, false);
  return state;
}

function makeTable(korva) {
  const units = Number(byId("units").value);
  const table = saturationRows(korva, byId("along").value, numberOf(byId("from").value), numberOf(byId("to").value),
                               numberOf(byId("step").value), units);
  const head = byId("saturation").tHead;
  const body = byId("saturation").tBodies[0];
  head.replaceChildren();
  body.replaceChildren();
  const link = byId("csv");
  if (link.href.startsWith("blob:")) {
    URL.revokeObjectURL(link.href);
  }
  if (table.error) {
    link.hidden = true;
    say("table-status", `No table: ${table.reason}.`, true);
    return;
  }
  const headRow = head.insertRow();
  for (const text of table.headings) {
    const th = document.createElement("th");
    th.scope = "col";
    th.textContent = text;
    headRow.append(th);
  }
  for (const cells of table.rows) {
    const row = body.insertRow();
    cells.forEach((cell, k) => {
      const td = k === 0 ? document.createElement("th") : row.insertCell();
      if (k === 0) {
        td.scope = "row";
        row.append(td);
      }
      if (typeof cell === "number") {
        td.className = "number";
        td.textContent = shown(cell);
      } else {
        td.className = "none";
        td.textContent = "—";
        td.title = cell.reason;
      }
    });
  }
  link.href = URL.createObjectURL(new Blob([csvOf(table)], { type: "text/csv" }));
  link.hidden = false;
  say("table-status", `${table.rows.length} rows.`, false);
}

async function start() {
  let korva;
  try {
    korva = await Korva.load();
  } catch (e) {
    say("status", `The property core did not load (${e.message}); reload the page, or use a current browser.`, true);
    return;
  }
  fillSelects(korva);
  relabel(korva);
  let dome = null;
  const redraw = (state) => {
    const units = Number(byId("units").value);
    if (!dome || dome.units !== units) {
      dome = saturationDome(korva, units);
    }
    drawCharts(byId("ph-chart"), byId("ts-chart"), dome, state);
  };
  const onState = (event) => {
    event?.preventDefault();
    redraw(computeState(korva));
  };
  byId("state-form").addEventListener("submit", onState);
  byId("table-form").addEventListener("submit", (event) => {
    event.preventDefault();
    makeTable(korva);
  });
  for (const id of ["pair", "units"]) {
    byId(id).addEventListener("change", () => relabel(korva));
  }
  byId("along").addEventListener("change", () => relabel(korva));
  onState();
}

start();
