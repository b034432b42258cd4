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
import { constants, existsSync, mkdirSync, readFileSync, realpathSync } from "node:fs";
import { open, realpath, stat } from "node:fs/promises";
import { createServer } from "node:https";
import { homedir } from "node:os";
import { dirname, extname, join, normalize, resolve, sep } from "node:path";
import { pipeline } from "node:stream/promises";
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

// The answer to one request. The file is opened first and served from the
// open handle, so a file removed, replaced or made unreadable in between
// answers an error status for this request alone; a symbolic link that leads
// out of the folder is refused, as is anything but a regular file (a FIFO
// would wait for a writer).
const realFolder = realpathSync(folder);
const inFolder = (path) => path === realFolder || path.startsWith(realFolder.endsWith(sep) ? realFolder : realFolder + sep);
const statusOfError = (e) => (e.code === "ENOENT" || e.code === "ENOTDIR" || e.code === "EISDIR" || e.code === "ELOOP" ? 404
  : e.code === "EACCES" || e.code === "EPERM" ? 403 : 500);
const statusText = { 403: "not served", 404: "not found", 500: "could not be read" };

// The open handle and its size, or {status} saying why not.
async function openServed(path, asked) {
  let real;
  try {
    real = await realpath(path);
  } catch (e) {
    return { status: statusOfError(e) };
  }
  if (!inFolder(real)) {
    return { status: 403 };
  }
  // A folder asked for is its index.html (Windows opens no folder as a file).
  if (asked && (await stat(real).catch(() => null))?.isDirectory()) {
    return openServed(join(real, "index.html"), false);
  }
  let handle;
  try {
    handle = await open(real, constants.O_RDONLY | (constants.O_NONBLOCK ?? 0));
    const info = await handle.stat();
    if (!info.isFile()) {
      await handle.close();
      return { status: info.isDirectory() ? 404 : 403 };
    }
    return { handle, size: info.size, type: types[extname(real)] ?? "application/octet-stream" };
  } catch (e) {
    await handle?.close().catch(() => {});
    return { status: statusOfError(e) };
  }
}

function refuse(response, status, path) {
  if (!response.headersSent) {
    response.writeHead(status, { "content-type": "text/plain; charset=utf-8" }).end(`${path}: ${statusText[status]}\n`);
  } else {
    response.destroy();
  }
}

async function answer(request, response) {
  let path;
  try {
    path = normalize(decodeURIComponent(new URL(request.url, "https://localhost").pathname));
  } catch {
    response.writeHead(400, { "content-type": "text/plain" }).end("bad address\n");
    return;
  }
  const file = join(folder, path);
  if (path.includes("\0") || (!file.startsWith(folder + sep) && file !== folder)) {
    response.writeHead(403).end();
    return;
  }
  const served = await openServed(file, true);
  if (served.status === 404 && path === `${sep}favicon.ico`) {
    // Browsers ask for it unbidden; the pages name their own icon.
    response.writeHead(204).end();
    return;
  }
  if (served.status) {
    refuse(response, served.status, path);
    return;
  }
  const { handle, size, type } = served;
  response.writeHead(200, { "content-type": type, "content-length": size, "access-control-allow-origin": "*" });
  if (request.method === "HEAD" || size === 0) {
    await handle.close();
    response.end();
    return;
  }
  // A file cut short while it is read ends the connection, so the client
  // sees a short answer for what it is instead of waiting for the rest.
  let sent = 0;
  const stream = handle.createReadStream({ start: 0, end: size - 1 });
  stream.on("data", (chunk) => { sent += chunk.length; });
  try {
    await pipeline(stream, response);
  } catch {
    response.destroy();
    return;
  }
  if (sent !== size) {
    response.destroy();
  }
}

const server = createServer(currentCertificate(), (request, response) => {
  answer(request, response).catch((e) => {
    console.error(`serve: ${request.url}: ${e.message}`);
    refuse(response, 500, request.url);
  });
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
