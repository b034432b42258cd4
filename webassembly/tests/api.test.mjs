// The JavaScript API's own behaviour in Node: units through the published
// check values, one solve answering what each single call answers, the
// arguments it refuses and the texts it passes on, the lists and the
// saturation table. (The numbers against the native add-in: node_calls.)
import assert from "node:assert/strict";
import path from "node:path";
import { before, describe, test } from "node:test";
import { pathToFileURL } from "node:url";

import { readCalls } from "./companion_calls.mjs";
import { callsFile, moduleDir } from "./paths.mjs";

let korva;
before(async () => {
  const { default: Korva } = await import(pathToFileURL(path.join(moduleDir, "korva.mjs")).href);
  korva = await Korva.load();
});

const molarMass = 316.0444; // g/mol, the fluid's molar mass as fluid/constants.h gives it

describe("published check values of the equation of state, through state()", () => {
  // T (K), rho (mol/dm3), p (MPa), cv, cp (J/(mol K)), w (m/s): the equation's published check values.
  // As printed, so that the last digit is known.
  const rows = [
    ["250", "5.6", "11.459869", "277.136", "341.656", "716.250"],
    ["400", "4.0", "2.9272365", "308.183", "386.271", "245.654"],
    ["442", "1.92", "1.8757729", "351.688", "45430.0", "37.0299"],
    ["250", "0.001", "0.0020718017", "254.272", "262.742", "82.1676"],
    ["450", "4.6", "42.305705", "319.294", "365.304", "512.603"],
  ];
  // Within half a unit of the last printed digit.
  const near = (got, printed, what, row) => {
    const decimals = printed.includes(".") ? printed.length - printed.indexOf(".") - 1 : 0;
    const half = 0.5 * 10 ** -decimals;
    assert.ok(Math.abs(got - Number(printed)) <= half, `${what} at ${row}: ${got.toPrecision(17)} against ${printed}`);
  };
  for (const row of rows) {
    test(`T = ${row[0]} K, rho = ${row[1]} mol/dm3`, () => {
      const [T, rho, p, cv, cp, w] = row;
      // Unit system 3: K, MPa, kJ/kg; kg/m3 and m/s.
      const state = korva.state("TD", Number(T), Number(rho) * molarMass, 3);
      assert.ok(["ok", "extrapolated"].includes(state.outcome), state.reason);
      near(state.P, p, "p", row);
      near(state.Cv * molarMass, cv, "cv", row);
      near(state.Cp * molarMass, cp, "cp", row);
      near(state.W, w, "w", row);
    });
  }
});

test("state() gives every property with the bits, outcome and reason propertyOf gives it", () => {
  const states = [
    ["TP", 300, 1000, 7], ["pt", 10, 80, 0], ["TX", 26.85, 0.4, 1], ["PH", 2, 300, 3],
    ["TD", 600, 50, 7], ["HS", 250, 1.1, 5], ["TP", 2000, 1000, 7], ["PX", 10, 0, 6],
    ["hp", 250, 10, 1], ["TP", NaN, 100, 7], ["PH", 10, 250, 9], ["QQ", 1, 2, 1],
  ];
  for (const [pair, a, b, units] of states) {
    const state = korva.state(pair, a, b, units);
    const withReasons = korva.state(pair, a, b, units, { reasons: true });
    assert.equal(state.reasons, null, "no reasons unless asked for");
    assert.deepEqual({ ...withReasons, reasons: null }, state, "asking for reasons changes nothing else");
    for (const { name } of korva.properties) {
      const single = korva.propertyOf(name, pair, a, b, units);
      const where = `${name} at ${pair}(${a}, ${b}) in units ${units}`;
      assert.ok(Object.is(state[name], single.value), `${where}: state ${state[name]}, propertyOf ${single.value}`);
      if (Number.isNaN(single.value)) {
        assert.ok(single.error !== null && single.outcome !== "ok", `${where}: NaN must come with an error`);
        assert.equal(withReasons.reasons[name], single.reason, where);
      } else {
        assert.equal(single.outcome, state.outcome, where);
        assert.ok(!(name in withReasons.reasons), `${where}: a number has no reason`);
      }
    }
    assert.equal(state.reason, korva.propertyOf("T", pair, a, b, units).reason,
      "the state's reason is its temperature's");
  }
});

