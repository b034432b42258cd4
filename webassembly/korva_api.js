// KORVA-583 property functions in WebAssembly: the JavaScript API.
//
// The build puts this text after the module's loader (createKorvaEngine)
// twice: as the ES module korva.mjs and as the classic script korva.js, for
// pages opened from a file (webassembly/write_api_files.mjs).
//
//   import Korva from "./korva.mjs";    (or <script src="korva.js"> and the global Korva)
//   const korva = await Korva.load();
//   korva.propertyOf("Cp", "PH", 10, 250, 1)  // {value, outcome, reason, error}
//   korva.state("PH", 10, 250, 1)             // {T, P, D, ..., phase, outcome, reason, error}
//   korva.state("PH", 10, 250, 1, {properties: ["T", "D"]}) // {T, D, phase, ...}: only those computed
//   korva.saturationTableOf("T", 0, 100, 10, 1) // the add-ins' SaturationTable: {headings, columns, rows}
//   korva.worksheetFunction("HofTP", 25, 10, 1) // one of the worksheet functions: a number
//
// Every answer comes from the C interface (korva.h) compiled into the module,
// the same functions libkorva exports, over the core the spreadsheet add-ins
// answer with, so the numbers and outcomes are theirs. The lists
// (properties, inputs, pairs, unit systems, outcomes) are read from the
// module, which has them from the one property list. docs/wasm.md describes
// the whole API.
const encoder = new TextEncoder();
const decoder = new TextDecoder();
const firstTextCapacity = 256;
// Room for every reason of a state without numbers, most of the time.
const firstReasonCapacity = 8192;
// Texts up to this many bytes in all are quoted whole in a reason, as the
// hosts quote them; beyond it (no cell holds such texts) each long one is
// quoted by its start (quotable), since quoting it whole could ask more memory
// than the module has.
const quotedTextLimit = 4096;
const quotedStart = 32;
// A saturation table's rows in one call: each row is two whole states, about
// 1.4 kB of JavaScript memory, so this bounds a call to some 140 MB.
const maxSaturationRows = 100000;

// A text as a reason may quote it: spaces around dropped (the core ignores
// them), and a text still longer than any name or code cut to its start and
// an ellipsis. The cut text stays unknown as the whole one was (no name is
// that long or holds "…"), so the reason is the one a short unknown text
// gets, naming its start.
function quotable(text) {
  const trimmed = text.replace(/^ +/, "").replace(/ +$/, "");
  if (trimmed.length <= 2 * quotedStart) {
    return trimmed;
  }
  const end = /[\uD800-\uDBFF]/.test(trimmed[quotedStart - 1]) ? quotedStart - 1 : quotedStart;
  return `${trimmed.slice(0, end)}\u2026`;
}

function requireText(x, what) {
  if (typeof x !== "string") {
    throw new TypeError(`${what} must be a string, such as ${examples[what] ?? '"T"'}; got ${describe(x)}`);
  }
}

function requireNumber(x, what) {
  if (typeof x !== "number") {
    throw new TypeError(`${what} must be a number; got ${describe(x)} (convert text with Number() first)`);
  }
}

// The unit code goes to the core as the spreadsheet's 32-bit whole number;
// the host refuses anything else, and so does the API.
// A unit code is a whole number a 32-bit code holds. The property functions
// answer one outside the table with the unknownUnitSystem outcome and its
// reason, as every host does; the worksheet functions read it as the fallback system.
function requireUnits(units, count, fallback) {
  if (typeof units !== "number" || !Number.isInteger(units) || units < -2147483648 || units > 2147483647) {
    throw new RangeError(
      `units must be a unit-system code, a whole number 0-${count - 1} (korva.unitSystems lists them; ` +
        `the property functions answer other whole numbers with #VALUE!, the worksheet functions read them as ${fallback}); ` +
        `got ${describe(units)}`,
    );
  }
}

// The unit systems themselves: a code of the table, or a RangeError.
function requireUnitSystem(units, count) {
  if (typeof units !== "number" || !Number.isInteger(units) || units < 0 || units >= count) {
    throw new RangeError(
      `units must be a unit-system code, a whole number 0-${count - 1} (korva.unitSystems lists them); ` +
        `got ${describe(units)}`,
    );
  }
}

