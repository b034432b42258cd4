// The local HTTPS server (dist/office-tools/serve.mjs) under failed reads:
// each answers an error status for that request and the server goes on
// serving. It runs as an ordinary user (nobody, when the tests run as root),
// so a file without read permission really cannot be opened.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { chmodSync, chownSync, copyFileSync, cpSync, mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { request } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { dist } from "./browser.mjs";

const nobody = 65534;
const asRoot = process.getuid?.() === 0;
let place;
let server;
let port;

// One request: {status, body}, or {failed} when no answer came.
const ask = (path) => new Promise((resolve) => {
  const asked = request({ host: "127.0.0.1", port, path, rejectUnauthorized: false, agent: false, timeout: 5000 }, (response) => {
    const chunks = [];
    response.on("data", (d) => chunks.push(d));
    response.on("end", () => resolve({ status: response.statusCode, body: Buffer.concat(chunks).toString() }));
    response.on("error", (e) => resolve({ status: response.statusCode, failed: e.code ?? e.message }));
  });
  asked.on("timeout", () => asked.destroy(new Error("no answer within 5 s")));
  asked.on("error", (e) => resolve({ failed: e.code ?? e.message })).end();
});

before(async () => {
  // A folder every user can read, holding the add-in, the server and the traps.
  place = mkdtempSync(join(tmpdir(), "korva-serve-"));
  chmodSync(place, 0o755);
  const office = join(place, "office");
  cpSync(join(dist(), "office"), office, { recursive: true });
  copyFileSync(join(dist(), "office-tools/serve.mjs"), join(place, "serve.mjs"));
  mkdirSync(join(office, "d/index.html"), { recursive: true });
  writeFileSync(join(office, "locked.txt"), "secret\n", { mode: 0o000 });
  execFileSync("mkfifo", [join(office, "fifo")]);
  writeFileSync(join(place, "outside.txt"), "outside\n");
  symlinkSync("/etc", join(office, "etclink"));
  symlinkSync(join(place, "outside.txt"), join(office, "outside.txt"));
  symlinkSync("manifest.xml", join(office, "inside.xml"));
  const certificates = join(place, "certificate");
  mkdirSync(certificates, { mode: 0o700 });
  if (asRoot) {
    chownSync(certificates, nobody, nobody);
    chownSync(office, nobody, nobody);
  }
  port = 3900 + Math.floor(Math.random() * 90);
  server = spawn(process.execPath, [join(place, "serve.mjs"), office, String(port)], {
    cwd: place, stdio: ["ignore", "pipe", "pipe"], env: { ...process.env, KORVA_CERTIFICATE_DIR: certificates },
    ...(asRoot ? { uid: nobody, gid: nobody } : {}),
  });
  let said = "";
  await new Promise((resolve, reject) => {
    server.stdout.on("data", (d) => { said += d; if (said.includes("Ctrl+C")) resolve(); });
    server.stderr.on("data", (d) => { said += d; });
    server.on("exit", (code) => reject(new Error(`serve.mjs stopped with ${code}: ${said}`)));
  });
});

after(() => {
  server?.kill();
  rmSync(place, { recursive: true, force: true });
});

const manifestServed = async () => {
  const answer = await ask("/manifest.xml");
  assert.equal(answer.status, 200, `still serving: ${JSON.stringify(answer)}`);
  assert.match(answer.body, /<OfficeApp/);
};

test("every failed read answers an error status, and the server goes on serving", async () => {
  const cases = [
    ["/d", 404, "a directory named index.html"],
    ["/locked.txt", 403, "a file it may not read"],
    ["/fifo", 403, "a FIFO, not a file (opening it would wait for a writer)"],
    ["/etclink/passwd", 403, "a link out of the folder"],
    ["/outside.txt", 403, "a link to a file outside the folder"],
    ["/nothing-here.js", 404, "no such file"],
    ["/manifest.xml/x", 404, "a file taken for a folder"],
    ["/%00", 403, "a NUL in the address"],
  ];
  for (const [path, status, what] of cases) {
    const answer = await ask(path);
    assert.equal(answer.status, status, `${what} (${path}): ${JSON.stringify(answer)}`);
    assert.ok(!answer.body.includes("secret") && !answer.body.includes("root:"), `${path} gives nothing away`);
    await manifestServed();
  }
  const inside = await ask("/inside.xml");
  assert.equal(inside.status, 200, "a link that stays in the folder is served");
  const icon = await ask("/favicon.ico");
  assert.equal(icon.status, 204, "a browser's unbidden favicon request is no error");
  assert.equal(server.exitCode, null);
});

test("files made and removed while they are served: each answer whole or not found, and the server lives", async () => {
  const file = join(place, "office", "churn.js");
  const content = "x".repeat(3000);
  // Create and remove the file as fast as it goes, at most 20 s or 10^6 times.
  const churn = spawn(process.execPath, ["-e", `
    const fs = require("node:fs");
    const end = Date.now() + 20000;
    for (let k = 0; k < 1e6 && Date.now() < end; ++k) {
      fs.writeFileSync(${JSON.stringify(file)}, ${JSON.stringify(content)});
      fs.rmSync(${JSON.stringify(file)}, { force: true });
      if (k % 50 === 0) { fs.rmSync(${JSON.stringify(join(place, "office", "d2"))}, { recursive: true, force: true });
                          fs.mkdirSync(${JSON.stringify(join(place, "office", "d2"))}); }
    }`], { stdio: "ignore", ...(asRoot ? { uid: nobody, gid: nobody } : {}) });
  try {
    const seen = { 200: 0, 404: 0 };
    for (let k = 0; k < 400; ++k) {
      const answer = await ask(k % 4 === 3 ? "/d2/" : "/churn.js");
      if (answer.failed && answer.status === 200) {
        continue;  // cut short while read: the connection ends, as it should
      }
      assert.ok(answer.status === 200 || answer.status === 404, `answer ${k}: ${JSON.stringify(answer).slice(0, 200)}`);
      if (answer.status === 200) {
        assert.ok(answer.body === content || answer.body === "", `answer ${k} whole: ${answer.body.length} bytes`);
      }
      seen[answer.status] += 1;
    }
    assert.ok(seen[404] > 0, `${JSON.stringify(seen)}: the file was also missing sometimes`);
  } finally {
    churn.kill();
  }
  await manifestServed();
  assert.equal(server.exitCode, null);
});
