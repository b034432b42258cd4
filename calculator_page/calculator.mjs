// The property calculator page: a state from any pair of inputs, every
// property with its unit, a list of state points, a p-h and a T-s chart, and
// a saturation table, each list with its CSV. All numbers come from the
// WebAssembly core, the add-ins' own. The page's whole setting lives in the
// address's #fragment, so a link reproduces it.
import Korva from "../webassembly/korva.mjs";
import { drawCharts, saturationDome } from "./charts.mjs";

const byId = (id) => document.getElementById(id);

// A number as typed: digits with a point, an optional sign and exponent.
// "1,5" is refused rather than read as 15 or 1.
function numberOf(text) {
  const t = text.trim();
  return /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(t) ? Number(t) : NaN;
}

// A value in the chosen number of significant digits; "all" is the shortest
// text that reads back as the same double.
function shown(value, digits = byId("digits").value) {
  return digits === "all" ? String(value) : String(Number(value.toPrecision(Number(digits))));
}

// A converted input goes back into its field: twelve digits keep what was
// typed (25 °C is 77 °F, not 77.00000000000001).
const typed = (value) => String(Number(value.toPrecision(12)));

const unitsNow = () => Number(byId("units").value);
const unitText = (unit) => (unit ? ` (${unit})` : "");
const inputOf = (korva, letter) => korva.inputs.find((i) => i.letter === letter);
const pairOf = (korva, code) => korva.pairs.find((p) => p.code === code);
const propertyNamed = (korva, name) => korva.properties.find((p) => p.name === name);
const unitOf = (korva, name, units) => {
  const p = propertyNamed(korva, name);
  return p.units[units] ?? p.units[korva.fallbackUnitSystem];
};
// "specific enthalpy" and "vapour mass fraction (0-1)" are the core's helps;
// the menu has room for shorter words.
const shortHelp = (input) => input.help.replace(/^specific /, "").replace(/ mass fraction \(0-1\)$/, " fraction");

function fillSelects(korva) {
  const pair = byId("pair");
  for (const p of korva.pairs) {
    pair.add(new Option(`${p.code}: ${shortHelp(inputOf(korva, p.first))} and ${shortHelp(inputOf(korva, p.second))}`, p.code));
  }
  const units = byId("units");
  for (const system of korva.unitSystems) {
    units.add(new Option(`${system.code}: ${system.text}`, String(system.code)));
  }
  units.value = "1";
}

// Where each input is valid, in the current units: the engine's own limits,
// and for the energies the published range's ends (the saturated liquid at
// the lowest temperature, the dilute vapour at the top of the range). With X,
// the other input is a saturation temperature or pressure: its range is the
// saturation line's, from the triple point to the equation's critical point.
function rangeText(korva, letter, units, pairCode = "") {
  const limits = korva.limits;
  const unit = inputOf(korva, letter).units[units];
  const f = (value) => shown(value, "4");
  // The engine's limits are in K, kPa and kg/m3: the unit system of K and kPa.
  const internal = korva.unitSystems.find((u) => u.temperature === "K" && u.pressure === "kPa").code;
  const from = (letterOf, value) => korva.convertInput(letterOf, value, internal, units);
  const T = (kelvin) => from("T", kelvin);
  if ((letter === "T" || letter === "P") && pairCode.includes("X")) {
    const c = korva.constants(units);
    const [low, high] = letter === "T" ? [c.T_triple, c.T_critical_equation] : [c.P_triple, c.P_critical_equation];
    return `Saturation from ${f(low.value)} to ${f(high.value)} ${unit} (triple point to critical point).`;
  }
  switch (letter) {
    case "T":
      return `Valid ${f(T(limits.Tmin))} to ${f(T(limits.TmaxPublished))} ${unit}; to ${f(T(limits.Tmax))} ${unit} extrapolated.`;
    case "P":
      return `Valid up to ${f(from("P", limits.Pmax))} ${unit}.`;
    case "D":
      return `Valid up to ${f(from("D", limits.DmaxPublished))} ${unit}; denser is extrapolated.`;
    case "V":
      return `Valid from ${f(from("V", 1 / limits.DmaxPublished))} ${unit}; less is extrapolated.`;
    case "X":
      return "0 for saturated liquid to 1 for saturated vapour.";
    default: {
      const low = korva.state("TX", T(limits.Tmin), 0, units, { properties: [letter] })[letter];
      const high = korva.state("TP", T(limits.TmaxPublished), from("P", 1), units, { properties: [letter] })[letter];
      const unitPart = unit ? ` ${unit}` : "";
      return letter === "S" ? `Valid from about ${f(low)}${unitPart} (the range's coldest liquid).`
        : `Valid from about ${f(low)} to ${f(high)}${unitPart} (coldest liquid to hottest vapour of the range).`;
    }
  }
}