const examples = { name: '"Cp"', pair: '"PH"', input: '"P"', output: '"Cp"', derivative: '"DPH"' };

function describe(x) {
  if (typeof x === "string") {
    return JSON.stringify(x);
  }
  return typeof x === "number" || x === null || x === undefined ? String(x) : `a value of type ${typeof x}`;
}

function requireOptions(options, example) {
  if (options !== undefined && (options === null || typeof options !== "object")) {
    throw new TypeError(`options must be an object such as ${example}; got ${describe(options)}`);
  }
}

class Korva {
  #engine;
  #text;
  #textCapacity;
  #value;
  #values;
  #vapour;
  #asked;
  #outcomes;
  #propertyIndex;
  #phase;
  #length;
  #reversed;
  #outcomeList;
  #phaseTexts;
  #u8;
  #i32;
  #u32;
  #f64;
  #textBytes = 0;
  #places = [];
  #temperatureName;
  #reasonText;
  #reasonCapacity;
  #worksheetCalls;
  #worksheetIndex;

  // The steps from `from` to `to` as every host counts them
  // (korva_saturation_table_rows); a step that does not lead from one to the
  // other, or too many of them, is refused with the reason.
  #saturationSteps(from, to, step) {
    // A value of another type is no number here, as it is none to the spreadsheet's table.
    const rows = [from, to, step].every((x) => typeof x === "number")
      ? this.#engine._korva_saturation_table_rows(from, to, step, this.#value) : 0;
    if (rows > 0) {
      return { values: Array.from({ length: rows }, (_, k) => from + k * step) };
    }
    // The count however large, NaN where the step leads nowhere.
    const count = rows === 0 ? NaN : this.#f64[this.#value / 8];
    if (Number.isNaN(count)) {
      return { error: "#VALUE!", reason: "from, to and step must be numbers, and the step not zero and going from the first value towards the last" };
    }
    return { error: "#NUM!", reason: `that makes ${count} rows, and a table holds at most ${saturationTableLayout.maxRows}: take a larger step` };
  }

  // Compiles and starts the module; the same in Node and in a browser.
  static async load() {
    return new Korva(await createKorvaEngine());
  }

  constructor(engine) {
    this.#engine = engine;
    // The module's memory never grows (it is linked without growth), so these
    // views stay valid for its life.
    this.#u8 = engine.HEAPU8;
    this.#i32 = engine.HEAP32;
    this.#u32 = engine.HEAPU32;
    this.#f64 = engine.HEAPF64;
    const count = engine._korva_property_count();
    this.#textCapacity = firstTextCapacity;
    this.#text = this.#allocate(this.#textCapacity);
    this.#value = this.#allocate(8);
    this.#values = this.#allocate(8 * count);
    this.#vapour = this.#allocate(8 * count);
    // The asked properties' codes (each once) and a state's outcomes of them.
    this.#asked = this.#allocate(4 * count);
    this.#outcomes = this.#allocate(4 * count);
    this.#phase = this.#allocate(12);
    this.#length = this.#phase + 4;
    this.#reversed = this.#phase + 8;
    this.#reasonCapacity = firstReasonCapacity;
    this.#reasonText = this.#allocate(this.#reasonCapacity);
    this.#readLists();
    // The module's own "T", as an unknown pair's reason asks for it.
    this.#temperatureName = engine._korva_property_name(this.properties.findIndex((p) => p.name === "T"));
    Object.freeze(this);
  }

  // One property at two inputs: what the spreadsheet's <Name>Of(pair, a, b,
  // units) answers. name: "Cp" (any case); pair: "PH" or "HP" (any case, the
  // arguments in the code's order); units: a unit-system code.
  propertyOf(name, pair, a, b, units) {
    requireText(name, "name");
    requireText(pair, "pair");
    requireNumber(a, "a");
    requireNumber(b, "b");
    requireUnits(units, this.unitSystems.length, this.fallbackUnitSystem);
    const texts = [name, pair];
    const [n, nLength, p, pLength] = this.#writeTexts(...texts);
    const outcome = this.#engine._korva_property_by_name(n, nLength, p, pLength, a, b, units, this.#value);
    return this.#result(outcome, texts, ([n, nLength, p, pLength], text, capacity) =>
      this.#engine._korva_reason(n, nLength, p, pLength, a, b, units, text, capacity));
  }

  // The output and both inputs by name: PropertyOf("Cp", "P", 10, "H", 250, 1).
  propertyByName(output, input1, value1, input2, value2, units) {
    requireText(output, "output");
    requireText(input1, "input");
    requireNumber(value1, "value1");
    requireText(input2, "input");
    requireNumber(value2, "value2");
    requireUnits(units, this.unitSystems.length, this.fallbackUnitSystem);
    const texts = [output, input1, input2];
    const [o, oLength, f, fLength, s, sLength] = this.#writeTexts(...texts);
    const outcome = this.#engine._korva_property_by_inputs(
      o, oLength, f, fLength, value1, s, sLength, value2, units, this.#value);
    return this.#result(outcome, texts, ([o, oLength, f, fLength, s, sLength], text, capacity) =>
      this.#engine._korva_reason_by_inputs(o, oLength, f, fLength, value1, s, sLength, value2, units, text, capacity));
  }

  // A partial derivative of the state at two inputs: DerivativeOf("PH", 10,
  // 250, "DPH", 1) is (dD/dP) at constant H. derivative: three letters of
  // T, P, D, V, H, S, U, G, X (of, with respect to, held constant; any case).
  derivativeOf(pair, a, b, derivative, units) {
    requireText(pair, "pair");
    requireNumber(a, "a");
    requireNumber(b, "b");
    requireText(derivative, "derivative");
    requireUnits(units, this.unitSystems.length, this.fallbackUnitSystem);
    const texts = [pair, derivative];
    const [p, pLength, d, dLength] = this.#writeTexts(...texts);
    const outcome = this.#engine._korva_derivative(p, pLength, a, b, d, dLength, units, this.#value);
    return this.#result(outcome, texts, ([p, pLength, d, dLength], text, capacity) =>
      this.#engine._korva_derivative_reason(p, pLength, a, b, d, dLength, units, text, capacity));
  }

  // Every property of one state, solved once: {T, P, D, ..., Sigma, phase,
  // outcome, reason, error, reasons}. A property the state does not have (cp
  // of a mixture) is NaN. With options {reasons: true}, reasons[name] says
  // why for each such property, from the same solve (each sentence costs
  // about as much as the solve); otherwise reasons is null. With options
  // {properties: ["T", "Cp"]} (names in any case), only those are computed
  // and the state holds only them (the same numbers as the whole state's):
  // the transport correlations run only when one of theirs is asked.
  state(pair, a, b, units, options = undefined) {
    requireText(pair, "pair");
    requireNumber(a, "a");
    requireNumber(b, "b");
    requireUnits(units, this.unitSystems.length, this.fallbackUnitSystem);
    requireOptions(options, "{reasons: true} or {properties: [\"T\", \"H\"]}");
    const asked = options?.properties === undefined ? null : this.#askedCodes(options.properties);
    const [p, pLength] = this.#writeTexts(pair);
    const code = this.#engine._korva_input_pair_code(p, pLength, this.#reversed);
    const reversed = code >= 0 && this.#i32[this.#reversed / 4] !== 0;
    // The reason of a call as given (an unknown code named as it was).
    const askReason = (name, nameLength) => ([p, pLength], text, capacity) =>
      this.#engine._korva_reason(name, nameLength, p, pLength, a, b, units, text, capacity);
    const withReasons = options?.reasons === true;
    if (asked !== null) {
      return this.#askedStateOf(code, reversed ? b : a, reversed ? a : b, units, asked, withReasons, [pair], askReason);
    }
    return this.#stateOf(code, reversed ? b : a, reversed ? a : b, units, withReasons, [pair],
                         askReason(this.#temperatureName, 1));
  }

  // The fluid's constants and the engine's range in a unit system:
  // {T_critical: {value, unit, description}, ...}, frozen.
  constants(units) {
    requireUnitSystem(units, this.unitSystems.length);
    const e = this.#engine;
    const text = (at) => e.UTF8ToString(at);
    const table = {};
    for (let k = 0; k < e._korva_constant_count(); ++k) {
      table[text(e._korva_constant_key(k))] = Object.freeze({
        value: e._korva_constant_in_units(k, units),
        unit: text(e._korva_constant_unit(k, units)),
        description: text(e._korva_constant_help(k)),
      });
    }
    return Object.freeze(table);
  }

  // Both saturated phases at each temperature (input "T") or pressure ("P")
  // of values: [{liquid, vapour}], each what state() answers at x = 0 and
  // x = 1, both from one phase equilibrium (korva_saturation). At most
  // maxSaturationRows values a call: a longer table is asked for in parts.
  // With options {properties: [...]}, as state() takes them, each phase holds
  // only those, and only they are computed (korva_saturation_of).
  saturationTable(input, values, units, options = undefined) {
    requireText(input, "input");
    const letter = input.trim().toUpperCase();
    if (letter !== "T" && letter !== "P") {
      throw new RangeError(`input must be "T" or "P" (the saturation temperature or pressure); got ${describe(input)}`);
    }
    if (values === null || typeof values !== "object" || typeof values.length !== "number") {
      throw new TypeError(`values must be an array of numbers; got ${describe(values)}`);
    }
    if (values.length > maxSaturationRows) {
      throw new RangeError(`values holds ${values.length} values, and a saturation table takes at most ${maxSaturationRows} ` +
        "a call (each row is two whole states, about 1.4 kB of memory): ask for the rows in parts of that many");
    }
    requireUnits(units, this.unitSystems.length, this.fallbackUnitSystem);
    requireOptions(options, "{properties: [\"T\", \"H\"]}");
    const asked = options?.properties === undefined ? null : this.#askedCodes(options.properties);
    const e = this.#engine;
    const count = this.properties.length;
    const pair = this.pairs.findIndex((p) => p.code === `${letter}X`);
    // korva.h's phase codes: KORVA_PHASE_NONE 0, KORVA_PHASE_LIQUID 1, KORVA_PHASE_VAPOUR 2.
    const [nonePhase, liquidPhase, vapourPhase] = this.#phaseTexts;
    const texts = [letter];
    const [t, tLength] = this.#writeTexts(...texts);
    const pairName = e._korva_input_pair_name(pair);
    return Array.from(values, (x) => {
      requireNumber(x, "each value");
      const outcome = asked === null
        ? e._korva_saturation(t, tLength, x, units, this.#values, this.#vapour, 0, 0, count)
        : e._korva_saturation_of(t, tLength, x, units, this.#asked, asked.length, this.#values, this.#vapour, 0, 0);
      const about = this.#outcomeList[outcome];
      // A row without numbers has the reason of the pair's state at x = 0 (at x = 1 the same).
      const reason = this.#reasonOf(outcome, texts, (places, text, capacity) =>
        e._korva_reason(this.#temperatureName, 1, pairName, 2, x, 0, units, text, capacity));
      const liquid = asked === null ? stateFromValues(this.#f64, this.#values / 8) : this.#askedValues(asked, this.#values);
      const vapour = asked === null ? stateFromValues(this.#f64, this.#vapour / 8) : this.#askedValues(asked, this.#vapour);
      for (const [state, phase] of [[liquid, liquidPhase], [vapour, vapourPhase]]) {
        state.phase = about.error === null ? phase : nonePhase;
        state.outcome = about.name;
        state.reason = reason;
        state.error = about.error;
      }
      return { liquid, vapour };
    });
  }

  // The add-ins' SaturationTable: per step from `from` to `to` the value
  // stepped along ("T" or "P", any case), the other of the two, then the
  // columns of properties/saturation_table.h, computing only those.
  // {headings, columns, rows}: each row's cells a number, or {error, reason}
  // where the state has no such number; columns says what each heading is
  // ({property, side, heading, unit}: side "liquid", "vapour", "difference"
  // (the vapour's less the liquid's: the latent heat) or "shared"). Or
  // {error, reason} for the whole table, with the add-ins' error value.
  saturationTableOf(along, from, to, step, units) {
    const by = typeof along === "string" ? along.trim().toUpperCase() : "";
    if (by !== "T" && by !== "P") {
      return { error: "#VALUE!", reason: `along must be T (steps in temperature) or P (steps in pressure), not ${JSON.stringify(along)}` };
    }
    const steps = this.#saturationSteps(from, to, step);
    if (steps.error) {
      return steps;
    }
    const other = by === "T" ? "P" : "T";
    const unitOf = (name) => {
      const p = this.properties.find((q) => q.name === name);
      return p.units[units] ?? p.units[this.fallbackUnitSystem];
    };
    const columns = [{ property: by, side: "shared", heading: by }, { property: other, side: "shared", heading: other }]
      .concat(saturationTableLayout.columns).map((column) => ({ ...column, unit: unitOf(column.property) }));
    const headings = columns.map((c) => (c.unit ? `${c.heading} (${c.unit})` : c.heading));
    const properties = [other].concat(saturationTableLayout.columns.map((c) => c.property));
    const rows = this.saturationTable(by, steps.values, units, { properties }).map(({ liquid, vapour }, k) => {
      if (liquid.error) {
        const cell = { error: liquid.error, reason: liquid.reason };
        return [steps.values[k]].concat(headings.slice(1).map(() => cell));
      }
      return [steps.values[k]].concat(columns.slice(1).map((column) => {
        const value = column.side === "vapour" ? vapour[column.property]
          : column.side === "difference" ? vapour[column.property] - liquid[column.property]
          : liquid[column.property];
        return Number.isNaN(value) ? { error: "#NUM!", reason: `${column.heading} has no value on the saturation line here` } : value;
      }));
    });
    return { headings, columns, rows };
  }

  // One of the worksheet functions (HofTP, Psat, ...; any case), as
  // the spreadsheet add-in answers it: the state values, then the unit code.
  // Always a number, as in the add-in; only arguments of the wrong kind or
  // count throw. The add-in's algorithms, with this platform's C library's
  // pow, so a result may differ from Windows Excel's in the last bits
  // (docs/wasm.md says how often).
  worksheetFunction(name, ...values) {
    requireText(name, "name");
    const k = this.#worksheetIndex.get(name.toLowerCase());
    if (k === undefined) {
      throw new RangeError(`${describe(name)} is not one of the worksheet functions ` +
        `(korva.worksheetFunctions lists them: ${this.worksheetFunctions.map((f) => f.name).join(", ")})`);
    }
    const f = this.worksheetFunctions[k];
    if (values.length !== f.arguments.length) {
      throw new TypeError(`${f.name} takes ${f.arguments.length} arguments (${f.arguments.map((a) => a.name).join(", ")}); ` +
        `got ${values.length}`);
    }
    values.slice(0, -1).forEach((x, j) => requireNumber(x, f.arguments[j].name));
    requireUnits(values[values.length - 1], this.unitSystems.length, this.fallbackUnitSystem);
    return this.#worksheetCalls[k](...values);
  }

  // A value of an input (letter "T", "P", "D", "V", "H", "S", "U" or "X")
  // from one unit system to another, as the property functions convert it:
  // what a page does to a typed value when the unit system changes.
  convertInput(letter, value, fromUnits, toUnits) {
    requireText(letter, "input");
    requireNumber(value, "value");
    requireUnitSystem(fromUnits, this.unitSystems.length);
    requireUnitSystem(toUnits, this.unitSystems.length);
    const k = this.inputs.findIndex((i) => i.letter === letter.trim().toUpperCase());
    if (k < 0) {
      throw new RangeError(`input must be one of ${this.inputs.map((i) => i.letter).join(", ")}; got ${describe(letter)}`);
    }
    return this.#engine._korva_convert_input(k, value, fromUnits, toUnits);
  }

  // The codes of the asked properties' names (any case), each once, written
  // for the module; an unknown name is refused.
  #askedCodes(properties) {
    if (properties === null || typeof properties !== "object" || typeof properties.length !== "number") {
      throw new TypeError(`options.properties must be an array of property names such as ["T", "H"]; got ${describe(properties)}`);
    }
    const codes = [];
    for (const name of Array.from(properties)) {
      requireText(name, "name");
      const k = this.#propertyIndex.get(name.trim().toLowerCase());
      if (k === undefined) {
        throw new RangeError(`options.properties names ${describe(quotable(name))}, which is not a property ` +
          `(korva.properties lists them: ${this.properties.map((p) => p.name).join(", ")})`);
      }
      if (!codes.includes(k)) {
        codes.push(k);
      }
    }
    codes.forEach((k, j) => {
      this.#i32[this.#asked / 4 + j] = k;
    });
    return codes;
  }

  // {name: value} of the asked properties, in the order asked.
  #askedValues(codes, values) {
    const state = {};
    codes.forEach((k, j) => {
      state[this.properties[k].name] = this.#f64[values / 8 + j];
    });
    return state;
  }

  // The asked properties of the state at pair code `code`, as #stateOf
  // answers the whole one; the reasons, when asked for, each from the call by
  // names (korva_reason, the sentence korva_state_reasons makes).
  #askedStateOf(code, a, b, units, codes, withReasons, texts, askReason) {
    const e = this.#engine;
    const outcome = e._korva_state_of(code, a, b, units, this.#asked, codes.length, this.#values, this.#outcomes, this.#phase);
    const state = this.#askedValues(codes, this.#values);
    state.phase = this.#phaseTexts[this.#i32[this.#phase / 4]];
    const about = this.#outcomeList[outcome];
    state.outcome = about.name;
    state.reason = this.#reasonOf(outcome, texts, askReason(this.#temperatureName, 1));
    state.error = about.error;
    state.reasons = null;
    if (withReasons) {
      const outcomes = codes.map((k, j) => this.#i32[this.#outcomes / 4 + j]);
      state.reasons = {};
      codes.forEach((k, j) => {
        if (this.#outcomeList[outcomes[j]].error !== null) {
          const name = this.properties[k].name;
          state.reasons[name] = code < 0 ? state.reason
            : this.#reasonOf(outcomes[j], texts, askReason(e._korva_property_name(k), name.length));
        }
      });
    }
    return state;
  }

  // The state at pair code `code` (-1 for none), a and b in the pair's
  // order, from one solve, with the reasons of the properties without a
  // number when asked for. askReason says the state's reason where it has no
  // numbers and no reasons were asked for, or the code is unknown.
  #stateOf(code, a, b, units, withReasons, texts, askReason) {
    const count = this.properties.length;
    let outcome;
    for (;;) {
      outcome = this.#engine._korva_state_reasons(code, a, b, units, this.#values, 0, count, this.#phase,
                                                  withReasons ? this.#reasonText : 0,
                                                  withReasons ? this.#reasonCapacity : 0, this.#length);
      const length = this.#u32[this.#length / 4];
      if (length <= this.#reasonCapacity) {
        break;
      }
      this.#growReasons(length);
    }
    // One object literal of the list's properties (written by the build).
    const state = stateFromValues(this.#f64, this.#values / 8);
    state.phase = this.#phaseTexts[this.#i32[this.#phase / 4]];
    const about = this.#outcomeList[outcome];
    state.outcome = about.name;
    state.error = about.error;
    const reasons = withReasons ? this.#reasonsRead(count) : null;
    // The state's reason is its temperature's: the one property every state has.
    state.reason = about.error === null ? about.reason
      : reasons !== null && code >= 0 ? reasons.T : this.#reasonOf(outcome, texts, askReason);
    if (reasons !== null && code < 0) {
      for (const name of Object.keys(reasons)) {
        reasons[name] = state.reason;
      }
    }
    state.reasons = reasons;
    return state;
  }

  // The texts korva_state_reasons wrote, one after another, each ended by a
  // NUL, empty beside a number: {name: reason} of the others.
  #reasonsRead(count) {
    const reasons = {};
    let at = this.#reasonText;
    for (let k = 0; k < count; ++k) {
      const end = this.#u8.indexOf(0, at);
      if (end > at) {
        reasons[this.properties[k].name] = decoder.decode(this.#u8.subarray(at, end));
      }
      at = end + 1;
    }
    return reasons;
  }

  #result(outcome, texts, askReason) {
    const about = this.#outcomeList[outcome];
    return {
      value: this.#f64[this.#value / 8],
      outcome: about.name,
      reason: this.#reasonOf(outcome, texts, askReason),
      error: about.error,
    };
  }

  // The hosts' sentence for an outcome without a number, naming the input or
  // limit at fault (the module works it out again, so only a failing call
  // pays); with a number, the outcome's own sentence. askReason gets the
  // call's texts as written (address, length, ...): the texts themselves, or
  // where they are too long to quote, what quotable makes of them.
  #reasonOf(outcome, texts, askReason) {
    const about = this.#outcomeList[outcome];
    if (about.error === null) {
      return about.reason;
    }
    const places = this.#textBytes > quotedTextLimit ? this.#writeTexts(...texts.map(quotable)) : this.#places;
    for (;;) {
      const length = askReason(places, this.#reasonText, this.#reasonCapacity);
      if (length < this.#reasonCapacity) {
        return decoder.decode(this.#u8.subarray(this.#reasonText, this.#reasonText + length));
      }
      this.#growReasons(length + 1);
    }
  }

  #growReasons(bytes) {
    const grown = this.#allocate(bytes);
    this.#engine._free(this.#reasonText);
    this.#reasonText = grown;
    this.#reasonCapacity = bytes;
  }

  #allocate(bytes) {
    const at = this.#engine._malloc(bytes);
    if (at === 0) {
      throw new RangeError(`the module could not set aside ${bytes} bytes for a call; pass shorter texts`);
    }
    return at;
  }

  // The texts as UTF-8, one after another in the module's memory: [address,
  // length] of each. The texts go to the core as they are, so any text a
  // spreadsheet cell could hold gets the add-in's answer.
  #writeTexts(...texts) {
    for (;;) {
      const places = [];
      let used = 0;
      for (const text of texts) {
        const written = this.#writeText(text, this.#text + used, this.#textCapacity - used);
        if (written < 0) {
          break;
        }
        places.push(this.#text + used, written);
        used += written;
      }
      if (places.length === 2 * texts.length) {
        this.#textBytes = used;
        this.#places = places;
        return places;
      }
      // At most 3 bytes per UTF-16 unit. The old buffer goes only once the
      // new one is there: a text too long for the memory throws and leaves
      // the module as it was.
      const needed = texts.reduce((sum, text) => sum + 3 * text.length, 0);
      const grown = this.#allocate(needed);
      this.#engine._free(this.#text);
      this.#text = grown;
      this.#textCapacity = needed;
    }
  }

  // The bytes written, or -1 when the text does not fit in room bytes. Names
  // and codes are short ASCII: those are copied directly, the rest encoded.
  // The C interface ends a text at a NUL, where a cell's text goes on: a NUL
  // goes as U+FFFD, which no name or code holds, so such a text stays
  // unknown, as it is in a cell.
  #writeText(text, at, room) {
    if (text.length <= room) {
      let k = 0;
      for (; k < text.length; ++k) {
        const c = text.charCodeAt(k);
        if (c >= 0x80 || c === 0) {
          break;
        }
        this.#u8[at + k] = c;
      }
      if (k === text.length) {
        return k;
      }
    }
    const { read, written } = encoder.encodeInto(text.replaceAll("\0", "\uFFFD"), this.#u8.subarray(at, at + room));
    return read < text.length ? -1 : written;
  }

  #readLists() {
    const e = this.#engine;
    const text = (address) => e.UTF8ToString(address);
    const unitCount = e._korva_unit_system_count();
    const symbols = (unitOf) => Object.freeze(Array.from({ length: unitCount }, (_, units) => text(unitOf(units))));
    const properties = [];
    for (let k = 0; k < e._korva_property_count(); ++k) {
      const name = text(e._korva_property_name(k));
      properties.push(Object.freeze({
        name,
        functionName: `${name}Of`,
        help: text(e._korva_property_help(k)),
        description: text(e._korva_property_description(k)),
        units: symbols((units) => e._korva_property_unit(k, units)),
      }));
    }
    const inputs = [];
    for (let k = 0; k < e._korva_input_count(); ++k) {
      inputs.push(Object.freeze({
        letter: String.fromCharCode(e._korva_input_letter(k)),
        help: text(e._korva_input_help(k)),
        units: symbols((units) => e._korva_input_unit(k, units)),
      }));
    }
    const pairs = [];
    for (let k = 0; k < e._korva_input_pair_count(); ++k) {
      const code = text(e._korva_input_pair_name(k));
      pairs.push(Object.freeze({ code, first: code[0], second: code[1] }));
    }
    // A unit system's units are those of the inputs that measure each.
    const stateInputs = { temperature: "T", pressure: "P", volume: "V", enthalpy: "H", entropy: "S" };
    const unitSystems = [];
    for (let units = 0; units < unitCount; ++units) {
      const system = { code: units };
      for (const [key, letter] of Object.entries(stateInputs)) {
        system[key] = inputs.find((i) => i.letter === letter).units[units];
      }
      system.text = Object.keys(stateInputs).map((key) => system[key]).join(", ");
      unitSystems.push(Object.freeze(system));
    }
    const outcomes = [];
    for (let k = 0; e._korva_outcome_name(k) !== 0; ++k) {
      const error = text(e._korva_outcome_error(k));
      outcomes.push(Object.freeze({
        name: text(e._korva_outcome_name(k)),
        reason: text(e._korva_outcome_text(k)),
        error: error === "" ? null : error,
      }));
    }
    const phases = [];
    for (let k = 0; e._korva_phase_text(k) !== 0; ++k) {
      phases.push(text(e._korva_phase_text(k)));
    }
    const worksheetFunctions = [];
    const worksheetCalls = [];
    for (let k = 0; k < e._korva_worksheet_function_count(); ++k) {
      const argumentsOf = [];
      for (let j = 0; e._korva_worksheet_argument_name(k, j) !== 0; ++j) {
        argumentsOf.push(Object.freeze({
          name: text(e._korva_worksheet_argument_name(k, j)),
          help: text(e._korva_worksheet_argument_help(k, j)),
        }));
      }
      const name = text(e._korva_worksheet_function_name(k));
      worksheetFunctions.push(Object.freeze({
        name,
        help: text(e._korva_worksheet_function_help(k)),
        arguments: Object.freeze(argumentsOf),
        units: symbols((units) => e._korva_worksheet_function_unit(k, units)),
      }));
      // korva.h's korva_HofTP(T, P, units) and its siblings.
      worksheetCalls.push(e[`_korva_${name}`]);
    }
    // The lists, each frozen, in the property list's order.
    this.properties = Object.freeze(properties);
    this.inputs = Object.freeze(inputs);
    this.pairs = Object.freeze(pairs);
    this.unitSystems = Object.freeze(unitSystems);
    this.fallbackUnitSystem = e._korva_fallback_unit_system();
    this.outcomes = Object.freeze(outcomes);
    this.phases = Object.freeze(phases);
    this.worksheetFunctions = Object.freeze(worksheetFunctions);
    // The engine's range in K, kPa and kg/m3, from the constants: published,
    // and how far it goes (beyond the published range answers are extrapolated).
    const c = this.constants(unitSystems.findIndex((system) => system.temperature === "K" && system.pressure === "kPa"));
    this.limits = Object.freeze({ Tmin: c.T_min.value, TmaxPublished: c.T_max_published.value, Tmax: c.T_max.value,
                                  Pmin: c.P_min.value, Pmax: c.P_max.value, DmaxPublished: c.D_max_published.value });
    this.#worksheetIndex = new Map(worksheetFunctions.map((f, k) => [f.name.toLowerCase(), k]));
    this.#propertyIndex = new Map(properties.map((p, k) => [p.name.toLowerCase(), k]));
    this.#worksheetCalls = worksheetCalls;
    this.#outcomeList = outcomes;
    this.#phaseTexts = phases;
  }
}
