// The Office add-in's manifest: well-formed XML, every resource it names
// defined, every address in it under the build's base address and pointing
// at a file of the built folder; the local HTTPS server in dist/ serves that
// folder and renews its certificate; the address script re-points it.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { X509Certificate } from "node:crypto";
import { cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { dist, launch } from "./browser.mjs";

const base = "https://localhost:3000";
let browser;
let parsed;

before(async () => {
  browser = await launch();
  const page = await browser.newPage();
  const xml = readFileSync(join(dist(), "office/manifest.xml"), "utf8");
  parsed = await page.evaluate((text) => {
    const doc = new DOMParser().parseFromString(text, "application/xml");
    const all = [...doc.getElementsByTagName("*")];
    return {
      error: doc.getElementsByTagName("parsererror")[0]?.textContent ?? null,
      root: doc.documentElement.localName,
      addresses: all.map((e) => e.getAttribute("DefaultValue")).filter((v) => v && /^https?:/.test(v))
        .concat(all.filter((e) => e.localName === "SourceLocation" && !e.hasAttribute("resid"))
          .map((e) => e.getAttribute("DefaultValue"))),
      defined: all.filter((e) => e.hasAttribute("id")).map((e) => e.getAttribute("id")),
      referenced: all.map((e) => e.getAttribute("resid")).filter(Boolean),
      namespace: all.find((e) => e.getAttribute("id") === "Functions.Namespace")?.getAttribute("DefaultValue"),
    };
  }, xml);
});

after(async () => {
  await browser?.close();
});

test("the manifest is well-formed, and every resource it refers to is defined", () => {
  assert.equal(parsed.error, null);
  assert.equal(parsed.root, "OfficeApp");
  for (const id of parsed.referenced) {
    assert.ok(parsed.defined.includes(id), `resid ${id} is defined in Resources`);
  }
  assert.ok(parsed.namespace.length <= 32, "Excel takes a namespace of at most 32 characters");
});

test("every address in the manifest is a file of the built folder", () => {
  assert.ok(parsed.addresses.length >= 8, `${parsed.addresses.length} addresses`);
  for (const address of parsed.addresses) {
    assert.ok(address.startsWith(`${base}/`), `${address} is under ${base}`);
    const file = join(dist(), "office", new URL(address).pathname);
    assert.ok(existsSync(file), `${address}: ${file} exists`);
  }
});

// The local server as dist/ holds it, started with no folder (it serves the
// add-in beside it) and a certificate folder of its own: the served TLS
// certificate and the manifest.
async function served(certificates) {
  const port = 3400 + Math.floor(Math.random() * 500);
  const server = spawn(process.execPath, [join(dist(), "office-tools/serve.mjs"), String(port)],
                       { stdio: ["ignore", "pipe", "inherit"], env: { ...process.env, KORVA_CERTIFICATE_DIR: certificates } });
  try {
    let said = "";
    await new Promise((resolve, reject) => {
      server.stdout.on("data", (d) => { said += d; if (said.includes("Ctrl+C")) resolve(); });
      server.on("exit", (code) => reject(new Error(`serve.mjs stopped with ${code}: ${said}`)));
    });
    const ask = (address) => new Promise((resolve, reject) => {
      const asked = request({ host: "127.0.0.1", port, path: address, rejectUnauthorized: false, agent: false }, (response) => {
        const certificate = response.socket.getPeerX509Certificate();
        let text = "";
        response.on("data", (d) => (text += d));
        response.on("end", () => resolve({ status: response.statusCode, text, certificate, said }));
      });
      asked.on("error", reject).end();
    });
    // A malformed address is refused, and the server goes on answering.
    const malformed = await ask("/%E0%A4%A");
    assert.equal(malformed.status, 400);
    return await ask("/manifest.xml");
  } finally {
    server.kill();
  }
}

test("dist/office-tools/serve.mjs serves the add-in beside it over HTTPS, making its certificate", async () => {
  const certificates = mkdtempSync(join(tmpdir(), "korva-certificate-"));
  try {
    const first = await served(certificates);
    assert.equal(first.status, 200);
    assert.equal(first.text, readFileSync(join(dist(), "office/manifest.xml"), "utf8"));
    assert.match(first.said, /making a self-signed certificate/);
    const made = new X509Certificate(readFileSync(join(certificates, "localhost.crt")));
    assert.equal(first.certificate.fingerprint256, made.fingerprint256, "it serves the certificate it made");
    assert.ok(made.checkHost("localhost"), "for localhost");
    const again = await served(certificates);
    assert.equal(again.certificate.fingerprint256, made.fingerprint256, "a certificate that lasts is kept");
  } finally {
    rmSync(certificates, { recursive: true, force: true });
  }
});

test("serve.mjs makes a new certificate when the old one ends within 30 days or cannot be read", async () => {
  for (const days of ["20", "1", "unreadable"]) {
    const certificates = mkdtempSync(join(tmpdir(), "korva-certificate-"));
    try {
      const [key, crt] = [join(certificates, "localhost.key"), join(certificates, "localhost.crt")];
      execFileSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", days === "unreadable" ? "365" : days,
                               "-subj", "/CN=localhost", "-keyout", key, "-out", crt], { stdio: "ignore" });
      const old = new X509Certificate(readFileSync(crt));
      if (days === "unreadable") writeFileSync(crt, "-----BEGIN CERTIFICATE-----\ncut short\n");
      const { status, certificate, said } = await served(certificates);
      assert.equal(status, 200);
      assert.match(said, days === "unreadable" ? /making a self-signed certificate/ : /making a new one/, `a certificate of ${days} days`);
      assert.notEqual(certificate.fingerprint256, old.fingerprint256, `a certificate of ${days} days is replaced`);
      const lasts = (new Date(certificate.validTo) - Date.now()) / 86400000;
      assert.ok(lasts > 360, `the new one lasts ${lasts} days`);
    } finally {
      rmSync(certificates, { recursive: true, force: true });
    }
  }
});

