// Points a built Office add-in at the address it is served from: rewrites
// every address in its manifest.xml, so a folder built for one server (by
// default https://localhost:3000) serves from another with no build tools.
// Only Node is needed; dist/office-tools/ holds this script beside the add-in.
//
//   node set_address.mjs https://tools.example.org/korva [FOLDER]
//
// FOLDER is the add-in's folder (default: office_addin/ beside this script's
// folder). Then copy FOLDER to that address and give users its manifest.xml.
import { existsSync, readFileSync, renameSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

// The address every file of the add-in is under: the task pane's, less its name.
export function baseAddressOf(xml) {
  const match = /<bt:Url id="Taskpane\.Url" DefaultValue="([^"]+)\/taskpane\.html"\/>/.exec(xml);
  if (!match) {
    throw new Error("this manifest.xml names no task pane (bt:Url Taskpane.Url): is it the KORVA-583 add-in's?");
  }
  return match[1];
}

// The characters an address may hold here: those a URI allows, less the
// query and fragment marks and what XML would have to escape (& ' < > ").
// Anything else (a space, a backtick, a non-ASCII letter) is refused rather
// than written, since Office would read the address differently.
const addressCharacter = /[A-Za-z0-9\-._~:/[\]@!$()*+,;=%]/u;

// The manifest with every address under the old base moved under the new one.
export function readdressed(xml, address) {
  const base = address.trim().replace(/\/+$/, "");
  let url;
  try {
    url = new URL(base);
  } catch {
    throw new Error(`${JSON.stringify(address)} is not an address; give one such as https://tools.example.org/korva`);
  }
  if (url.protocol !== "https:") {
    throw new Error(`${JSON.stringify(address)}: Office loads add-ins over HTTPS only; give an https:// address`);
  }
  if (/[?#]/.test(base)) {
    throw new Error(`${JSON.stringify(address)}: the add-in's address is a folder, without a query (?) or a #fragment`);
  }
  const refused = [...new Set([...base].filter((c) => !addressCharacter.test(c)))];
  if (refused.length > 0) {
    throw new Error(`${JSON.stringify(address)} holds ${refused.map((c) => JSON.stringify(c)).join(", ")}, which an ` +
      "address of the manifest may not; write such characters percent-encoded " +
      `(${refused.map((c) => [...new TextEncoder().encode(c)].map((b) => `%${b.toString(16).toUpperCase().padStart(2, "0")}`).join("")).join(", ")})`);
  }
  if (/%(?![0-9A-Fa-f]{2})/.test(base)) {
    throw new Error(`${JSON.stringify(address)}: a % must begin a percent-encoded byte such as %20`);
  }
  const old = baseAddressOf(xml);
  // A function, so that the address is written as it is: a replacement text
  // would read $&, $' and $$ in it as patterns.
  const moved = xml.replaceAll(`"${old}/`, () => `"${base}/`);
  if (baseAddressOf(moved) !== base) {
    throw new Error(`the manifest would not name ${base} after the change; it is left as it was`);
  }
  return { old, base, xml: moved };
}

// The new text beside the file, then renamed over it: a run that fails
// leaves the manifest as it was, never half written.
function replaceFile(file, text) {
  const part = `${file}.part`;
  try {
    writeFileSync(part, text);
    renameSync(part, file);
  } catch (e) {
    try {
      rmSync(part, { force: true });
    } catch {
      // Not a file of ours (a folder of that name): left for the user to see.
    }
    throw new Error(`could not write ${file} (${e.code ?? e.message}); it is left as it was`);
  }
}

function main(args) {
  const here = dirname(fileURLToPath(import.meta.url));
  if (args.length < 1 || args.length > 2 || args[0].startsWith("-")) {
    console.error("usage: node set_address.mjs https://your.host/korva [ADD-IN FOLDER]");
    process.exit(2);
  }
  const folder = resolve(args[1] ?? join(here, "..", "office"));
  const manifest = join(folder, "manifest.xml");
  if (!existsSync(manifest)) {
    console.error(`set_address: no manifest.xml in ${folder}; name the add-in's folder (dist/office) as the second argument`);
    process.exit(1);
  }
  try {
    const { old, base, xml } = readdressed(readFileSync(manifest, "utf8"), args[0]);
    replaceFile(manifest, xml);
    console.log(`set_address: ${manifest} now names ${base} (was ${old}).\n` +
      `Copy ${folder} so that ${base}/manifest.xml is that file, then give users the manifest.`);
  } catch (e) {
    console.error(`set_address: ${e.message}`);
    process.exit(1);
  }
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? "").href) {
  main(process.argv.slice(2));
}