test("constants come from the core's list in every unit system, as the worksheet functions' limits convert", () => {
  for (const system of korva.unitSystems) {
    const c = korva.constants(system.code);
    assert.equal(c.T_critical.unit, system.temperature);
    assert.equal(c.P_critical.unit, system.pressure);
    assert.equal(c.molar_mass.value, 316.0444);
    assert.ok(c.T_critical_equation.value > c.T_critical.value, system.text);
    assert.ok(c.P_triple.value < c.P_critical.value, system.text);
  }
  assert.equal(korva.constants(7).T_critical.value, 441.81);
  assert.equal(korva.constants(7).P_max.value, 50000);
  assert.ok(Math.abs(korva.constants(1).T_critical.value - (441.81 - 273.15)) < 1e-12);
  assert.throws(() => korva.constants(8), RangeError);
});

test("a unit code outside the eight is #VALUE! with its reason, not read as SI", () => {
  // Read as SI, 10 bar would be 10 kPa: a two-phase state and another answer.
  for (const answer of [korva.propertyOf("Cp", "PH", 10, 250, 9), korva.propertyByName("Cp", "P", 10, "H", 250, 9),
                        korva.derivativeOf("PH", 10, 250, "DPH", 9)]) {
    assert.ok(Number.isNaN(answer.value));
    assert.equal(answer.outcome, "unknownUnitSystem");
    assert.equal(answer.error, "#VALUE!");
    assert.match(answer.reason, /^unknown unit system 9: /);
  }
  const state = korva.state("PH", 10, 250, -1);
  assert.equal(state.outcome, "unknownUnitSystem");
  assert.ok(Number.isNaN(state.T));
});

test("arguments of the wrong kind are refused, naming the argument", () => {
  const cases = [
    [() => korva.propertyOf(5, "PH", 10, 250, 1), TypeError, /name must be a string/],
    [() => korva.propertyOf("Cp", undefined, 10, 250, 1), TypeError, /pair must be a string/],
    [() => korva.propertyOf("Cp", "PH", "10", 250, 1), TypeError, /a must be a number/],
    [() => korva.propertyOf("Cp", "PH", 10, 250n, 1), TypeError, /b must be a number/],
    [() => korva.propertyOf("Cp", "PH", 10, 250), RangeError, /units must be a unit-system code/],
    [() => korva.propertyOf("Cp", "PH", 10, 250, 1.5), RangeError, /got 1\.5/],
    [() => korva.propertyOf("Cp", "PH", 10, 250, NaN), RangeError, /units/],
    [() => korva.propertyOf("Cp", "PH", 10, 250, 2 ** 31), RangeError, /units/],
    [() => korva.propertyOf("Cp", "PH", 10, 250, "1"), RangeError, /units/],
    [() => korva.propertyByName("Cp", "P", 10, null, 250, 1), TypeError, /input must be a string/],
    [() => korva.state("PH", 10, 250, -(2 ** 31) - 1), RangeError, /units/],
    [() => korva.saturationTable("H", [300], 7), RangeError, /"T" or "P"/],
    [() => korva.saturationTable("T", 300, 7), TypeError, /array of numbers/],
  ];
  for (const [call, kind, message] of cases) {
    assert.throws(call, (e) => e instanceof kind && message.test(e.message), call.toString());
  }
});

