// Writes the module's API files from the loader emscripten made, the API's
// source and the saturation table's list (properties/saturation_table.h as
// `python3 scripts/property_list.py saturation-table` writes it), and the
// TypeScript declarations from the lists the built module answers (which it
// has from the one property list):
//
//   node write_api_files.mjs ENGINE.js korva_api.js SATURATION_TABLE.json OUTDIR
//
// OUTDIR/korva.mjs  the ES module (Node, and pages served over http)
// OUTDIR/korva.js   the same as a classic script defining the global Korva,
//                   for pages opened from a file, where browsers refuse to
//                   load ES modules
// OUTDIR/korva.d.mts the declarations
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

const [enginePath, apiPath, tablePath, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error("usage: node write_api_files.mjs ENGINE.js korva_api.js SATURATION_TABLE.json OUTDIR");
  process.exit(2);
}
const engine = fs.readFileSync(enginePath, "utf8");
const api = fs.readFileSync(apiPath, "utf8");
if (!/\bvar createKorvaEngine\b/.test(engine) || !/^class Korva \{/m.test(api)) {
  console.error(`write_api_files: ${enginePath} must define createKorvaEngine (link with -sEXPORT_NAME=createKorvaEngine, ` +
    `without EXPORT_ES6) and ${apiPath} the class Korva`);
  process.exit(1);
}
// The property names, from the module itself, for the one literal that
// makes a state object: an object of fixed shape is several times quicker to
// make than one filled key by key.
const createKorvaEngine = new Function(`${engine}\nreturn createKorvaEngine;`)();
const bare = await createKorvaEngine();
const names = Array.from({ length: bare._korva_property_count() }, (_, k) => bare.UTF8ToString(bare._korva_property_name(k)));
if (!names.every((name) => /^[A-Za-z]\w*$/.test(name))) {
  console.error(`write_api_files: the property names ${names.join(", ")} are not all JavaScript names`);
  process.exit(1);
}
const stateLiteral = `// Every property of a state from values[first...], in the property list's order.
function stateFromValues(values, first) {
  return {
${names.map((name, k) => `    ${name}: values[first + ${k}],`).join("\n")}
    phase: "",
    outcome: "",
    reason: "",
    error: null,
    reasons: null,
  };
}
`;
const table = JSON.parse(fs.readFileSync(tablePath, "utf8"));
const unknown = table.columns.filter((column) => !names.includes(column.property));
if (unknown.length > 0 || !Number.isInteger(table.maxRows)) {
  console.error(`write_api_files: ${tablePath} is not the saturation table the module can answer ` +
    `(columns of ${unknown.map((c) => c.property).join(", ") || "known properties"}, maxRows ${table.maxRows}); ` +
    `write it again with python3 scripts/property_list.py saturation-table`);
  process.exit(1);
}
const tableLiteral = `// The saturation table's columns after the two saturation values and its row
// limit: properties/saturation_table.h, as every host lays it out (its steps
// are counted by the module's korva_saturation_table_rows).
const saturationTableLayout = Object.freeze({
  columns: Object.freeze([
${table.columns.map((c) => `    Object.freeze(${JSON.stringify(c)}),`).join("\n")}
  ]),
  maxRows: ${table.maxRows},
});
`;
const header = "// KORVA-583 property functions in WebAssembly, written by webassembly/write_api_files.mjs: the module's loader, then its API.\n";
fs.writeFileSync(path.join(outDir, "korva.mjs"),
  `${header}${engine}\n${stateLiteral}\n${tableLiteral}\n${api}\nexport { Korva };\nexport default Korva;\n`);
fs.writeFileSync(path.join(outDir, "korva.js"),
  `${header}(function (global) {\n"use strict";\n${engine}\n${stateLiteral}\n${tableLiteral}\n${api}\nglobal.Korva = Korva;\n})(globalThis);\n`);

const { Korva } = await import(pathToFileURL(path.join(outDir, "korva.mjs")).href);
const korva = await Korva.load();
const union = (names) => [...new Set(names)].map((n) => JSON.stringify(n)).join(" | ");
const comment = (text, indent = "") => `${indent}/** ${text.replace(/\*\//g, "* /")} */\n`;
const codes = korva.pairs.flatMap((p) => [p.code, p.second + p.first]);
const errors = korva.outcomes.map((o) => o.error).filter((e) => e !== null);
// "°F in units 0, 2; °C in 1, 4, 5, 6; K in 3, 7", or nothing for a pure number.
const unitsText = (symbols) => {
  const codes = new Map();
  symbols.forEach((symbol, code) => codes.set(symbol, [...(codes.get(symbol) ?? []), code]));
  return codes.has("") ? "" : ` ${[...codes].map(([symbol, list]) => `${symbol} in ${list.join(", ")}`).join("; ")}` +
    " (by unit system).";
};
const stateFields = korva.properties.map((p) => comment(`${p.description}${unitsText(p.units)}`, "  ") +
  `  ${p.name}: number;\n`).join("");

const declarations = `// KORVA-583 property functions in WebAssembly: declarations of korva.mjs.
// Written by webassembly/write_api_files.mjs from the module's lists; rebuild, do not edit.

/** A property by name (any case is accepted at run time). */
export type PropertyName = ${union(korva.properties.map((p) => p.name))};
/** An input pair's code, in either order (any case is accepted at run time). */
export type PairCode = ${union(codes)};
export type InputLetter = ${union(korva.inputs.map((i) => i.letter))};
/** One of the worksheet functions (any case is accepted at run time). */
export type WorksheetFunctionName = ${union(korva.worksheetFunctions.map((f) => f.name))};
export type OutcomeName = ${union(korva.outcomes.map((o) => o.name))};
export type Phase = ${union(korva.phases)};
/** The spreadsheet's error value for an outcome without a number. */
export type ErrorValue = ${union(errors)};

export interface PropertyResult {
  /** The property in the unit system asked for; NaN when the outcome brings no number. */
  value: number;
  outcome: OutcomeName;
  /** A sentence saying why, for the user. */
  reason: string;
  /** What the spreadsheet add-in answers instead of a number; null when there is one. */
  error: ErrorValue | null;
}

/** Every property of one state; NaN where the state has no such property. */
export interface State {
${stateFields}  phase: Phase;
  outcome: OutcomeName;
  reason: string;
  error: ErrorValue | null;
  /** With state()'s option {reasons: true}: why each property without a number (NaN) has none, by name; else null. */
  reasons: Partial<Record<PropertyName, string>> | null;
}

export interface PropertyInfo {
  readonly name: PropertyName;
  /** The spreadsheet function's name. */
  readonly functionName: string;
  readonly help: string;
  readonly description: string;
  /** The unit symbol under each unit system, by code; "" for a pure number. */
  readonly units: readonly string[];
}

export interface InputInfo {
  readonly letter: InputLetter;
  readonly help: string;
  readonly units: readonly string[];
}

export interface PairInfo {
  /** The code in the engine's order; the reverse is accepted too. */
  readonly code: PairCode;
  readonly first: InputLetter;
  readonly second: InputLetter;
}

export interface UnitSystemInfo {
  readonly code: number;
  readonly temperature: string;
  readonly pressure: string;
  readonly volume: string;
  readonly enthalpy: string;
  readonly entropy: string;
  /** The five symbols in one line, for a menu. */
  readonly text: string;
}

export interface OutcomeInfo {
  readonly name: OutcomeName;
  readonly reason: string;
  readonly error: ErrorValue | null;
}

export interface WorksheetFunctionInfo {
  readonly name: WorksheetFunctionName;
  /** The help the function wizard shows. */
  readonly help: string;
  /** The state values, then the unit code. */
  readonly arguments: readonly { readonly name: string; readonly help: string }[];
  /** The result's unit symbol under each unit system, by code; "" for a pure number. */
  readonly units: readonly string[];
}

export interface SaturationRow {
  liquid: State;
  vapour: State;
}

/** What a state with only the asked properties holds besides them. */
type StateFacts = "phase" | "outcome" | "reason" | "error" | "reasons";
/** A state with only the asked properties. */
export type AskedState<K extends PropertyName> = Pick<State, K | StateFacts>;

export interface AskedSaturationRow<K extends PropertyName> {
  liquid: Omit<AskedState<K>, "reasons">;
  vapour: Omit<AskedState<K>, "reasons">;
}

/** One column of saturationTableOf(): what its heading says. */
export interface SaturationColumn {
  readonly property: PropertyName;
  /** The liquid's or the vapour's; "difference", the vapour's less the liquid's (the latent heat); "shared", one value of both. */
  readonly side: "liquid" | "vapour" | "difference" | "shared";
  readonly heading: string;
  readonly unit: string;
}

/** A cell without a number: the add-ins' error value and why. */
export interface ErrorCell {
  error: ErrorValue;
  reason: string;
}

/** The add-ins' SaturationTable, or why there is none. */
export type SaturationTable =
  | { headings: string[]; columns: SaturationColumn[]; rows: (number | ErrorCell)[][]; error?: undefined }
  | { error: ErrorValue; reason: string; headings?: undefined; columns?: undefined; rows?: undefined };

// Names and codes are typed for completion but any string is accepted; an
// unknown one answers the outcome unknownProperty or unknownInputPair.
type Named<T extends string> = T | (string & Record<never, never>);

export declare class Korva {
  /** Compiles and starts the module. */
  static load(): Promise<Korva>;
  private constructor();
  readonly properties: readonly PropertyInfo[];
  readonly inputs: readonly InputInfo[];
  readonly pairs: readonly PairInfo[];
  /** Codes 0-${korva.unitSystems.length - 1}; the property functions refuse any other code (RangeError). */
  readonly unitSystems: readonly UnitSystemInfo[];
  /** The system the worksheet functions read any other code as, as Excel's add-in does. */
  readonly fallbackUnitSystem: number;
  readonly outcomes: readonly OutcomeInfo[];
  readonly phases: readonly Phase[];
  /** The engine's range in K, kPa and kg/m3; beyond TmaxPublished or DmaxPublished answers are extrapolated. */
  readonly limits: { readonly Tmin: number; readonly TmaxPublished: number; readonly Tmax: number;
                     readonly Pmin: number; readonly Pmax: number; readonly DmaxPublished: number };
  /** The worksheet functions of the spreadsheet add-in, in its order. */
  readonly worksheetFunctions: readonly WorksheetFunctionInfo[];
  /** One property at two inputs, as the spreadsheet's <Name>Of(pair, a, b, units). Throws TypeError or RangeError for arguments of the wrong kind. */
  propertyOf(name: Named<PropertyName>, pair: Named<PairCode>, a: number, b: number, units: number): PropertyResult;
  /** The output and both inputs by name, as the spreadsheet's PropertyOf. */
  propertyByName(output: Named<PropertyName>, input1: Named<InputLetter>, value1: number,
                 input2: Named<InputLetter>, value2: number, units: number): PropertyResult;
  /** A partial derivative by three letters of T, P, D, V, H, S, U, G, X (of, with respect to, held constant), as the spreadsheet's DerivativeOf: "DPH" is (dD/dP) at constant H. */
  derivativeOf(pair: Named<PairCode>, a: number, b: number, derivative: string, units: number): PropertyResult;
  /** Every property of one state, solved once; with {reasons: true} also why each it has no number for is NaN. */
  state(pair: Named<PairCode>, a: number, b: number, units: number, options?: { reasons?: boolean; properties?: undefined }): State;
  /** Only the properties asked for (any case at run time; an unknown name is a RangeError), only they computed: the same numbers as the whole state's. */
  state<K extends PropertyName>(pair: Named<PairCode>, a: number, b: number, units: number,
                                      options: { reasons?: boolean; properties: readonly K[] }): AskedState<K>;
  /** The fluid's constants and the engine's range in a unit system (0-${korva.unitSystems.length - 1}), by name. */
  constants(units: number): Readonly<Record<string, Readonly<{ value: number; unit: string; description: string }>>>;
  /** Both saturated phases at each saturation temperature ("T") or pressure ("P"); at most 100 000 values a call (RangeError beyond). */
  saturationTable(input: "T" | "P", values: ArrayLike<number>, units: number, options?: { properties?: undefined }): SaturationRow[];
  /** The same rows with only the properties asked for, only they computed. */
  saturationTable<K extends PropertyName>(input: "T" | "P", values: ArrayLike<number>, units: number,
                                                options: { properties: readonly K[] }): AskedSaturationRow<K>[];
  /** The add-ins' SaturationTable(along, from, to, step, units): a heading a column, a row a step (at most ${table.maxRows}). */
  saturationTableOf(along: string, from: number, to: number, step: number, units: number): SaturationTable;
  /** An input's value (by letter) from one unit system to another, as the property functions convert it. */
  convertInput(letter: Named<InputLetter>, value: number, fromUnits: number, toUnits: number): number;
  /** One of the worksheet functions: the state values, then the unit code; always a number, as in the add-in. */
  worksheetFunction(name: Named<WorksheetFunctionName>, ...values: number[]): number;
}
export default Korva;
`;
fs.writeFileSync(path.join(outDir, "korva.d.mts"), declarations);
console.log(`write_api_files: korva.mjs, korva.js and korva.d.mts in ${outDir} (${korva.properties.length} properties, ` +
  `${korva.pairs.length} pairs, ${korva.unitSystems.length} unit systems)`);
