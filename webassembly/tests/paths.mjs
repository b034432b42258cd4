// Where the tests find the module, the calls and the native results; the
// test script (scripts/test-wasm.sh) sets them, the defaults suit a run
// from the repository after scripts/build-wasm.sh.
import path from "node:path";
import { fileURLToPath } from "node:url";

export const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const moduleDir = path.resolve(process.env.KORVA_WASM_DIR ?? path.join(repository, "build/wasm/webassembly"));
export const callsFile = path.join(repository, "tests/windows/companion_calls.txt");
// korva-host build/release/dist/KORVAX64.so --file tests/windows/companion_calls.txt --csv
export const nativeResults = process.env.KORVA_NATIVE_CSV;
// ... and its stderr: the reasons of the error values.
export const nativeReasons = process.env.KORVA_NATIVE_REASONS;
