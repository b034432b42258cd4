// The companion add-in's checked calls (tests/windows/companion_calls.txt)
// evaluated through the JavaScript API and compared, to the bit, with what
// the native add-in answered (korva-host's --csv output). Shared by the Node
// and the Chromium tests. The calls are read by korva-host and the answers
// compared by tests/compare_answers.py, as for every other host
// (docs/testing.md).
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const korvaHost = () => process.env.KORVA_HOST ?? path.join(repository, "build/release/dist/korva-host");
const python = () => process.env.KORVA_PYTHON ?? "python3";

// The calls of a file as korva-host reads them (korva-host --parse, the one
// parser of the call files), each with its line number in the file.
export function readCalls(file) {
  let parsed;
  try {
    parsed = execFileSync(korvaHost(), ["--parse", "--file", file], { encoding: "utf8", maxBuffer: 1 << 28 });
  } catch (e) {
    throw new Error(`korva-host --parse --file ${file} failed (${e.message.trim()}): set KORVA_HOST to a built ` +
      "korva-host (scripts/test-wasm.sh and scripts/test-web.sh do)");
  }
  return parsed.split("\n").filter((line) => line !== "").map((line) => {
    const { where, call, name, arguments: args } = JSON.parse(line);
    return { text: call, name, args, where, line: Number(where.slice(where.lastIndexOf(":") + 1)) };
  });
}

// korva-host --csv: "call",result per line after the header.
export function readNativeResults(path) {
  const lines = fs.readFileSync(path, "utf8").split("\n").filter((line) => line !== "");
  if (lines[0] !== "call,result") {
    throw new Error(`${path} is not korva-host --csv output (first line ${JSON.stringify(lines[0])})`);
  }
  const rows = lines.slice(1).map((line) => {
    const comma = line.lastIndexOf(",");
    const call = line.slice(1, comma - 1).replace(/""/g, '"');
    const result = line.slice(comma + 1);
    return { call, result: result.startsWith("#") ? result : Number(result.replace(/^(-?)nan$/, "NaN").replace(/inf$/, "Infinity")) };
  });
  return Object.defineProperty(rows, "file", { value: path });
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
  return Object.defineProperty(reasons, "file", { value: path });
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

function csvField(text) {
  return `"${text.replace(/"/g, '""')}"`;
}

// The answers here as an answer list of tests/compare_answers.py: the
// double's bits or the error value, with the reason after a tab.
const answerLine = ([answer, reason], withReason) => (withReason ? `${answer}\t${reason}` : answer);

// Runs the comparer on the answers here against `native` (korva-host's
// --csv file, or its lines; without it the answers' own values, when only
// the reasons are to be judged); its verdict on the one file.
function comparer(calls, answers, { native, reasons, withReasons, answersCsv }) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "korva-compare-"));
  try {
    const file = (name, lines) => {
      fs.writeFileSync(path.join(scratch, name), lines.map((line) => `${line}\n`).join(""));
      return path.join(scratch, name);
    };
    const args = [path.join(repository, "tests/compare_answers.py"), "--json",
      "--calls", file("calls.jsonl", calls.map(({ where, text }) => JSON.stringify({ where, call: text }))),
      ...(reasons ? ["--reasons", reasons] : []),
      typeof native === "string" ? native : file("native.csv", native ??
        ["call,result", ...calls.map((call, k) => `${csvField(call.text)},${shownAnswer(answers[k][0])}`)]),
      file("answers.txt", answersCsv ?? answers.map((answer) => answerLine(answer, withReasons)))];
    const run = spawnSync(python(), args, { encoding: "utf8", maxBuffer: 1 << 28 });
    if (run.error || (run.status !== 0 && run.status !== 1) || !run.stdout.startsWith("{")) {
      throw new Error(`${python()} tests/compare_answers.py failed: ${run.error?.message ?? run.stderr.trim()}`);
    }
    return JSON.parse(run.stdout);
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

// An answer here as korva-host writes one: the number or the error value.
function shownAnswer(answer) {
  if (answer.startsWith("#")) return answer;
  const view = new DataView(new ArrayBuffer(8));
  view.setBigUint64(0, BigInt(`0x${answer}`));
  return String(view.getFloat64(0));
}

// The calls whose error value comes with another reason than korva-host
// printed for it (the bits are compareResults' to judge).
export function otherReasons(calls, answers, nativeReasons) {
  const verdict = comparer(calls, answers, { reasons: nativeReasons.file, withReasons: true });
  const lineOf = new Map(calls.map((call) => [call.text, call.line]));
  return verdict.differ.filter((d) => d.reason)
    .map((d) => `  line ${lineOf.get(d.call)}, ${d.call}: korva-host "${d.native}", here "${d.here}"`);
}

// How the answers here compare with the native ones (korva-host --csv,
// read by readNativeResults): counts, and every call that differs with
// both answers and the distance in units of the last place.
export function compareResults(calls, answers, native) {
  if (native.length !== calls.length) {
    throw new Error(`the native results hold ${native.length} calls, the calls file ${calls.length}: make them again`);
  }
  // Rows read from a file are compared as korva-host wrote them.
  const rows = native.file ?? ["call,result", ...native.map(({ call, result }) => `${csvField(call)},${result}`)];
  const verdict = comparer(calls, answers, { native: rows });
  const differ = verdict.differ.map(({ call, native: there, here, ulps }) =>
    ({ call, native: there, here, ulps: ulps === null ? null : BigInt(ulps) }));
  const largestUlps = differ.reduce((largest, d) => (d.ulps !== null && d.ulps > largest ? d.ulps : largest), 0n);
  return { calls: verdict.calls, identical: verdict.identical, errorValues: verdict.errorValues, differ, largestUlps };
}

// How cells here (numbers, texts, error values as { error }) compare with
// korva-host's --csv answers in nativeFile, a cell a call ("call" or an
// array's "call[row,column]"): written as korva-host writes them, so texts
// are compared too; -0 keeps its sign.
export function compareCells(calls, cells, nativeFile) {
  const field = (cell) => typeof cell === "number" ? (Object.is(cell, -0) ? "-0" : String(cell))
    : typeof cell === "string" ? csvField(cell)
      : typeof cell?.error === "string" ? cell.error : csvField(`not a cell: ${JSON.stringify(cell)}`);
  const rows = ["call,result", ...calls.map((call, k) => `${csvField(call.text)},${field(cells[k])}`)];
  return comparer(calls, [], { native: nativeFile, answersCsv: rows });
}

export function describeSummary(where, s) {
  const lines = s.differ.map((d) => `  ${d.call}: native ${d.native}, ${where} ${d.here}` +
    (d.ulps === null ? "" : ` (${d.ulps} ulp)`));
  lines.push(`${where}: ${s.calls} calls, ${s.identical} identical to the bit (${s.errorValues} of them the same ` +
    `error value), ${s.differ.length} differ` + (s.differ.length ? `, by at most ${s.largestUlps} ulp` : ""));
  return lines.join("\n");
}
