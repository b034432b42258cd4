// Serves a built folder over HTTPS on this machine, for trying the Office
// add-in before it has a real host: Excel loads add-ins over HTTPS only. The
// certificate is a self-signed one for localhost, made once with openssl and
// kept in web/.certificate/; tell your system to trust it (docs/office.md).
//
//   node web/serve.mjs [FOLDER [PORT]]     (default dist/office, 3000)
import { execFileSync } from "node:child_process";
import { createReadStream, existsSync, mkdirSync, statSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { createServer } from "node:https";
import { dirname, extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const folder = resolve(process.argv[2] ?? join(here, "..", "dist", "office"));
const port = Number(process.argv[3] ?? 3000);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".json": "application/json", ".xml": "application/xml", ".png": "image/png",
  ".wasm": "application/wasm", ".csv": "text/csv",
};

if (!existsSync(join(folder, "manifest.xml")) && !existsSync(join(folder, "index.html"))) {
  console.error(`serve: ${folder} holds no manifest.xml or index.html; build it first (bash scripts/run.sh, or scripts/build-web.sh)`);
  process.exit(1);
}

const certificates = join(here, ".certificate");
const key = join(certificates, "localhost.key");
const certificate = join(certificates, "localhost.crt");
if (!existsSync(key) || !existsSync(certificate)) {
  mkdirSync(certificates, { recursive: true });
  console.log(`serve: making a self-signed certificate for localhost in ${certificates}`);
  execFileSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "365", "-subj", "/CN=localhost",
                           "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1", "-keyout", key, "-out", certificate],
               { stdio: "ignore" });
}

const server = createServer({ key: await readFile(key), cert: await readFile(certificate) }, (request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, "https://localhost").pathname));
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
server.listen(port, "127.0.0.1", () => {
  console.log(`serve: ${folder} at https://localhost:${port}/ (Ctrl+C stops it)`);
});
