// The size of the WebAssembly inside the loader (SINGLE_FILE keeps it there
// as base64): raw and gzipped, and the files as shipped.
//
//   node module_size.mjs DIR   (the build's webassembly/ folder)
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const dir = process.argv[2];
if (!dir) {
  console.error("usage: node module_size.mjs DIR (the folder with korva-engine.js, e.g. build/wasm/webassembly)");
  process.exit(2);
}
const engine = fs.readFileSync(path.join(dir, "korva-engine.js"), "utf8");
const match = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(engine);
if (!match) {
  console.error(`module_size: ${dir}/korva-engine.js holds no base64 WebAssembly; was it linked with -sSINGLE_FILE=1?`);
  process.exit(1);
}
const wasm = Buffer.from(match[1], "base64");
const gzipped = (bytes) => zlib.gzipSync(bytes, { level: 9 }).length;
console.log(`module_size: the WebAssembly ${wasm.length} bytes, gzipped ${gzipped(wasm)}`);
for (const file of ["korva.mjs", "korva.js"]) {
  const bytes = fs.readFileSync(path.join(dir, file));
  console.log(`module_size: ${file} ${bytes.length} bytes, gzipped ${gzipped(bytes)}`);
}
