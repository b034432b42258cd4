// The companion add-in's checked calls (tests/windows/companion_calls.txt)
// evaluated through the JavaScript API and compared, to the bit, with what
// the native add-in answered (korva-host's --csv output). Shared by the Node
// and the Chromium tests.
import fs from "node:fs";

// One call as written in a cell: CpOf("PH", 10, 250, 1), a quote in a text
// written twice, a trailing "# comment" ignored.
export function parseCall(line) {
  const match = /^\s*([A-Za-z]\w*)\((.*)\)\s*(#.*)?$/.exec(line);
  if (!match) {
    throw new Error(`cannot read the call ${JSON.stringify(line)}: write NameOf(arguments)`);
  }
  const [, name, inside] = match;
  const args = [];
  let k = 0;
  while (k < inside.length) {
    while (inside[k] === " ") ++k;
    if (inside[k] === '"') {
      let text = "";
      for (++k; ; ++k) {
        if (k >= inside.length) throw new Error(`unterminated text in ${JSON.stringify(line)}`);
        if (inside[k] === '"') {
          if (inside[k + 1] !== '"') break;
          ++k;
        }
        text += inside[k];
      }
      args.push(text);
      ++k;
    } else {
      const end = inside.indexOf(",", k) < 0 ? inside.length : inside.indexOf(",", k);
      const number = Number(inside.slice(k, end).trim());
      if (Number.isNaN(number)) throw new Error(`argument ${inside.slice(k, end)} of ${line} is not a number`);
      args.push(number);
      k = end;
    }
    while (inside[k] === " ") ++k;
    if (k < inside.length && inside[k++] !== ",") throw new Error(`expected a comma in ${JSON.stringify(line)}`);
  }
  return { text: line.replace(/\s*#.*$/, "").trim(), name, args };
}

// The calls, each with its line number in the file.
export function readCalls(path) {
  return fs.readFileSync(path, "utf8").split("\n")
    .map((text, k) => ({ text, line: k + 1 }))
    .filter(({ text }) => text.trim() !== "" && !text.trimStart().startsWith("#"))
    .map(({ text, line }) => ({ ...parseCall(text), line }));
}

// korva-host --csv: "call",result per line after the header.
export function readNativeResults(path) {
  const lines = fs.readFileSync(path, "utf8").split("\n").filter((line) => line !== "");
  if (lines[0] !== "call,result") {
    throw new Error(`${path} is not korva-host --csv output (first line ${JSON.stringify(lines[0])})`);
  }
  return lines.slice(1).map((line) => {
    const comma = line.lastIndexOf(",");
    const call = line.slice(1, comma - 1).replace(/""/g, '"');
    const result = line.slice(comma + 1);
    return { call, result: result.startsWith("#") ? result : Number(result.replace(/^(-?)nan$/, "NaN").replace(/inf$/, "Infinity")) };
  });
}

// korva-host's reasons (its stderr with --csv), "korva-host: FILE:LINE:
// CALL: #ERROR!: REASON" (a long call shortened), by line of the calls file.
export function readNativeReasons(path) {
  const reasons = new Map();
  for (const line of fs.readFileSync(path, "utf8").split("\n").filter((l) => l !== "")) {
    const match = /^korva-host: [^:]*:(\d+): .*?: (#VALUE!|#NUM!): (.*)$/.exec(line);
    if (!match) throw new Error(`${path}: cannot read the reason line ${JSON.stringify(line)}`);
    reasons.set(Number(match[1]), match[3]);
  }
  return reasons;
}

// Runs where the module is: in Node, or in a page through Playwright, which
// sends this function's text, so it refers to nothing outside itself. Each
// answer is [the error value or the double's 64 bits in hex, the reason].
export function evaluateCalls(calls, korva = globalThis.korva) {
  const bits = new DataView(new ArrayBuffer(8));
  return calls.map(({ name, args }) => {
    const answer = name === "PropertyOf" ? korva.propertyByName(...args)
      : name === "DerivativeOf" ? korva.derivativeOf(...args)
        : korva.propertyOf(name.replace(/Of$/, ""), ...args);
    if (answer.error !== null) return [answer.error, answer.reason];
    bits.setFloat64(0, answer.value);
    return [bits.getBigUint64(0).toString(16).padStart(16, "0"), answer.reason];
  });
}

// The calls whose error value comes with another reason than korva-host
// printed for it.
export function otherReasons(calls, answers, nativeReasons) {
  const differ = [];
  calls.forEach((call, k) => {
    const [answer, reason] = answers[k];
    if (answer.startsWith("#") && nativeReasons.get(call.line) !== reason) {
      differ.push(`  line ${call.line}, ${call.text}: korva-host "${nativeReasons.get(call.line)}", here "${reason}"`);
    }
  });
  return differ;
}

function bitsOf(x) {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, x);
  return view.getBigUint64(0);
}

// How the answers here compare with the native ones: counts, and every
// call that differs with both answers and the distance in units of the last
// place.
export function compareResults(calls, answers, native) {
  if (native.length !== calls.length) {
    throw new Error(`the native results hold ${native.length} calls, the calls file ${calls.length}: make them again`);
  }
  const summary = { calls: calls.length, identical: 0, errorValues: 0, differ: [], largestUlps: 0n };
  calls.forEach((call, k) => {
    if (native[k].call !== call.text) {
      throw new Error(`call ${k + 1} is ${call.text} here but ${native[k].call} in the native results: make them again`);
    }
    const expected = native[k].result;
    const [here] = answers[k];
    if (typeof expected === "string" || here.startsWith("#")) {
      if (expected === here) {
        ++summary.identical;
        ++summary.errorValues;
      } else {
        summary.differ.push({ call: call.text, native: String(expected), here, ulps: null });
      }
      return;
    }
    const hereBits = BigInt(`0x${here}`);
    const nativeBits = bitsOf(expected);
    if (hereBits === nativeBits) {
      ++summary.identical;
      return;
    }
    const view = new DataView(new ArrayBuffer(8));
    view.setBigUint64(0, hereBits);
    const ulps = hereBits > nativeBits ? hereBits - nativeBits : nativeBits - hereBits;
    if (ulps > summary.largestUlps) summary.largestUlps = ulps;
    summary.differ.push({ call: call.text, native: expected.toPrecision(17), here: view.getFloat64(0).toPrecision(17), ulps });
  });
  return summary;
}

export function describeSummary(where, s) {
  const lines = s.differ.map((d) => `  ${d.call}: native ${d.native}, ${where} ${d.here}` +
    (d.ulps === null ? "" : ` (${d.ulps} ulp)`));
  lines.push(`${where}: ${s.calls} calls, ${s.identical} identical to the bit (${s.errorValues} of them the same ` +
    `error value), ${s.differ.length} differ` + (s.differ.length ? `, by at most ${s.largestUlps} ulp` : ""));
  return lines.join("\n");
}
