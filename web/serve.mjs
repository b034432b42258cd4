// Serves a built folder over HTTPS on this machine, for trying the Office
// add-in before it has a real host: Excel loads add-ins over HTTPS only. The
// build puts a copy in dist/office-tools/, so only Node and openssl are needed.
//
//   node serve.mjs [FOLDER] [PORT]     (default: the add-in's folder, port 3000)
//
// The certificate is a self-signed one for localhost, kept in
// ~/.korva-583/certificate (or $KORVA_CERTIFICATE_DIR) and made again with
// openssl when it is missing, unreadable or within 30 days of its end, also
// while the server runs; a new one must be trusted again (docs/office.md).
import { execFileSync } from "node:child_process";
import { X509Certificate } from "node:crypto";
import { createReadStream, existsSync, mkdirSync, readFileSync, statSync } from "node:fs";
import { createServer } from "node:https";
import { homedir } from "node:os";
import { dirname, extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const renewWithinDays = 30;
const validDays = 365;
const day = 24 * 60 * 60 * 1000;

// Beside the add-in in dist/office-tools/, or in web/ of the source tree.
function defaultFolder() {
  const besideUs = join(here, "..", "office");
  return existsSync(join(besideUs, "manifest.xml")) ? besideUs : join(here, "..", "dist", "office");
}

// A number alone is the port.
const given = process.argv.slice(2);
const portText = /^\d+$/.test(given.at(-1) ?? "") ? given.pop() : "3000";
const folder = resolve(given[0] ?? defaultFolder());
const port = Number(portText);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".json": "application/json", ".xml": "application/xml", ".png": "image/png",
  ".wasm": "application/wasm", ".csv": "text/csv",
};

if (!existsSync(join(folder, "manifest.xml")) && !existsSync(join(folder, "index.html"))) {
  console.error(`serve: ${folder} holds no manifest.xml or index.html; name the built add-in's folder (dist/office), ` +
    "or build it first (bash scripts/run.sh, or scripts/build-web.sh)");
  process.exit(1);
}
if (!Number.isInteger(port) || port < 1 || port > 65535) {
  console.error(`serve: the port must be a whole number 1-65535, not ${portText}`);
  process.exit(1);
}

const certificates = resolve(process.env.KORVA_CERTIFICATE_DIR ?? join(homedir(), ".korva-583", "certificate"));
const keyFile = join(certificates, "localhost.key");
const certificateFile = join(certificates, "localhost.crt");

// The certificate's end, or null when there is no usable pair.
function certificateEnd() {
  try {
    const certificate = new X509Certificate(readFileSync(certificateFile));
    readFileSync(keyFile);
    return new Date(certificate.validTo);
  } catch {
    return null;
  }
}

// The key and certificate, made again first when they would not last.
function currentCertificate() {
  const end = certificateEnd();
  if (end === null || end.getTime() - Date.now() < renewWithinDays * day) {
    mkdirSync(certificates, { recursive: true, mode: 0o700 });
    console.log(end === null
      ? `serve: making a self-signed certificate for localhost in ${certificates}`
      : `serve: the certificate in ${certificates} ends ${end.toISOString().slice(0, 10)}; making a new one`);
    try {
      execFileSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", String(validDays),
                               "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
                               "-keyout", keyFile, "-out", certificateFile], { stdio: ["ignore", "ignore", "pipe"] });
    } catch (e) {
      console.error(`serve: openssl could not make the certificate (${String(e.stderr ?? e.message).trim()}); ` +
        `install openssl (on Windows it comes with Git for Windows), or put localhost.key and localhost.crt in ${certificates}`);
      process.exit(1);
    }
    console.log(`serve: trust ${certificateFile} once (docs/office.md says how); it lasts ${validDays} days and is ` +
      `made again ${renewWithinDays} days before its end, to be trusted again then`);
  }
  return { key: readFileSync(keyFile), cert: readFileSync(certificateFile) };
}

const server = createServer(currentCertificate(), (request, response) => {
  let path;
  try {
    path = normalize(decodeURIComponent(new URL(request.url, "https://localhost").pathname));
  } catch {
    response.writeHead(400, { "content-type": "text/plain" }).end("bad address\n");
    return;
  }
  let file = join(folder, path);
  if (!file.startsWith(folder + sep) && file !== folder) {
    response.writeHead(403).end();
    return;
  }
  if (existsSync(file) && statSync(file).isDirectory()) {
    file = join(file, "index.html");
  }
  if (!existsSync(file)) {
    response.writeHead(404, { "content-type": "text/plain" }).end(`no ${path} in ${folder}\n`);
    return;
  }
  response.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream",
                            "access-control-allow-origin": "*" });
  createReadStream(file).pipe(response);
});
server.on("error", (e) => {
  console.error(`serve: ${e.code === "EADDRINUSE" ? `port ${port} is taken; stop what uses it or give another port` : e.message}`);
  process.exit(1);
});
// A server left running renews its certificate too, without a restart.
setInterval(() => server.setSecureContext(currentCertificate()), 12 * 60 * 60 * 1000).unref();
server.listen(port, "127.0.0.1", () => {
  const end = certificateEnd().toISOString().slice(0, 10);
  console.log(`serve: ${folder} at https://localhost:${port}/ (certificate until ${end}; Ctrl+C stops it)`);
});