test("texts reach the core as they are: case, order, spaces, long and foreign texts", () => {
  const expected = korva.propertyOf("Cp", "PH", 10, 250, 1);
  assert.equal(expected.outcome, "ok");
  const same = [
    ["cp", "ph", 10, 250], ["CP", "HP", 250, 10], [" Cp ", " PH", 10, 250],
    // Longer than the first text buffer: it grows.
    [`${" ".repeat(300)}Cp${" ".repeat(300)}`, `PH${" ".repeat(1000)}`, 10, 250],
  ];
  for (const [name, pair, a, b] of same) {
    assert.deepEqual(korva.propertyOf(name, pair, a, b, 1), expected, `${JSON.stringify(name)}, ${JSON.stringify(pair)}`);
  }
  const unknown = [
    ["Cp", "Pß", "unknownInputPair"], ["Cp", "P\u0000H", "unknownInputPair"], ["Cp\u0000", "PH", "unknownProperty"],
    ["Cpé", "PH", "unknownProperty"], ["Cp", "", "unknownInputPair"], ["", "PH", "unknownProperty"],
    ["Cp", "x".repeat(100000), "unknownInputPair"],
  ];
  for (const [name, pair, outcome] of unknown) {
    const answer = korva.propertyOf(name, pair, 10, 250, 1);
    assert.equal(answer.outcome, outcome, `${JSON.stringify(name).slice(0, 20)}, ${JSON.stringify(pair).slice(0, 20)}`);
    assert.ok(Number.isNaN(answer.value) && answer.error === "#VALUE!");
  }
  // The buffer, once grown, still answers short texts.
  assert.deepEqual(korva.propertyByName("Cp", "P", 10, "H", 250, 1), expected);
});

test("a text longer than the module's memory throws and leaves the module answering", () => {
  const huge = "C".repeat(8_000_000); // 24 MB of room asked for; the memory is 16 MiB
  assert.throws(() => korva.propertyOf(huge, "PH", 10, 250, 1), (e) => e instanceof RangeError && /shorter texts/.test(e.message));
  assert.deepEqual(korva.propertyOf("Cp", "PH", 10, 250, 1), korva.propertyOf("cp", "hp", 250, 10, 1));
  assert.equal(korva.propertyOf(`Cp${" ".repeat(2000)}`, "PH", 10, 250, 1).outcome, "ok");
  assert.equal(korva.state("PH", 10, 250, 1).outcome, "ok");
});

test("derivativeOf answers a derivative, or the error value with the companion's reason", () => {
  const dRhodP = korva.derivativeOf("PH", 10, 250, "DPH", 1);
  assert.equal(dRhodP.outcome, "ok");
  assert.ok(Number.isFinite(dRhodP.value) && dRhodP.error === null);
  assert.deepEqual(korva.derivativeOf("hp", 250, 10, "dph", 1), dRhodP);
  const unknown = korva.derivativeOf("PH", 10, 250, "DQH", 1);
  assert.ok(Number.isNaN(unknown.value) && unknown.error === "#VALUE!" && /unknown derivative 'DQH'/.test(unknown.reason));
  const mixture = korva.derivativeOf("TX", 25, 0.5, "HTP", 1);
  assert.ok(Number.isNaN(mixture.value) && mixture.error === "#NUM!" && /two-phase region/.test(mixture.reason));
  assert.throws(() => korva.derivativeOf("PH", 10, 250, 3, 1), TypeError);
});

test("derivativeOf has no number where D and V fix each other, over the two-phase dome", () => {
  // 200 temperatures by 48 fractions inside the dome: no residue of the mixture's slopes comes as a number.
  for (let i = 0; i < 200; ++i) {
    const t = 166 + ((441.7 - 166) * i) / 199;
    for (let k = 1; k < 49; ++k) {
      const x = k / 49;
      const undefinedOne = korva.derivativeOf("TX", t, x, i % 2 === 0 ? "TDV" : "HVD", 7);
      assert.ok(Number.isNaN(undefinedOne.value) && undefinedOne.error === "#NUM!", `T ${t}, x ${x}: ${undefinedOne.value}`);
      assert.equal(korva.derivativeOf("TX", t, x, "DSV", 7).value, 0, `T ${t}, x ${x}`);
    }
  }
  assert.match(korva.derivativeOf("TX", 201, 0.5, "TDV", 7).reason, /D and V fix each other/);
});

