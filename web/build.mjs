// Builds the calculator page and the Office add-in into dist/, each a folder
// of static files: the page opens from disk or any static host, the add-in's
// folder goes to any HTTPS host. esbuild joins each page's modules and the
// WebAssembly core (inside its JavaScript) into one classic script, which a
// page opened from disk may load where a module may not.
//
//   node web/build.mjs --korva build/wasm/webassembly/korva.mjs --metadata build/release/office_addin
//                      --out dist [--base-url https://localhost:3000] [--version 1.0.0.0]
import { build } from "esbuild";
import { copyFileSync, cpSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");

function options() {
  const given = { "base-url": "https://localhost:3000", version: "1.0.0.0" };
  const args = process.argv.slice(2);
  for (let k = 0; k < args.length; k += 2) {
    if (!args[k].startsWith("--") || args[k + 1] === undefined) {
      throw new Error(`web/build.mjs: expected --name value pairs, got ${JSON.stringify(args[k])}; see the usage at the top of the file`);
    }
    given[args[k].slice(2)] = args[k + 1];
  }
  for (const needed of ["korva", "metadata", "out"]) {
    if (!given[needed]) {
      throw new Error(`web/build.mjs: --${needed} is missing (usage at the top of web/build.mjs)`);
    }
  }
  given["base-url"] = given["base-url"].replace(/\/+$/, "");
  if (!/^https:\/\/[^\s"<>&]+$/.test(given["base-url"])) {
    throw new Error(`web/build.mjs: --base-url must be an https:// address (Office loads add-ins over HTTPS only), not ${given["base-url"]}`);
  }
  return given;
}

// The core's module (its API with the WebAssembly inside) and the generated
// id list live in build trees; the sources name them by their file names.
function generatedFiles(korva, metadata) {
  const places = { "korva.mjs": resolve(korva), "function_ids.mjs": resolve(metadata, "function_ids.mjs") };
  return {
    name: "generated-files",
    setup(b) {
      b.onResolve({ filter: /(^|\/)(korva|function_ids)\.mjs$/ }, (args) => {
        const file = places[args.path.split("/").pop()];
        if (!existsSync(file)) {
          throw new Error(`${file} is missing: build the WebAssembly core and the native tree first (scripts/build-web.sh does both)`);
        }
        return { path: file };
      });
    },
  };
}

async function bundle(entry, outfile, plugin) {
  await build({
    entryPoints: [join(root, entry)],
    outfile,
    bundle: true,
    format: "iife",
    target: "es2020",
    minify: true,
    legalComments: "none",
    logLevel: "warning",
    // The core's loader also exports itself for CommonJS, which an ES module
    // bundle never uses.
    logOverride: { "commonjs-variable-in-esm": "silent" },
    // The core's own loader looks for a file beside itself only when it has
    // no data inside; it has, so the address it would start from is unused.
    define: { "import.meta.url": "undefined" },
    plugins: [plugin],
  });
}

function pageHtml(extraHead) {
  const html = readFileSync(join(root, "calculator_page/index.html"), "utf8");
  return extraHead ? html.replace("</head>", `${extraHead}\n</head>`) : html;
}

async function main() {
  const o = options();
  const out = resolve(o.out);
  const plugin = generatedFiles(o.korva, o.metadata);

  const page = join(out, "calculator");
  rmSync(page, { recursive: true, force: true });
  mkdirSync(page, { recursive: true });
  console.log(`build-web: the calculator page in ${page}`);
  await bundle("calculator_page/calculator.mjs", join(page, "calculator.js"), plugin);
  copyFileSync(join(root, "calculator_page/calculator.css"), join(page, "calculator.css"));
  writeFileSync(join(page, "index.html"), pageHtml(""));

  const office = join(out, "office");
  rmSync(office, { recursive: true, force: true });
  mkdirSync(join(office, "assets"), { recursive: true });
  console.log(`build-web: the Office add-in in ${office}, served from ${o["base-url"]}`);
  await bundle("office_addin/functions.js", join(office, "functions.js"), plugin);
  copyFileSync(resolve(o.metadata, "functions.json"), join(office, "functions.json"));
  const manifest = readFileSync(join(root, "office_addin/manifest.xml.in"), "utf8")
    .replaceAll("@BASE_URL@", o["base-url"])
    .replaceAll("@VERSION@", o.version)
    .replaceAll("@TITLE@", "KORVA-583 Exact Properties");
  writeFileSync(join(office, "manifest.xml"), manifest);
  cpSync(join(root, "office_addin/assets"), join(office, "assets"), { recursive: true });
  // The task pane is the calculator, in the runtime that also runs the
  // functions (the manifest's shared runtime); Office's own script comes
  // from Office's address, as every add-in's must.
  copyFileSync(join(page, "calculator.js"), join(office, "calculator.js"));
  copyFileSync(join(page, "calculator.css"), join(office, "calculator.css"));
  // Inside Excel the pane also puts the state shown into the sheet (taskpane.js).
  await bundle("office_addin/taskpane.js", join(office, "taskpane.js"), plugin);
  writeFileSync(join(office, "taskpane.html"), pageHtml(
    '  <script src="https://appsforoffice.microsoft.com/lib/1/hosted/office.js"></script>\n' +
    '  <script src="functions.js" defer></script>\n' +
    '  <script src="taskpane.js" defer></script>'));
  cpSync(page, join(office, "calculator"), { recursive: true });
  // Beside the add-in, not in it (its folder goes to a public host): the
  // script that points it at another address and the local server, so a
  // user with only dist/ can do both.
  const tools = join(out, "office-tools");
  rmSync(tools, { recursive: true, force: true });
  mkdirSync(tools, { recursive: true });
  copyFileSync(join(root, "office_addin/set_address.mjs"), join(tools, "set_address.mjs"));
  copyFileSync(join(root, "web/serve.mjs"), join(tools, "serve.mjs"));
  console.log("build-web: done");
}

main().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