test("dist/office-tools/set_address.mjs points a built add-in at another server", async () => {
  const copy = mkdtempSync(join(tmpdir(), "korva-office-"));
  try {
    cpSync(join(dist(), "office"), join(copy, "office"), { recursive: true });
    cpSync(join(dist(), "office-tools"), join(copy, "office-tools"), { recursive: true });
    const tool = join(copy, "office-tools/set_address.mjs");
    execFileSync(process.execPath, [tool, "https://tools.example.org/korva/"], { stdio: "pipe" });
    const xml = readFileSync(join(copy, "office/manifest.xml"), "utf8");
    assert.ok(!xml.includes(base), "no address of the old server is left");
    assert.equal(xml, readFileSync(join(dist(), "office/manifest.xml"), "utf8").replaceAll(`"${base}/`, '"https://tools.example.org/korva/'));
    execFileSync(process.execPath, [tool, "https://other.example.org", join(copy, "office")], { stdio: "pipe" });
    assert.ok(readFileSync(join(copy, "office/manifest.xml"), "utf8").includes('"https://other.example.org/taskpane.html"'),
              "and on again from there");
    for (const refused of ["http://tools.example.org", "https://a.example.org/x?y=1", "not an address"]) {
      assert.throws(() => execFileSync(process.execPath, [tool, refused], { stdio: "pipe" }), (e) =>
        /set_address: .*(HTTPS|address)/.test(String(e.stderr)), refused);
    }
    assert.ok(readFileSync(join(copy, "office/manifest.xml"), "utf8").includes("https://other.example.org/"),
              "a refused address leaves the manifest as it was");
  } finally {
    rmSync(copy, { recursive: true, force: true });
  }
});