test("a text too long to quote gets the reason a short one gets, quoting its start", () => {
  // The part of a reason after the quoted text; and the quoted text itself.
  const after = (reason) => reason.slice(reason.indexOf("': ") + 3);
  const quoted = (reason) => reason.slice(reason.indexOf("'") + 1, reason.indexOf("': "));
  const short = {
    derivative: korva.derivativeOf("PH", 10, 250, "DQH", 1).reason,
    pair: korva.derivativeOf("TT", 10, 250, "DPH", 1).reason,
    property: korva.propertyOf("Qq", "PH", 10, 250, 1).reason,
  };
  assert.match(short.derivative, /^unknown derivative 'DQH': /);
  const cases = [
    ["derivative of 4096", () => korva.derivativeOf("PH", 10, 250, "D".repeat(4096), 1), "derivative", "D".repeat(32)],
    ["derivative of 10^5, spaces around", () => korva.derivativeOf("PH", 10, 250, ` ${"x".repeat(1e5)} `, 1), "derivative", "x".repeat(32)],
    ["derivative, non-ASCII cut whole", () => korva.derivativeOf("PH", 10, 250, `${"é".repeat(31)}😀${"y".repeat(5000)}`, 1),
     "derivative", "é".repeat(31)],
    ["pair of 5000", () => korva.derivativeOf("P".repeat(5000), 10, 250, "DPH", 1), "pair", "P".repeat(32)],
    ["property of 5000", () => korva.propertyOf("Cp".repeat(2500), "PH", 10, 250, 1), "property", "Cp".repeat(16)],
  ];
  for (const [what, call, kind, start] of cases) {
    const { reason, outcome } = call();
    assert.equal(outcome, kind === "pair" ? "unknownInputPair" : "unknownProperty", what);
    assert.equal(reason.slice(0, reason.indexOf("'")), short[kind].slice(0, short[kind].indexOf("'")), `${what}: ${reason.slice(0, 80)}`);
    assert.equal(after(reason), after(short[kind]), what);
    assert.equal(quoted(reason), `${start}\u2026`, what);
  }
  // A known code padded past the limit is still that code: the reason is the state's.
  const padded = korva.derivativeOf(`  PH${" ".repeat(5000)}`, 10, 250, `DPH${" ".repeat(5000)}`, 1);
  const plain = korva.derivativeOf("PH", 10, 250, "DPH", 1);
  assert.deepEqual(padded, plain);
  const outside = korva.derivativeOf("TP", 2000, 10, `DPH${" ".repeat(5000)}`, 3);
  assert.equal(outside.outcome, "outsideRange");
  assert.equal(outside.reason, korva.derivativeOf("TP", 2000, 10, "DPH", 3).reason);
});

test("a saturation table too large to hold is refused, naming the limit, and Node goes on", async () => {
  // In a Node of its own with a small heap: without the limit the rows fill it and Node aborts.
  const { spawnSync } = await import("node:child_process");
  const script = `
    const { default: Korva } = await import(${JSON.stringify(pathToFileURL(path.join(moduleDir, "korva.mjs")).href)});
    const korva = await Korva.load();
    for (const values of [new Float64Array(1e7).fill(300), { length: 1e9 }]) {
      try {
        korva.saturationTable("T", values, 7);
        console.log("answered");
      } catch (e) {
        console.log(e.constructor.name + ": " + e.message);
      }
    }
    console.log("rows at the limit: " + korva.saturationTable("T", new Float64Array(100000).fill(300), 7).length);
    console.log("after: " + korva.state("TP", 300, 100, 7).outcome);`;
  const run = spawnSync(process.execPath, ["--max-old-space-size=400", "--input-type=module", "-e", script],
                        { encoding: "utf8", timeout: 120000 });
  assert.equal(run.status, 0, `Node ended with ${run.status} ${run.signal ?? ""}: ${run.stderr.slice(-400)}`);
  const lines = run.stdout.trim().split("\n");
  assert.equal(lines.length, 4, run.stdout);
  assert.match(lines[0], /^RangeError: values holds 10000000 values, .*at most 100000 .*in parts/);
  assert.match(lines[1], /^RangeError: values holds 1000000000 values/);
  assert.equal(lines[2], "rows at the limit: 100000");
  assert.equal(lines[3], "after: ok");
});

