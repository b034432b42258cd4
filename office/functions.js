// The Office add-in's custom functions: the companion add-in's property
// functions over the WebAssembly core, so a cell in Excel on the web, on a Mac
// or on Windows gets the native add-in's bits. Which functions exist, with
// which arguments, comes from functions.json (written from the companion's
// own registration table); this file only binds each to the core.
import { loadKorva } from "./korva.mjs";

const ready = loadKorva();

// The companion's error values, as Excel's custom functions spell them.
function errorOf(errorValue, reason) {
    const code = errorValue === "#VALUE!" ? CustomFunctions.ErrorCode.invalidValue
                                          : CustomFunctions.ErrorCode.invalidNumber;
    return new CustomFunctions.Error(code, reason);
}

// The unit code is a 32-bit whole number in the native add-in; anything else
// is refused the same way an unknown code is.
function unitsOf(units) {
    if (!(Number.isInteger(units) && units >= -2147483648 && units <= 2147483647)) {
        throw errorOf("#VALUE!", `the unit code must be a whole number (0-7), not ${units}`);
    }
    return units;
}

function answer(result) {
    if (result.errorValue) {
        throw errorOf(result.errorValue, result.reason);
    }
    return result.value;
}

function propertyFunction(property) {
    return async (inputs, a, b, units) => {
        const korva = await ready;
        return answer(korva.propertyOf(property, inputs, a, b, unitsOf(units)));
    };
}

async function propertyByName(output, input1, value1, input2, value2, units) {
    const korva = await ready;
    return answer(korva.propertyByName(output, input1, value1, input2, value2, unitsOf(units)));
}

// Every property of one state: a row per property (name, value, unit), or a
// column per property when `across` is true.
async function stateOf(inputs, a, b, units, across) {
    const korva = await ready;
    const state = korva.state(inputs, a, b, unitsOf(units));
    if (state.errorValue) {
        throw errorOf(state.errorValue, state.reason);
    }
    const rows = korva.properties.map((p, k) => {
        const entry = state.values[k];
        const value = entry.errorValue ? errorOf(entry.errorValue, entry.reason) : entry.value;
        return [p.name, value, korva.unitOf(p.name, units)];
    });
    rows.push(["phase", state.phase, ""]);
    return across ? rows[0].map((_, c) => rows.map((row) => row[c])) : rows;
}

const maxTableRows = 1000;

// The saturated liquid (x = 0) and vapour (x = 1) at each step, from the
// equation's own equilibrium; a row whose state has no number carries the
// reason in its cells.
async function saturationTable(along, from, to, step, units) {
    const korva = await ready;
    units = unitsOf(units);
    const by = String(along).trim().toUpperCase();
    if (by !== "T" && by !== "P") {
        throw errorOf("#VALUE!", `along must be T (steps in temperature) or P (in pressure), not "${along}"`);
    }
    const count = Math.floor((to - from) / step + 1e-9) + 1;
    if (!(Number.isFinite(from) && Number.isFinite(to) && Number.isFinite(step) && step !== 0 && count >= 1)) {
        throw errorOf("#VALUE!", "from, to and step must be numbers, with step non-zero and leading from towards to");
    }
    if (count > maxTableRows) {
        throw errorOf("#NUM!", `${count} rows asked for; a table holds at most ${maxTableRows}: take a larger step`);
    }
    const columns = korva.saturationColumns(units);
    const rows = [columns.map((c) => c.heading)];
    for (let k = 0; k < count; ++k) {
        const x = from + k * step;
        rows.push(korva.saturationRow(by, x, units).map((cell) =>
            cell.errorValue ? errorOf(cell.errorValue, cell.reason) : cell.value));
    }
    return rows;
}

export async function associateAll(metadata) {
    const korva = await ready;
    for (const f of metadata.functions) {
        const property = korva.properties.find((p) => `${p.name}Of`.toUpperCase() === f.id);
        if (property) {
            CustomFunctions.associate(f.id, propertyFunction(property.name));
        }
    }
    CustomFunctions.associate("PROPERTYOF", propertyByName);
    CustomFunctions.associate("STATEOF", stateOf);
    CustomFunctions.associate("SATURATIONTABLE", saturationTable);
}