// What a browser's XML parser makes of manifests: each one's error, or null,
// and the addresses it names.
async function manifestsRead(texts) {
  const page = await browser.newPage();
  try {
    return await page.evaluate((all) => all.map((text) => {
      const doc = new DOMParser().parseFromString(text, "application/xml");
      const error = doc.getElementsByTagName("parsererror")[0]?.textContent ?? null;
      const addresses = [...doc.getElementsByTagName("*")].map((e) => e.getAttribute("DefaultValue"))
        .filter((v) => v && /^https?:/.test(v));
      return { error, addresses };
    }), texts);
  } finally {
    await page.close();
  }
}

test("set_address.mjs writes the address exactly as given, $ patterns included, or refuses and leaves the file whole", async () => {
  const copy = mkdtempSync(join(tmpdir(), "korva-office-"));
  try {
    cpSync(join(dist(), "office"), join(copy, "office"), { recursive: true });
    const tool = join(dist(), "office-tools/set_address.mjs");
    const manifest = join(copy, "office/manifest.xml");
    const files = readdirSync(join(copy, "office")).sort();
    const run = (address) => execFileSync(process.execPath, [tool, address, join(copy, "office")], { stdio: "pipe" });
    // Each from the one before: an address with $ in it must move on too.
    const addresses = ["https://tools.example.org/k$", "https://x.example.org/$$", "https://x.example.org/a$1b$0",
                       "https://x.example.org/$$/$", "https://x.example.org/k%60(1)*+,;=!~@:[]"];
    const written = addresses.map((address) => {
      run(address);
      return readFileSync(manifest, "utf8");
    });
    const reads = await manifestsRead(written);
    for (const [k, address] of addresses.entries()) {
      const [xml, read] = [written[k], reads[k]];
      assert.equal(read.error, null, `${address}: the manifest is well-formed`);
      assert.ok(read.addresses.length >= 8 && read.addresses.every((a) => a.startsWith(`${address}/`)),
                `${address}: every address under it: ${read.addresses.filter((a) => !a.startsWith(`${address}/`))}`);
      assert.equal(xml.length, readFileSync(join(dist(), "office/manifest.xml"), "utf8").length +
                   read.addresses.length * (address.length - base.length), `${address}: nothing else changed in size`);
    }
    const before = readFileSync(manifest);
    const refusals = [
      ["https://tools.example.org/k$`", /"`".*%60/],
      ["https://x.example.org/$&", /"&".*%26/],
      ["https://x.example.org/$'", /"'".*%27/],
      ["https://x.example.org/a b", /" ".*%20/],
      ['https://x.example.org/"a"', /"\\"".*%22/],
      ["https://x.example.org/<a>", /"<", ">"/],
      ["https://x.example.org/k\\", /"\\\\"/],
      ["https://x.example.org/é", /%C3%A9/],
      ["https://x.example.org/%zz", /percent-encoded byte/],
      ["https://x.example.org/a?", /query/],
      ["https://x.example.org/a#b", /fragment/],
      ["http://x.example.org", /HTTPS/],
    ];
    for (const [address, reason] of refusals) {
      assert.throws(() => run(address), (e) => e.status === 1 && /^set_address: /.test(String(e.stderr)) &&
        reason.test(String(e.stderr)), `${address} is refused, saying why`);
      assert.deepEqual(readFileSync(manifest), before, `${address}: the manifest is left as it was`);
    }
    // A write that fails (here its new file cannot be made) leaves the manifest whole too.
    mkdirSync(join(copy, "office/manifest.xml.part"));
    assert.throws(() => run("https://y.example.org"), (e) => /could not write .*left as it was/.test(String(e.stderr)));
    assert.deepEqual(readFileSync(manifest), before);
    rmSync(join(copy, "office/manifest.xml.part"), { recursive: true });
    assert.deepEqual(readdirSync(join(copy, "office")).sort(), files, "no file left beside it");
  } finally {
    rmSync(copy, { recursive: true, force: true });
  }
});
