// The page and the add-in each stand on the JavaScript API alone: a module of
// one host's room imports from its own folder or the API (webassembly/'s
// korva.mjs), never from another host's room, so either can change without
// moving the other's answers. Read from the sources; no browser needed.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join, relative, resolve, sep } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const hostRooms = ["calculator_page", "office_addin"];
const api = join(root, "webassembly", "korva.mjs");

// Every static import, export-from and dynamic import of a module's text.
const specifierPattern = /\b(?:import|export)\s[^;"'`]*?\bfrom\s*["']([^"']+)["']|\bimport\s*\(\s*["']([^"']+)["']\s*\)|^\s*import\s*["']([^"']+)["']/gm;

function importsOf(text) {
  return [...text.matchAll(specifierPattern)].map((m) => m[1] ?? m[2] ?? m[3]);
}

// Where a specifier leads outside `room`, or null where it may: the room's
// own files, the API, and the platform's modules ("node:fs").
function strayOf(file, room, specifier) {
  if (!specifier.startsWith(".") && !specifier.startsWith("/")) {
    return specifier.startsWith("node:") ? null : specifier;
  }
  const target = resolve(dirname(file), specifier);
  return target === api || target.startsWith(join(root, room) + sep) ? null : relative(root, target);
}

test("the import reader finds each kind of import", () => {
  const text = 'import Korva from "../webassembly/korva.mjs";\nimport { a,\n  b } from "./ids.mjs";\n' +
    'export { c } from "../calculator_page/x.mjs";\nconst m = await import("./late.mjs");\nimport "./side.mjs";\n';
  assert.deepEqual(importsOf(text), ["../webassembly/korva.mjs", "./ids.mjs", "../calculator_page/x.mjs", "./late.mjs", "./side.mjs"]);
  const file = join(root, "office_addin", "functions.js");
  assert.equal(strayOf(file, "office_addin", "../calculator_page/x.mjs"), join("calculator_page", "x.mjs"));
  assert.equal(strayOf(file, "office_addin", "../webassembly/korva.mjs"), null);
  assert.equal(strayOf(file, "office_addin", "some-package"), "some-package");
});

test("no host room imports from another host's room", () => {
  const strays = [];
  let read = 0;
  for (const room of hostRooms) {
    for (const name of readdirSync(join(root, room)).filter((n) => /\.(m?js)$/.test(n))) {
      const file = join(root, room, name);
      for (const specifier of importsOf(readFileSync(file, "utf8"))) {
        read += 1;
        const stray = strayOf(file, room, specifier);
        if (stray !== null) {
          strays.push(`${room}/${name} imports ${specifier} (${stray}): take it from the JavaScript API (webassembly/korva_api.js) instead`);
        }
      }
    }
  }
  assert.ok(read > 0, "no imports found: the rooms or the reader have moved");
  assert.deepEqual(strays, []);
});
