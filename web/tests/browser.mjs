// What the web tests share: headless Chromium (Debian's), the built folder,
// the comparison calls and the native add-in's answers to them.
import { chromium } from "playwright-core";
import { readFileSync } from "node:fs";
import { resolve } from "node:path";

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
export const nativeReasons = () => process.env.KORVA_WEB_NATIVE_REASONS && resolve(process.env.KORVA_WEB_NATIVE_REASONS);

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

// One call as a cell holds it: Name("PH", 10, 250, 1); a text in double
// quotes, a quote inside it written twice.
export function parseCall(line) {
  const m = /^(\w+)\((.*)\)$/.exec(line.trim());
  if (!m) {
    throw new Error(`not a call: ${line}`);
  }
  const args = [];
  const text = m[2];
  let k = 0;
  while (k < text.length) {
    while (text[k] === " ") ++k;
    if (text[k] === '"') {
      let s = "";
      for (++k; k < text.length; ++k) {
        if (text[k] === '"') {
          if (text[k + 1] === '"') {
            s += '"';
            ++k;
          } else {
            break;
          }
        } else {
          s += text[k];
        }
      }
      ++k;
      args.push(s);
    } else {
      const end = text.indexOf(",", k);
      args.push(Number(text.slice(k, end < 0 ? text.length : end).trim()));
      k = end < 0 ? text.length : end;
    }
    while (text[k] === " ") ++k;
    if (text[k] === ",") ++k;
  }
  return { name: m[1], args };
}

export function readCalls() {
  return readFileSync(callsFile(), "utf8").split("\n")
    .map((line) => line.replace(/\s+#.*$/, "").trim())
    .filter((line) => line && !line.startsWith("#"))
    .map((line) => ({ line, ...parseCall(line) }));
}

// korva-host --csv: call,result; a result is a number in 17 digits or an error value.
export function readNative() {
  const rows = readFileSync(nativeCsv(), "utf8").trim().split("\n").slice(1);
  return rows.map((row) => {
    const comma = row.lastIndexOf(",");
    const result = row.slice(comma + 1);
    return result.startsWith("#") ? result : Number(result);
  });
}

// The same double, NaN included, and -0 apart from +0.
export const sameBits = (a, b) => Object.is(a, b);
