// Points a built Office add-in at the address it is served from: rewrites
// every address in its manifest.xml, so a folder built for one server (by
// default https://localhost:3000) serves from another with no build tools.
// Only Node is needed; dist/office-tools/ holds this script beside the add-in.
//
//   node set_address.mjs https://tools.example.org/korva [FOLDER]
//
// FOLDER is the add-in's folder (default: office_addin/ beside this script's
// folder). Then copy FOLDER to that address and give users its manifest.xml.
import { existsSync, readFileSync, writeFileSync } from "node:fs";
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

// The manifest with every address under the old base moved under the new one.
export function readdressed(xml, address) {
  const base = address.trim().replace(/\/+$/, "");
  let url;
  try {
    url = new URL(base);
  } catch {
    throw new Error(`${JSON.stringify(address)} is not an address; give one such as https://tools.example.org/korva`);
  }
  if (url.protocol !== "https:" || /[\s"'<>&]/.test(base) || url.search || url.hash) {
    throw new Error(`${JSON.stringify(address)}: Office loads add-ins over HTTPS only; give an https:// address ` +
      "without spaces, quotes, a query or a #fragment");
  }
  const old = baseAddressOf(xml);
  return { old, base, xml: xml.replaceAll(`"${old}/`, `"${base}/`) };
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
    writeFileSync(manifest, xml);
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
