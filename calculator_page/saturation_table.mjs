// A saturation table from the equation's own phase equilibrium: at each
// temperature (or pressure) from `from` to `to` in steps of `step`, the
// saturated liquid (x = 0) and vapour (x = 1). The page shows and downloads
// it; the Office add-in's SaturationTable spills it into a range.

export const maxTableRows = 1000;

// [property, phase]: the columns after the two saturation values. The
// latent heat is h'' - h' of the same row.
const phaseColumns = [
  ["D", "liquid"], ["D", "vapour"],
  ["V", "liquid"], ["V", "vapour"],
  ["H", "liquid"], ["H", "vapour"],
  ["latent", null],
  ["S", "liquid"], ["S", "vapour"],
  ["Cp", "liquid"], ["Cp", "vapour"],
  ["W", "liquid"], ["W", "vapour"],
  ["Mu", "liquid"], ["Mu", "vapour"],
  ["Lambda", "liquid"], ["Lambda", "vapour"],
  ["Sigma", null],
];

function unitOf(korva, name, units) {
  const p = korva.properties.find((q) => q.name === name);
  return p.units[units] ?? p.units[korva.fallbackUnitSystem];
}

function heading(name, phase, unit) {
  const label = name === "latent" ? "latent heat" : phase ? `${name} ${phase}` : name;
  return unit ? `${label} (${unit})` : label;
}

// The steps from `from` to `to`; a step that does not lead from one to the
// other, or too many of them, is refused with the reason.
export function stepsOf(from, to, step) {
  if (![from, to, step].every(Number.isFinite) || step === 0 || Math.sign(to - from) * Math.sign(step) < 0) {
    return { error: "#VALUE!", reason: "from, to and step must be numbers, and the step not zero and going from the first value towards the last" };
  }
  const count = Math.floor((to - from) / step + 1e-9) + 1;
  if (count > maxTableRows) {
    return { error: "#NUM!", reason: `that makes ${count} rows, and a table holds at most ${maxTableRows}: take a larger step` };
  }
  return { values: Array.from({ length: count }, (_, k) => from + k * step) };
}

// {headings, columns, rows}: each row's cells a number, or {error, reason}
// where the state has no such number; columns says what each heading is
// ({name, phase, unit}: phase "liquid", "vapour" or null), for a page that
// lays both phases of a property in one column. Or {error, reason} for the
// whole table.
export function saturationRows(korva, along, from, to, step, units) {
  const by = typeof along === "string" ? along.trim().toUpperCase() : "";
  if (by !== "T" && by !== "P") {
    return { error: "#VALUE!", reason: `along must be T (steps in temperature) or P (steps in pressure), not ${JSON.stringify(along)}` };
  }
  const steps = stepsOf(from, to, step);
  if (steps.error) {
    return steps;
  }
  const other = by === "T" ? "P" : "T";
  const latentUnit = unitOf(korva, "H", units);
  const columns = [{ name: by, phase: null, unit: unitOf(korva, by, units) }, { name: other, phase: null, unit: unitOf(korva, other, units) }]
    .concat(phaseColumns.map(([name, phase]) => ({ name, phase, unit: name === "latent" ? latentUnit : unitOf(korva, name, units) })));
  const headings = columns.map((c) => heading(c.name, c.phase, c.unit));
  const rows = korva.saturationTable(by, steps.values, units).map(({ liquid, vapour }, k) => {
    if (liquid.error) {
      const cell = { error: liquid.error, reason: liquid.reason };
      return [steps.values[k]].concat(headings.slice(1).map(() => cell));
    }
    const cells = [steps.values[k], liquid[other]];
    for (const [name, phase] of phaseColumns) {
      let value;
      if (name === "latent") {
        value = vapour.H - liquid.H;
      } else {
        value = (phase === "vapour" ? vapour : liquid)[name];
      }
      cells.push(Number.isNaN(value) ? { error: "#NUM!", reason: `${name} has no value on the saturation line here` } : value);
    }
    return cells;
  });
  return { headings, columns, rows };
}

// The table as CSV: a heading line, then a line a row; a cell without a
// number is left empty, its reason in the last column once per row.
export function csvOf(table) {
  const quote = (text) => (/[",\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text);
  const lines = [table.headings.concat(["note"]).map(quote).join(",")];
  for (const row of table.rows) {
    const reasons = new Set(row.filter((c) => typeof c === "object").map((c) => c.reason));
    lines.push(row.map((c) => (typeof c === "number" ? String(c) : "")).concat([quote([...reasons].join("; "))]).join(","));
  }
  return lines.join("\n") + "\n";
}