// The labels, hints and ranges follow the pair and the unit system, so the
// user sees what to type.
function relabel(korva) {
  const pair = pairOf(korva, byId("pair").value);
  const units = unitsNow();
  for (const [slot, letter] of [["a", pair.first], ["b", pair.second]]) {
    const input = inputOf(korva, letter);
    byId(`${slot}-label`).textContent = `${input.help[0].toUpperCase()}${input.help.slice(1)}${unitText(input.units[units])}`;
    byId(`${slot}-hint`).textContent = rangeText(korva, letter, units, pair.code);
  }
  const along = byId("along").value;
  const unit = unitText(inputOf(korva, along).units[units]);
  byId("from-label").textContent = `From${unit}`;
  byId("to-label").textContent = `To${unit}`;
  byId("step-label").textContent = `Step${unit}`;
  byId("along-hint").textContent = along === "T"
    ? `Saturation exists from the triple point to the critical point; at most 1000 rows.`
    : `Saturation exists from the triple-point to the critical pressure; at most 1000 rows.`;
}

// A derivative's unit: the numerator's over the denominator's, each as a
// difference (derivatives.md), bracketed where it is a quotient itself.
function derivativeUnit(korva, of, by, units) {
  const unit = (letter) => (propertyNamed(korva, letter) ? unitOf(korva, letter, units) : inputOf(korva, letter)?.units[units] ?? "");
  const part = (u) => (/[/ ·]/.test(u) ? `(${u})` : u);
  const [top, bottom] = [unit(of), unit(by)];
  return bottom === "" ? top : `${top === "" ? "1" : part(top)}/${part(bottom)}`;
}

// The derivative typed beside the state, at the state shown: its value with
// its unit, or why there is none (korva's derivativeOf and its reason).
function showDerivative(korva) {
  const code = byId("derivative").value;
  const out = byId("derivative-result");
  const pair = byId("pair").value;
  const [a, b] = [numberOf(byId("a").value), numberOf(byId("b").value)];
  if (code.trim() === "" || Number.isNaN(a) || Number.isNaN(b)) {
    say("derivative-result", "", false);
    return;
  }
  const units = unitsNow();
  const result = korva.derivativeOf(pair, a, b, code, units);
  if (result.error) {
    say("derivative-result", `No derivative: ${result.reason} (${result.error} in a spreadsheet).`, true);
    return;
  }
  const [of, by, held] = code.trim().toUpperCase();
  const unit = derivativeUnit(korva, of, by, units);
  say("derivative-result", `(\u2202${of}/\u2202${by}) at constant ${held}: `, false);
  const value = document.createElement("span");
  value.className = "number";
  value.textContent = shown(result.value);
  value.dataset.value = String(result.value);
  out.append(value, unit ? ` ${unit}` : "", result.outcome === "extrapolated" ? ` (${result.reason})` : "");
}

// A text whose long words may break where a phone's narrow column needs it:
// between the words run together in a name (PressureTemperatureCurvature)
// and after a slash; the text itself is unchanged.
function breakable(text) {
  const fragment = document.createDocumentFragment();
  for (const piece of text.split(/(?<=[a-z])(?=[A-Z][a-z])|(?<=\/)(?=\S)/)) {
    if (fragment.childNodes.length > 0) {
      fragment.append(document.createElement("wbr"));
    }
    fragment.append(piece);
  }
  return fragment;
}

function say(id, text, isError) {
  const status = byId(id);
  status.textContent = text;
  status.classList.toggle("error", Boolean(isError));
}

