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
//   korva.worksheetFunction("HofTP", 25, 10, 1) // one of the worksheet functions: a number
//
// Every answer comes from the same core as the spreadsheet add-ins', so the
// numbers and outcomes are theirs. The lists (properties, inputs, pairs,
// unit systems, outcomes) are read from the module, which has them from the
// one property list. docs/wasm.md describes the whole API.
const encoder = new TextEncoder();
const decoder = new TextDecoder();
const firstTextCapacity = 256;
const firstReasonCapacity = 1024;
// Texts up to this many bytes in all are quoted in a reason, as the hosts
// quote them; longer ones (no cell holds them) get the outcome's sentence,
// since quoting them could ask more memory than the module has.
const quotedTextLimit = 4096;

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
function requireUnits(units, fallback) {
  if (typeof units !== "number" || !Number.isInteger(units) || units < -2147483648 || units > 2147483647) {
    throw new RangeError(
      `units must be a unit-system code, a whole number 0-7 (korva.unitSystems lists them; ` +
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

class Korva {
  #engine;
  #text;
  #textCapacity;
  #value;
  #values;
  #outcomes;
  #phase;
  #outcomeList;
  #phaseTexts;
  #u8;
  #f64;
  #textBytes = 0;
  #temperatureName;
  #reasonText;
  #reasonCapacity;
  #worksheetIndex;

  // Compiles and starts the module; the same in Node and in a browser.
  static async load() {
    return new Korva(await createKorvaEngine());
  }

  constructor(engine) {
    this.#engine = engine;
    // The module's memory never grows (it is linked without growth), so these
    // views stay valid for its life.
    this.#u8 = engine.HEAPU8;
    this.#f64 = engine.HEAPF64;
    const count = engine._korva_property_count();
    this.#textCapacity = firstTextCapacity;
    this.#text = this.#allocate(this.#textCapacity);
    this.#value = this.#allocate(8);
    this.#values = this.#allocate(8 * count);
    this.#outcomes = this.#allocate(count + 1);
    this.#phase = this.#outcomes + count;
    this.#reasonCapacity = firstReasonCapacity;
    this.#reasonText = this.#allocate(this.#reasonCapacity);
    this.#readLists();
    // The module's own "T", as the state's reason asks for it.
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
    requireUnits(units, this.fallbackUnitSystem);
    const [n, nLength, p, pLength] = this.#writeTexts(name, pair);
    const outcome = this.#engine._korva_property_of(n, nLength, p, pLength, a, b, units, this.#value);
    return this.#result(outcome, (text, capacity) =>
      this.#engine._korva_reason_of_call(n, nLength, p, pLength, a, b, units, text, capacity));
  }

  // The output and both inputs by name: PropertyOf("Cp", "P", 10, "H", 250, 1).
  propertyByName(output, input1, value1, input2, value2, units) {
    requireText(output, "output");
    requireText(input1, "input");
    requireNumber(value1, "value1");
    requireText(input2, "input");
    requireNumber(value2, "value2");
    requireUnits(units, this.fallbackUnitSystem);
    const [o, oLength, f, fLength, s, sLength] = this.#writeTexts(output, input1, input2);
    const outcome = this.#engine._korva_property_by_name(
      o, oLength, f, fLength, value1, s, sLength, value2, units, this.#value);
    return this.#result(outcome, (text, capacity) =>
      this.#engine._korva_reason_of_named_call(o, oLength, f, fLength, value1, s, sLength, value2, units, text, capacity));
  }

  // A partial derivative of the state at two inputs: DerivativeOf("PH", 10,
  // 250, "DPH", 1) is (dD/dP) at constant H. derivative: three letters of
  // T, P, D, V, H, S, U, G, X (of, with respect to, held constant; any case).
  derivativeOf(pair, a, b, derivative, units) {
    requireText(pair, "pair");
    requireNumber(a, "a");
    requireNumber(b, "b");
    requireText(derivative, "derivative");
    requireUnits(units, this.fallbackUnitSystem);
    const [p, pLength, d, dLength] = this.#writeTexts(pair, derivative);
    const outcome = this.#engine._korva_derivative_of(p, pLength, a, b, d, dLength, units, this.#value);
    return this.#result(outcome, (text, capacity) =>
      this.#engine._korva_reason_of_derivative_call(p, pLength, a, b, d, dLength, units, text, capacity));
  }

  // Every property of one state, solved once: {T, P, D, ..., Sigma, phase,
  // outcome, reason, error}. A property the state does not have (cp of a
  // mixture) is NaN; propertyOf says why.
  state(pair, a, b, units) {
    requireText(pair, "pair");
    requireNumber(a, "a");
    requireNumber(b, "b");
    requireUnits(units, this.fallbackUnitSystem);
    const [p, pLength] = this.#writeTexts(pair);
    const outcome = this.#engine._korva_state(p, pLength, a, b, units, this.#values, this.#outcomes, this.#phase);
    // One object literal of the list's properties (written by the build).
    const state = stateFromValues(this.#f64, this.#values / 8);
    state.phase = this.#phaseTexts[this.#u8[this.#phase]];
    const about = this.#outcomeList[outcome];
    state.outcome = about.name;
    // The state's reason is its temperature's: the one property every state has.
    state.reason = this.#reasonOf(outcome, (text, capacity) =>
      this.#engine._korva_reason_of_call(this.#temperatureName, 1, p, pLength, a, b, units, text, capacity));
    state.error = about.error;
    return state;
  }

  // Both saturated phases at each temperature (input "T") or pressure ("P")
  // of values: [{liquid, vapour}], each a state() at x = 0 and x = 1.
  // The fluid's constants and the engine's range in a unit system:
  // {T_critical: {value, unit, description}, ...}, frozen.
  constants(units) {
    requireUnitSystem(units, this.unitSystems.length);
    const e = this.#engine;
    const text = (at) => e.UTF8ToString(at);
    const table = {};
    for (let k = 0; k < e._korva_constant_count(); ++k) {
      table[text(e._korva_constant_name(k))] = Object.freeze({
        value: e._korva_constant_in_units(k, units),
        unit: text(e._korva_constant_unit(k, units)),
        description: text(e._korva_constant_description(k)),
      });
    }
    return Object.freeze(table);
  }

  saturationTable(input, values, units) {
    requireText(input, "input");
    const letter = input.trim().toUpperCase();
    if (letter !== "T" && letter !== "P") {
      throw new RangeError(`input must be "T" or "P" (the saturation temperature or pressure); got ${describe(input)}`);
    }
    if (values === null || typeof values !== "object" || typeof values.length !== "number") {
      throw new TypeError(`values must be an array of numbers; got ${describe(values)}`);
    }
    return Array.from(values, (x) => ({
      liquid: this.state(`${letter}X`, x, 0, units),
      vapour: this.state(`${letter}X`, x, 1, units),
    }));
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
    const units = values[values.length - 1];
    const states = values.slice(0, -1);
    states.forEach((x, j) => requireNumber(x, f.arguments[j].name));
    requireUnits(units, this.fallbackUnitSystem);
    return this.#engine._korva_worksheet_call(k, states[0], states.length > 1 ? states[1] : 0, units);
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
    return this.#engine._korva_input_in_units(k, this.#engine._korva_input_to_internal(k, value, fromUnits), toUnits);
  }

  #result(outcome, askReason) {
    const about = this.#outcomeList[outcome];
    return {
      value: this.#f64[this.#value / 8],
      outcome: about.name,
      reason: this.#reasonOf(outcome, askReason),
      error: about.error,
    };
  }

  // The hosts' sentence for an outcome without a number, naming the input or
  // limit at fault (the module works it out again, so only a failing call
  // pays); with a number, the outcome's own sentence.
  #reasonOf(outcome, askReason) {
    const about = this.#outcomeList[outcome];
    if (about.error === null || this.#textBytes > quotedTextLimit) {
      return about.reason;
    }
    for (;;) {
      const length = askReason(this.#reasonText, this.#reasonCapacity);
      if (length <= this.#reasonCapacity) {
        return decoder.decode(this.#u8.subarray(this.#reasonText, this.#reasonText + length));
      }
      const grown = this.#allocate(length);
      this.#engine._free(this.#reasonText);
      this.#reasonText = grown;
      this.#reasonCapacity = length;
    }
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
  #writeText(text, at, room) {
    if (text.length <= room) {
      let k = 0;
      for (; k < text.length; ++k) {
        const c = text.charCodeAt(k);
        if (c >= 0x80) {
          break;
        }
        this.#u8[at + k] = c;
      }
      if (k === text.length) {
        return k;
      }
    }
    const { read, written } = encoder.encodeInto(text, this.#u8.subarray(at, at + room));
    return read < text.length ? -1 : written;
  }

  #readLists() {
    const e = this.#engine;
    const text = (address) => e.UTF8ToString(address);
    const unitCount = e._korva_unit_system_count();
    const symbols = (quantity) => Object.freeze(Array.from({ length: unitCount }, (_, units) => text(e._korva_unit_symbol(quantity, units))));
    const properties = [];
    for (let k = 0; k < e._korva_property_count(); ++k) {
      const name = text(e._korva_property_name(k));
      properties.push(Object.freeze({
        name,
        functionName: `${name}Of`,
        help: text(e._korva_property_help(k)),
        description: text(e._korva_property_description(k)),
        units: symbols(e._korva_property_quantity(k)),
      }));
    }
    const inputs = [];
    for (let k = 0; k < e._korva_input_count(); ++k) {
      inputs.push(Object.freeze({
        letter: String.fromCharCode(e._korva_input_letter(k)),
        help: text(e._korva_input_help(k)),
        units: symbols(e._korva_input_quantity(k)),
      }));
    }
    const pairs = [];
    for (let k = 0; k < e._korva_pair_count(); ++k) {
      const code = text(e._korva_pair_code(k));
      pairs.push(Object.freeze({ code, first: code[0], second: code[1] }));
    }
    const stateQuantities = ["temperature", "pressure", "volume", "enthalpy", "entropy"];
    const unitSystems = [];
    for (let units = 0; units < unitCount; ++units) {
      const system = { code: units };
      stateQuantities.forEach((key, k) => {
        system[key] = text(e._korva_unit_symbol(e._korva_state_quantity(k), units));
      });
      system.text = stateQuantities.map((key) => system[key]).join(", ");
      unitSystems.push(Object.freeze(system));
    }
    const outcomes = [];
    for (let k = 0; e._korva_outcome_name(k) !== 0; ++k) {
      const error = text(e._korva_outcome_error_value(k));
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
    for (let k = 0; k < e._korva_worksheet_function_count(); ++k) {
      const argumentsOf = Array.from({ length: e._korva_worksheet_argument_count(k) }, (_, j) => Object.freeze({
        name: text(e._korva_worksheet_argument_name(k, j)),
        help: text(e._korva_worksheet_argument_help(k, j)),
      }));
      worksheetFunctions.push(Object.freeze({
        name: text(e._korva_worksheet_function_name(k)),
        help: text(e._korva_worksheet_function_help(k)),
        arguments: Object.freeze(argumentsOf),
        units: symbols(e._korva_worksheet_function_result_quantity(k)),
      }));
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
    this.#outcomeList = outcomes;
    this.#phaseTexts = phases;
  }
}