test("the lists name every function the companion's checked calls use, and nothing else", () => {
  const used = new Set(readCalls(callsFile).map((call) => call.name));
  const listed = new Set([...korva.properties.map((p) => p.functionName), "PropertyOf", "DerivativeOf"]);
  assert.deepEqual([...used].sort(), [...listed].sort());
  for (const list of [korva.properties, korva.inputs]) {
    for (const entry of list) {
      assert.equal(entry.units.length, korva.unitSystems.length, JSON.stringify(entry));
      assert.ok(entry.help.length > 0, JSON.stringify(entry));
    }
  }
  assert.deepEqual(korva.unitSystems.map((u) => u.code), [...korva.unitSystems.keys()]);
  for (const pair of korva.pairs) {
    assert.equal(korva.propertyOf("T", pair.second + pair.first, 1, 1, 7).outcome === "unknownInputPair", false, pair.code);
  }
  assert.ok(Object.isFrozen(korva.properties) && Object.isFrozen(korva.properties[0]));
});

test("the saturation table: both phases at one pressure, x 0 and 1; none above Tc, and why", () => {
  // Each row is the pair's states at x = 0 and 1, to the bit, with their reasons where they have no numbers.
  const temperatures = [200, 300, 440, 441.82, NaN, 100];
  for (const units of [7, 9]) {
    korva.saturationTable("t", temperatures, units).forEach((row, k) => {
      const where = `at ${temperatures[k]}, units ${units}`;
      assert.deepEqual(row.liquid, korva.state("TX", temperatures[k], 0, units), `x = 0 ${where}`);
      assert.deepEqual(row.vapour, korva.state("TX", temperatures[k], 1, units), `x = 1 ${where}`);
    });
  }
  const rows = korva.saturationTable("T", [200, 300, 440], 7);
  for (const { liquid, vapour } of rows) {
    assert.equal(liquid.outcome, "ok");
    assert.ok(Object.is(liquid.P, vapour.P) && Object.is(liquid.T, vapour.T), `${liquid.T} K`);
    assert.deepEqual([liquid.X, vapour.X, liquid.phase, vapour.phase], [0, 1, "liquid", "vapour"]);
    assert.ok(liquid.D > vapour.D && vapour.H > liquid.H);
  }
  const [byPressure] = korva.saturationTable("P", new Float64Array([rows[1].liquid.P]), 7);
  assert.ok(Math.abs(byPressure.liquid.T - 300) < 1e-9, `${byPressure.liquid.T}`);
  const [above] = korva.saturationTable("T", [441.82], 7);
  assert.deepEqual([above.liquid.outcome, above.liquid.error], ["outsideRange", "#NUM!"]);
  assert.match(above.liquid.reason, /441\.82 K .*critical temperature/);
});