function computeState(korva) {
  const pair = byId("pair").value;
  const units = unitsNow();
  const a = numberOf(byId("a").value);
  const b = numberOf(byId("b").value);
  const body = byId("properties").tBodies[0];
  body.replaceChildren();
  // The inputs of the state shown, kept on its table (the Office task pane
  // puts that state into the sheet); none while no state is shown.
  const shownInputs = byId("properties").dataset;
  for (const key of ["pair", "units", "a", "b"]) {
    delete shownInputs[key];
  }
  const letters = [pairOf(korva, pair).first, pairOf(korva, pair).second];
  [["a", a], ["b", b]].forEach(([slot, value], k) => {
    byId(slot).setAttribute("aria-invalid", String(Number.isNaN(value)));
    byId(`${slot}-hint`).textContent = (Number.isNaN(value) ? "Type a number, such as 25 or -1.5e3. " : "") +
      rangeText(korva, letters[k], units, pair);
  });
  if (Number.isNaN(a) || Number.isNaN(b)) {
    say("status", "Both inputs must be numbers (a point for decimals, e.g. 12.5).", true);
    return null;
  }
  const state = korva.state(pair, a, b, units, { reasons: true });
  if (state.error) {
    say("status", `No state: ${state.reason} (${state.error} in a spreadsheet).`, true);
    return null;
  }
  for (const p of korva.properties) {
    const row = body.insertRow();
    row.dataset.property = p.name;
    const name = document.createElement("th");
    name.scope = "row";
    name.append(breakable(`${p.name}: ${p.help}`));
    row.append(name);
    const value = row.insertCell();
    if (Number.isNaN(state[p.name])) {
      value.className = "none";
      value.colSpan = 2;
      value.append(breakable(state.reasons[p.name]));
    } else {
      value.className = "number";
      value.textContent = shown(state[p.name]);
      value.dataset.value = String(state[p.name]);
      const unit = row.insertCell();
      unit.className = "unit";
      unit.append(breakable(p.units[units] ?? p.units[korva.fallbackUnitSystem]));
    }
  }
  Object.assign(shownInputs, { pair, units: String(units), a: String(a), b: String(b) });
  const status = state.outcome === "extrapolated" ? state.reason : "ok";
  say("status", `Phase: ${state.phase}. Status: ${status}.`, false);
  return state;
}

// A CSV file behind a link: the old file's address is given back first.
function offer(link, text) {
  if (link.href.startsWith("blob:")) {
    URL.revokeObjectURL(link.href);
  }
  if (text === null) {
    link.removeAttribute("href");
    link.hidden = true;
    return;
  }
  link.href = URL.createObjectURL(new Blob([text], { type: "text/csv" }));
  link.hidden = false;
}

