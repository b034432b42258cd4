// The Office add-in's manifest: well-formed XML, every resource it names
// defined, every address in it under the build's base address and pointing
// at a file of the built folder; and the local HTTPS route serves that folder.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { request } from "node:https";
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

test("web/serve.mjs serves the folder over HTTPS", async () => {
  const port = 3400 + Math.floor(Math.random() * 500);
  const server = spawn(process.execPath, [new URL("../serve.mjs", import.meta.url).pathname, join(dist(), "office"), String(port)],
                       { stdio: ["ignore", "pipe", "inherit"] });
  try {
    await new Promise((resolve, reject) => {
      server.stdout.on("data", (d) => String(d).includes("Ctrl+C") && resolve());
      server.on("exit", (code) => reject(new Error(`serve.mjs stopped with ${code}`)));
    });
    const body = await new Promise((resolve, reject) => {
      request({ host: "127.0.0.1", port, path: "/manifest.xml", rejectUnauthorized: false }, (response) => {
        let text = "";
        response.on("data", (d) => (text += d));
        response.on("end", () => resolve({ status: response.statusCode, text }));
      }).on("error", reject).end();
    });
    assert.equal(body.status, 200);
    assert.equal(body.text, readFileSync(join(dist(), "office/manifest.xml"), "utf8"));
  } finally {
    server.kill();
  }
});
