// Takes the README's picture of the calculator page: a state typed in, the
// charts drawn, in headless Chromium.
//
//   node web/screenshot.mjs dist/calculator docs/images/calculator.png
import { resolve, join } from "node:path";
import { pathToFileURL } from "node:url";
import { launch } from "./tests/browser.mjs";

const [folder, out] = process.argv.slice(2);
if (!folder || !out) {
  console.error("usage: node web/screenshot.mjs BUILT_CALCULATOR_FOLDER OUTPUT.png");
  process.exit(2);
}
const browser = await launch();
try {
  const page = await browser.newPage({ viewport: { width: 1000, height: 1000 } });
  await page.goto(pathToFileURL(join(resolve(folder), "index.html")).href);
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Phase"));
  await page.selectOption("#pair", "PH");
  await page.fill("#a", "10");
  await page.fill("#b", "420");
  await page.press("#b", "Enter");
  await page.waitForFunction(() => document.getElementById("status").textContent.includes("vapour"));
  // The form, the state's properties and both charts; the table below them is left out.
  const bottom = await page.evaluate(() => document.querySelector(".charts").getBoundingClientRect().bottom + window.scrollY);
  await page.screenshot({ path: out, fullPage: true, clip: { x: 0, y: 0, width: 1000, height: Math.ceil(bottom) + 16 } });
  console.log(`screenshot: ${out}`);
} finally {
  await browser.close();
}
