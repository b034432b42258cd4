// What a TypeScript caller writes, checked against the written declarations
// (tsc --strict --noEmit, in scripts/test-wasm.sh): the calls type-check, and
// the lines marked @ts-expect-error must not.
import Korva, { type PropertyResult, type State } from "./korva.mjs";

export async function use(): Promise<number> {
  const korva: Korva = await Korva.load();
  const cp: PropertyResult = korva.propertyOf("Cp", "PH", 10, 250, 1);
  const anyCase: PropertyResult = korva.propertyOf("cp", "hp", 250, 10, 1);
  const named: PropertyResult = korva.propertyByName("Cp", "P", 10, "H", 250, 1);
  const state: State = korva.state("TP", 300, 1000, 7);
  const phase: "liquid" | "vapour" | "supercritical" | "two-phase" | "none" = state.phase;
  const error: "#VALUE!" | "#NUM!" | null = cp.error;
  const rows = korva.saturationTable("T", [300, 350], 7);
  const asked = korva.state("PH", 10, 250, 1, { properties: ["T", "Cp"] });
  const askedRows = korva.saturationTable("T", [300], 7, { properties: ["H"] });
  const table = korva.saturationTableOf("T", 0, 100, 10, 1);
  const firstCell = table.error === undefined ? table.rows[0][0] : table.reason;
  const symbols: readonly string[] = korva.properties[0].units;
  const enthalpy: number = korva.worksheetFunction("HofTP", 25, 10, 1) + korva.worksheetFunction("psat", 25, 1);
  // @ts-expect-error: the state values are numbers
  korva.worksheetFunction("HofTP", "25", 10, 1);
  // @ts-expect-error: the value is a number, not a text
  korva.propertyOf("Cp", "PH", "10", 250, 1);
  // @ts-expect-error: a state has no property of that name
  void state.Entropy;
  // @ts-expect-error: the state holds only the properties asked for
  void asked.D;
  // @ts-expect-error: properties are asked for by name
  korva.state("PH", 10, 250, 1, { properties: [1] });
  // @ts-expect-error: the saturation table is by temperature or pressure only
  korva.saturationTable("H", [300], 7);
  return cp.value + anyCase.value + named.value + rows[0].liquid.P + state.Mu + phase.length + (error?.length ?? 0) +
    symbols.length + enthalpy + asked.T + asked.Cp + askedRows[0].vapour.H - askedRows[0].liquid.H +
    (typeof firstCell === "number" ? firstCell : 0);
}
