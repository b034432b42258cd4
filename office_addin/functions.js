// The Office add-in's custom functions: the companion add-in's property
// functions and the worksheet functions over the WebAssembly core, so a cell in Excel on the web, on a Mac
// or on Windows gets the native add-in's bits and error values. Which functions
// exist, with which arguments and help, is functions.json, written from the
// companion's own registration table; this file binds each id to the core.
import Korva from "../webassembly/korva.mjs";
import { propertyFunctionIds, generalFunctionId, reasonFunctionId, worksheetFunctionIds, derivativeFunctionId } from "./function_ids.mjs";

const ready = Korva.load();

// The companion's error values as Excel's custom functions spell them, with
// the reason as the message Excel shows beside the cell.
function errorOf(errorValue, reason) {
    const code = errorValue === "#VALUE!" ? CustomFunctions.ErrorCode.invalidValue
                                          : CustomFunctions.ErrorCode.invalidNumber;
    return new CustomFunctions.Error(code, reason);
}

// The unit code is a 32-bit whole number in the native add-in, which refuses
// anything else as it refuses an unknown pair code.
function checkedUnits(units, korva) {
    if (!(Number.isInteger(units) && units >= -2147483648 && units <= 2147483647)) {
        throw errorOf("#VALUE!", `the unit code must be a whole number, 0-${korva.unitSystems.length - 1}; ${units} is not`);
    }
    return units;
}

function answer(result) {
    if (result.error) {
        throw errorOf(result.error, result.reason);
    }
    return result.value;
}

function propertyFunction(property) {
    return async (inputs, a, b, units) => {
        const korva = await ready;
        return answer(korva.propertyOf(property, inputs, a, b, checkedUnits(units, korva)));
    };
}

async function propertyByName(output, input1, value1, input2, value2, units) {
    const korva = await ready;
    return answer(korva.propertyByName(output, input1, value1, input2, value2, checkedUnits(units, korva)));
}

// One of the worksheet functions of the Windows add-in, so a
// workbook built on them opens here: always a number, as there. Only a unit
// code that is not a whole number is refused, as everywhere in this add-in.
function worksheetFunction(name) {
    return async (...values) => {
        const korva = await ready;
        checkedUnits(values[values.length - 1], korva);
        return korva.worksheetFunction(name, ...values);
    };
}

async function derivativeOf(inputs, a, b, derivative, units) {
    const korva = await ready;
    return answer(korva.derivativeOf(inputs, a, b, derivative, checkedUnits(units, korva)));
}

// Why PropertyOf with the same arguments has no number, as the companion's
// ReasonOf says it: empty where PropertyOf answers a plain number, the
// caution where the number lies beyond the published range.
async function reasonOf(output, input1, value1, input2, value2, units) {
    const korva = await ready;
    try {
        checkedUnits(units, korva);
    } catch (refused) {
        return refused.message;
    }
    const result = korva.propertyByName(output, input1, value1, input2, value2, units);
    return result.outcome === "ok" ? "" : result.reason;
}

// Every property of one state, a row each (name, value, unit), the phase
// last; `across` turns it into a column each. A property the state has no
// number for shows #NUM! with its reason, as the companion would; the state
// is solved once for all of them.
async function stateOf(inputs, a, b, units, across) {
    const korva = await ready;
    checkedUnits(units, korva);
    const state = korva.state(inputs, a, b, units, { reasons: true });
    if (state.error) {
        throw errorOf(state.error, state.reason);
    }
    const rows = korva.properties.map((p) => {
        const value = state[p.name];
        return [p.name, Number.isNaN(value) ? errorOf("#NUM!", state.reasons[p.name]) : value,
                p.units[units] ?? p.units[korva.fallbackUnitSystem]];
    });
    rows.push(["phase", state.phase, ""]);
    return across ? rows[0].map((_, column) => rows.map((row) => row[column])) : rows;
}

// The saturated liquid and vapour at each step from `from` to `to`: a heading
// row, then a row a step, as the JavaScript API lays it out for the page too.
async function saturationTable(along, from, to, step, units) {
    const korva = await ready;
    checkedUnits(units, korva);
    const table = korva.saturationTableOf(along, from, to, step, units);
    if (table.error) {
        throw errorOf(table.error, table.reason);
    }
    return [table.headings].concat(table.rows.map((row) => row.map((cell) =>
        typeof cell === "number" || typeof cell === "string" ? cell : errorOf(cell.error, cell.reason))));
}

// Excel reads the bindings when this script has run, before the core has
// loaded: each function waits for it on its first call.
for (const [id, property] of propertyFunctionIds) {
    CustomFunctions.associate(id, propertyFunction(property));
}
CustomFunctions.associate(generalFunctionId, propertyByName);
CustomFunctions.associate(reasonFunctionId, reasonOf);
for (const [id, name] of worksheetFunctionIds) {
    CustomFunctions.associate(id, worksheetFunction(name));
}
CustomFunctions.associate(derivativeFunctionId, derivativeOf);
CustomFunctions.associate("STATEOF", stateOf);
CustomFunctions.associate("SATURATIONTABLE", saturationTable);
