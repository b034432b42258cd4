// What the web tests share: headless Chromium (Debian's), the built folder,
// the comparison calls and the native add-in's answers to them.
import { chromium } from "playwright-core";
import { resolve } from "node:path";
import { readCalls as readCallFile, readNativeResults } from "../../webassembly/tests/companion_calls.mjs";

function required(name, what) {
  const value = process.env[name];
  if (!value) {
    throw new Error(`${name} is not set: it names ${what}. Run the web tests through scripts/test-web.sh, which sets it.`);
  }
  return resolve(value);
}

export const dist = () => required("KORVA_WEB_DIST", "the built dist/ folder holding office/ and calculator/");
export const callsFile = () => required("KORVA_WEB_CALLS", "the comparison calls (tests/windows/companion_calls.txt)");
export const nativeCsv = () => required("KORVA_WEB_NATIVE", "korva-host's --csv answers to those calls");

export async function launch() {
  return chromium.launch({
    executablePath: process.env.KORVA_CHROMIUM ?? "/usr/bin/chromium",
    // The machine's network is closed: no background connections, no GPU.
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
}

// A page that records every console error and uncaught exception.
export async function watchedPage(browser, options = {}) {
  const page = await browser.newPage(options);
  const problems = [];
  page.on("console", (m) => m.type() === "error" && problems.push(`console: ${m.text()}`));
  page.on("pageerror", (e) => problems.push(`uncaught: ${e.message}`));
  return { page, problems };
}

// The calls and korva-host's answers, read as the module's own tests read them.
export const readCalls = () => readCallFile(callsFile()).map((call) => ({ ...call, line: call.text }));
export const readNative = () => readNativeResults(nativeCsv()).map((row) => row.result);

// The same double, NaN included, and -0 apart from +0.
export const sameBits = (a, b) => Object.is(a, b);