describe("asking for some properties: only those, with the whole call's bits", () => {
  // Inside and outside the range, two-phase, an unknown pair and unit code.
  const states = [
    ["TP", 300, 1000, 7], ["pt", 10, 80, 0], ["TX", 26.85, 0.4, 1], ["PH", 2, 300, 3], ["TP", 2000, 1000, 7],
    ["TP", NaN, 100, 7], ["PH", 10, 250, 9], ["QQ", 1, 2, 1], ["TX", 441.82, 0, 7],
  ];
  // One without transport, transport ones in any case and a repeat, one the
  // two-phase state lacks, none at all, and every property backwards.
  const lists = [["T"], ["mu", "H", "Lambda", "h"], ["Cp", "X", "Sigma"], [], korva => korva.properties.map((p) => p.name).reverse()];
  const facts = ["phase", "outcome", "reason", "error", "reasons"];

  test("state() with {properties}", () => {
    for (const [pair, a, b, units] of states) {
      const whole = korva.state(pair, a, b, units, { reasons: true });
      for (const listed of lists) {
        const names = typeof listed === "function" ? listed(korva) : listed;
        const canonical = [...new Set(names.map((n) => korva.properties.find((p) => p.name.toLowerCase() === n.toLowerCase()).name))];
        for (const reasons of [false, true]) {
          const where = `${pair}(${a}, ${b}) units ${units} asking ${JSON.stringify(names)}, reasons ${reasons}`;
          const asked = korva.state(pair, a, b, units, { properties: names, reasons });
          assert.deepEqual(Object.keys(asked), canonical.concat(facts), where);
          for (const name of canonical) {
            assert.ok(Object.is(asked[name], whole[name]), `${where}: ${name} ${asked[name]}, whole ${whole[name]}`);
          }
          for (const fact of ["phase", "outcome", "reason", "error"]) {
            assert.equal(asked[fact], whole[fact], `${where}: ${fact}`);
          }
          const wantReasons = Object.fromEntries(canonical.filter((n) => n in whole.reasons).map((n) => [n, whole.reasons[n]]));
          assert.deepEqual(asked.reasons, reasons ? wantReasons : null, where);
        }
      }
    }
  });

  test("saturationTable() with {properties}", () => {
    const temperatures = [200, 300, 440, 441.82, NaN];
    for (const units of [7, 1, 9]) {
      const whole = korva.saturationTable("T", temperatures, units);
      for (const listed of lists) {
        const names = typeof listed === "function" ? listed(korva) : listed;
        const canonical = [...new Set(names.map((n) => korva.properties.find((p) => p.name.toLowerCase() === n.toLowerCase()).name))];
        korva.saturationTable("t", temperatures, units, { properties: names }).forEach((row, k) => {
          for (const side of ["liquid", "vapour"]) {
            const where = `${side} at ${temperatures[k]} units ${units} asking ${JSON.stringify(names)}`;
            const want = whole[k][side];
            assert.deepEqual(Object.keys(row[side]), canonical.concat(["phase", "outcome", "reason", "error"]), where);
            for (const name of canonical) {
              assert.ok(Object.is(row[side][name], want[name]), `${where}: ${name} ${row[side][name]}, whole ${want[name]}`);
            }
            assert.deepEqual([row[side].phase, row[side].outcome, row[side].reason, row[side].error],
                             [want.phase, want.outcome, want.reason, want.error], where);
          }
        });
      }
    }
  });

  test("a name that is not a property, or a list that is not one, is refused naming it", () => {
    const cases = [
      [() => korva.state("PH", 10, 250, 1, { properties: ["T", "Entropy"] }), RangeError, /"Entropy", which is not a property \(korva\.properties lists them: T, P, /],
      [() => korva.state("PH", 10, 250, 1, { properties: ["T", ""] }), RangeError, /"", which is not a property/],
      [() => korva.state("PH", 10, 250, 1, { properties: ["Cp" + "x".repeat(5000)] }), RangeError, /"Cpx{30}\u2026", which is not/],
      [() => korva.saturationTable("T", [300], 7, { properties: ["Hvap"] }), RangeError, /"Hvap", which is not a property/],
      [() => korva.state("PH", 10, 250, 1, { properties: "T" }), TypeError, /options\.properties must be an array of property names/],
      [() => korva.state("PH", 10, 250, 1, { properties: [2] }), TypeError, /name must be a string/],
      [() => korva.saturationTable("T", [300], 7, null), TypeError, /options must be an object/],
    ];
    for (const [call, kind, message] of cases) {
      assert.throws(call, (e) => e instanceof kind && message.test(e.message), call.toString());
    }
  });
});

describe("saturationTableOf: the add-ins' SaturationTable", () => {
  test("a heading a column, then per step the value, the other of T and p and each side of the state at x = 0 and 1", () => {
    for (const [along, from, to, step, units, count] of [["T", -20, 180, 20, 1, 11], [" p ", 300, 0.5, -100, 0, 3],
                                                         ["t", 0, 0.3, 0.1, 1, 4], ["T", 300, 300, 1, 9, 1]]) {
      const table = korva.saturationTableOf(along, from, to, step, units);
      const where = `saturationTableOf(${JSON.stringify(along)}, ${from}, ${to}, ${step}, ${units})`;
      assert.equal(table.rows.length, count, where);
      assert.equal(table.headings.length, table.columns.length, where);
      const by = along.trim().toUpperCase();
      assert.deepEqual(table.columns.slice(0, 2).map((c) => c.property), by === "T" ? ["T", "P"] : ["P", "T"], where);
      table.columns.forEach((column, j) => {
        assert.equal(table.headings[j], column.unit ? `${column.heading} (${column.unit})` : column.heading, where);
      });
      table.rows.forEach((row, k) => {
        const x = from + k * step;
        assert.ok(Object.is(row[0], x), `${where}: row ${k}`);
        const liquid = korva.state(`${by}X`, x, 0, units);
        const vapour = korva.state(`${by}X`, x, 1, units);
        table.columns.slice(1).forEach((column, j) => {
          const want = liquid.error ? { error: liquid.error, reason: liquid.reason }
            : column.side === "vapour" ? vapour[column.property]
            : column.side === "difference" ? vapour[column.property] - liquid[column.property]
            : liquid[column.property];
          const cell = row[j + 1];
          assert.ok(typeof want === "number" ? Object.is(cell, want) : cell.error === want.error && cell.reason === want.reason,
                    `${where} at ${x}, ${column.heading}: ${JSON.stringify(cell)} against ${JSON.stringify(want)}`);
        });
      });
    }
    const latent = korva.saturationTableOf("T", 25, 25, 1, 1).columns.find((c) => c.side === "difference");
    assert.deepEqual([latent.property, latent.heading, latent.unit], ["H", "latent heat", "kJ/kg"]);
  });

  test("steps that make no table, and too many rows, are the add-ins' error values with the reason", () => {
    const cases = [
      ["Q", 0, 1, 1, "#VALUE!", /along must be T .* or P/], [5, 0, 1, 1, "#VALUE!", /not 5/],
      ["T", 0, 100, 0, "#VALUE!", /the step not zero/], ["T", 0, 100, -1, "#VALUE!", /towards the last/],
      ["T", NaN, 100, 1, "#VALUE!", /must be numbers/], ["T", 0, Infinity, 1, "#VALUE!", /must be numbers/],
      ["T", 0, 1000, 1, "#NUM!", /1001 rows, and a table holds at most 1000/], ["T", -1e308, 1e308, 1e300, "#NUM!", /at most 1000/],
    ];
    for (const [along, from, to, step, error, reason] of cases) {
      const table = korva.saturationTableOf(along, from, to, step, 1);
      assert.equal(table.error, error, `${along}, ${from}, ${to}, ${step}`);
      assert.match(table.reason, reason);
    }
    assert.equal(korva.saturationTableOf("T", 0, 999, 1, 1).rows.length, 1000);
  });
});

describe("convertInput: a typed value from one unit system to another", () => {
  test("by the units' definitions", () => {
    const close = (got, want, what) => assert.ok(Math.abs(got - want) <= 1e-12 * Math.abs(want), `${what}: ${got} against ${want}`);
    close(korva.convertInput("T", 25, 1, 0), 77, "25 °C in °F");
    close(korva.convertInput("T", 25, 1, 3), 298.15, "25 °C in K");
    close(korva.convertInput("P", 10, 1, 3), 1, "10 bar in MPa");
    close(korva.convertInput("p", 10, 1, 4), 1000, "10 bar in kPa, the letter in any case");
    close(korva.convertInput("P", 1, 3, 6), 1000 / 98.0665, "1 MPa in kgf/cm²");
    assert.equal(korva.convertInput("X", 0.25, 0, 3), 0.25, "a fraction has no unit");
  });
  test("there and back again for every input and pair of unit systems", () => {
    for (const input of korva.inputs) {
      for (let from = 0; from < 8; ++from) {
        for (let to = 0; to < 8; ++to) {
          const back = korva.convertInput(input.letter, korva.convertInput(input.letter, 12.5, from, to), to, from);
          assert.ok(Math.abs(back - 12.5) <= 1e-13, `${input.letter} ${from} -> ${to} -> ${from}: ${back}`);
        }
      }
    }
  });
  test("refuses what is not an input", () => {
    assert.throws(() => korva.convertInput("Cp", 1, 0, 1), RangeError);
    assert.throws(() => korva.convertInput("T", "1", 0, 1), TypeError);
  });
});