const quoteCsv = (text) => (/[",\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text);

// The saturation table as CSV: a heading line, then a line a row; a cell
// without a number is left empty, its reason in the last column once per row.
function csvOf(table) {
  const lines = [table.headings.concat(["note"]).map(quoteCsv).join(",")];
  for (const row of table.rows) {
    const reasons = new Set(row.filter((c) => typeof c === "object").map((c) => c.reason));
    lines.push(row.map((c) => (typeof c === "number" ? String(c) : "")).concat([quoteCsv([...reasons].join("; "))]).join(","));
  }
  return lines.join("\n") + "\n";
}

// Both phases of a property share a column, liquid above vapour; the values
// along the line, the latent heat and the surface tension span both.
function makeTable(korva) {
  const units = unitsNow();
  const table = korva.saturationTableOf(byId("along").value, numberOf(byId("from").value), numberOf(byId("to").value),
                                      numberOf(byId("step").value), units);
  const head = byId("saturation").tHead;
  const body = byId("saturation").tBodies[0];
  head.replaceChildren();
  body.replaceChildren();
  byId("table-box").hidden = Boolean(table.error);
  if (table.error) {
    offer(byId("csv"), null);
    say("table-status", `No table: ${table.reason}.`, true);
    return false;
  }
  const groups = [];
  table.columns.forEach((column, k) => {
    if (column.side === "vapour") {
      groups.at(-1).vapour = k;
    } else {
      groups.push({ column, first: k, vapour: null });
    }
  });
  const headRow = head.insertRow();
  const headings = groups.map(({ column }) => (column.side === "liquid" ? column.property : column.heading) + unitText(column.unit));
  headings.splice(2, 0, "phase");
  for (const text of headings) {
    const th = document.createElement("th");
    th.scope = "col";
    th.textContent = text;
    headRow.append(th);
  }
  const fill = (td, cell) => {
    if (typeof cell === "number") {
      td.className = "number";
      td.textContent = shown(cell);
      td.dataset.value = String(cell);
    } else {
      td.className = "none";
      td.textContent = "—";
      td.title = cell.reason;
    }
  };
  for (const cells of table.rows) {
    const rows = [body.insertRow(), body.insertRow()];
    rows[1].className = "vapour";
    groups.forEach((group, g) => {
      if (g === 2) {
        rows.forEach((row, k) => {
          const phase = row.insertCell();
          phase.className = "phase";
          phase.textContent = k === 0 ? "liquid" : "vapour";
        });
      }
      if (group.vapour === null) {
        const td = g === 0 ? document.createElement("th") : rows[0].insertCell();
        if (g === 0) {
          td.scope = "rowgroup";
          rows[0].append(td);
        }
        td.rowSpan = 2;
        fill(td, cells[group.first]);
      } else {
        fill(rows[0].insertCell(), cells[group.first]);
        fill(rows[1].insertCell(), cells[group.vapour]);
      }
    });
  }
  offer(byId("csv"), csvOf(table));
  say("table-status", `${table.rows.length} rows: saturated liquid above saturated vapour.`, false);
  return true;
}

// The list of state points, each kept as typed (pair, values, unit system)
// and shown in the current unit system.
const points = [];
const pointColumns = ["T", "P", "D", "H", "S", "X"];

function pointState(korva, point, units) {
  const pair = pairOf(korva, point.pair);
  const a = korva.convertInput(pair.first, point.a, point.units, units);
  const b = korva.convertInput(pair.second, point.b, point.units, units);
  return { a, b, state: korva.state(point.pair, a, b, units) };
}

function showPoints(korva) {
  const units = unitsNow();
  const table = byId("points");
  table.tHead.replaceChildren();
  table.tBodies[0].replaceChildren();
  byId("clear-points").hidden = points.length === 0;
  byId("points-box").hidden = points.length === 0;
  if (points.length === 0) {
    offer(byId("points-csv"), null);
    return;
  }
  const headRow = table.tHead.insertRow();
  for (const text of ["No.", "inputs"].concat(pointColumns.map((name) => name + unitText(unitOf(korva, name, units))), ["phase", ""])) {
    const th = document.createElement("th");
    th.scope = "col";
    th.textContent = text;
    headRow.append(th);
  }
  const csv = [["point", "inputs", "input 1", "input 2"].concat(korva.properties.map((p) => p.name +
    unitText(unitOf(korva, p.name, units))), ["phase", "unit system"]).map(quoteCsv).join(",")];
  points.forEach((point, k) => {
    const { a, b, state } = pointState(korva, point, units);
    const row = table.tBodies[0].insertRow();
    const number = document.createElement("th");
    number.scope = "row";
    number.textContent = String(k + 1);
    row.append(number);
    row.insertCell().textContent = `${point.pair} ${shown(a)}, ${shown(b)}`;
    for (const name of pointColumns) {
      const td = row.insertCell();
      const value = state[name];
      td.className = Number.isNaN(value) ? "none" : "number";
      td.textContent = Number.isNaN(value) ? "—" : shown(value);
    }
    row.insertCell().textContent = state.error ? state.reason : state.phase;
    const remove = document.createElement("button");
    remove.type = "button";
    remove.className = "remove";
    remove.textContent = "Remove";
    remove.setAttribute("aria-label", `Remove point ${k + 1}`);
    remove.addEventListener("click", () => {
      points.splice(k, 1);
      showPoints(korva);
      remember();
    });
    row.insertCell().append(remove);
    csv.push([String(k + 1), point.pair, String(a), String(b)].concat(korva.properties.map((p) =>
      (Number.isNaN(state[p.name]) ? "" : String(state[p.name]))), [state.error ? state.reason : state.phase, String(units)])
      .map(quoteCsv).join(","));
  });
  offer(byId("points-csv"), csv.join("\n") + "\n");
}

// The setting in the address: #pair=TP&units=1&a=25&b=10&digits=6, the
// table's fields with table=1 once one is made, and point=TP,1,25,10 per
// listed point (pair, unit system, both values).
let tableMade = false;
function remember() {
  const settings = new URLSearchParams();
  for (const id of ["pair", "units", "a", "b", "digits", "derivative", "along", "from", "to", "step"]) {
    settings.set(id, byId(id).value.trim());
  }
  if (tableMade) {
    settings.set("table", "1");
  }
  for (const point of points) {
    settings.append("point", [point.pair, point.units, point.a, point.b].join(","));
  }
  const address = `#${settings}`;
  history.replaceState(null, "", address);
  byId("permalink").href = address;
}

function restore(korva) {
  const settings = new URLSearchParams(location.hash.slice(1));
  const choose = (id, value) => {
    const select = byId(id);
    if (value !== null && [...select.options].some((o) => o.value === value)) {
      select.value = value;
    }
  };
  choose("pair", settings.get("pair"));
  choose("units", settings.get("units"));
  choose("digits", settings.get("digits"));
  choose("along", settings.get("along"));
  for (const id of ["a", "b", "from", "to", "step"]) {
    const value = settings.get(id);
    if (value !== null && !Number.isNaN(numberOf(value))) {
      byId(id).value = value;
    }
  }
  const derivative = settings.get("derivative");
  if (derivative !== null && /^[A-Za-z]{0,3}$/.test(derivative)) {
    byId("derivative").value = derivative;
  }
  for (const text of settings.getAll("point")) {
    const [pair, units, a, b] = text.split(",");
    const values = [units, a, b].map((x) => numberOf(x ?? ""));
    if (pairOf(korva, pair) && Number.isInteger(values[0]) && values[0] >= 0 && values[0] < korva.unitSystems.length &&
        values.every(Number.isFinite)) {
      points.push({ pair, units: values[0], a: values[1], b: values[2] });
    }
  }
  return settings.get("table") === "1";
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
  tableMade = restore(korva);
  relabel(korva);
  let dome = null;
  let lastState = null;
  let shownUnits = unitsNow();
  let shownPair = byId("pair").value;
  const redraw = (state) => {
    const units = unitsNow();
    if (!dome || dome.units !== units) {
      dome = saturationDome(korva, units);
    }
    drawCharts(byId("ph-chart"), byId("ts-chart"), dome, state);
  };
  const onState = (event) => {
    event?.preventDefault();
    lastState = computeState(korva);
    redraw(lastState);
    showDerivative(korva);
    remember();
  };
  // The charts are drawn at their width, so their text keeps its size; again
  // when the width changes.
  let chartWidth = byId("ph-chart").clientWidth;
  new ResizeObserver(() => {
    if (byId("ph-chart").clientWidth !== chartWidth) {
      chartWidth = byId("ph-chart").clientWidth;
      redraw(lastState);
    }
  }).observe(document.querySelector(".charts"));
  byId("derivative-form").addEventListener("submit", (event) => {
    event.preventDefault();
    showDerivative(korva);
    remember();
  });
  byId("derivative").addEventListener("change", () => {
    showDerivative(korva);
    remember();
  });
  const onTable = () => {
    tableMade = makeTable(korva) || tableMade;
    remember();
  };
  byId("state-form").addEventListener("submit", onState);
  byId("table-form").addEventListener("submit", (event) => {
    event.preventDefault();
    onTable();
  });
  // A new unit system converts every typed value, then shows everything
  // again in it: no number is left under another unit's label.
  byId("units").addEventListener("change", () => {
    const [from, to] = [shownUnits, unitsNow()];
    const pair = pairOf(korva, byId("pair").value);
    const convert = (id, letter) => {
      const x = numberOf(byId(id).value);
      if (Number.isFinite(x)) {
        byId(id).value = typed(korva.convertInput(letter, x, from, to));
      }
    };
    convert("a", pair.first);
    convert("b", pair.second);
    const along = byId("along").value;
    const start = numberOf(byId("from").value);
    const step = numberOf(byId("step").value);
    if (Number.isFinite(step)) {
      // A step is a difference: 20 K is 36 °F.
      const base = Number.isFinite(start) ? start : 0;
      byId("step").value = typed(korva.convertInput(along, base + step, from, to) - korva.convertInput(along, base, from, to));
    }
    convert("from", along);
    convert("to", along);
    shownUnits = to;
    relabel(korva);
    onState();
    if (tableMade) {
      makeTable(korva);
    } else {
      byId("saturation").tHead.replaceChildren();
      byId("saturation").tBodies[0].replaceChildren();
      byId("table-box").hidden = true;
    }
    showPoints(korva);
  });
  // A new pair takes its values from the state shown, where it has them.
  byId("pair").addEventListener("change", () => {
    const pair = pairOf(korva, byId("pair").value);
    if (lastState && Number.isFinite(lastState[pair.first]) && Number.isFinite(lastState[pair.second]) &&
        shownPair !== pair.code) {
      byId("a").value = typed(lastState[pair.first]);
      byId("b").value = typed(lastState[pair.second]);
    }
    shownPair = pair.code;
    relabel(korva);
    onState();
  });
  byId("digits").addEventListener("change", () => {
    onState();
    if (tableMade) {
      makeTable(korva);
    }
    showPoints(korva);
  });
  byId("along").addEventListener("change", () => {
    relabel(korva);
    remember();
  });
  byId("add-point").addEventListener("click", () => {
    onState();
    if (lastState) {
      points.push({ pair: byId("pair").value, units: unitsNow(), a: numberOf(byId("a").value), b: numberOf(byId("b").value) });
      showPoints(korva);
      remember();
      say("status", `${byId("status").textContent} Added as point ${points.length}.`, false);
    }
  });
  byId("clear-points").addEventListener("click", () => {
    points.length = 0;
    showPoints(korva);
    remember();
  });
  onState();
  if (tableMade) {
    makeTable(korva);
  }
  showPoints(korva);
}

start();
