// Figures of the browser build, measured in Debian's chromium headless (SwiftShader's software
// WebGL 2) as a phone opens the page (390x844, touch, 3x): node tests/web/figures.mjs
//   - what a phone downloads for the first screen: the page, the script, the module and the
//     content, each compressed as a server would send it (gzip -9);
//   - the time from the page's start to the main menu's first frame (five fresh browsers);
//   - the page's frame time (one animation frame's steps and drawing, as the page's loop runs
//     it) while the largest wave of the content (14 soldiers, level 30) is on the field with the
//     full HUD, the bot playing.
// Environment as for page.test.mjs (WAVESTRIKE_WEB, WAVESTRIKE_BINARY, CHROMIUM).
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const root = path.resolve(import.meta.dirname, "../..");
const webDir = process.env.WAVESTRIKE_WEB || path.join(root, "build/web");
const binary = process.env.WAVESTRIKE_BINARY || path.join(root, "build/default/wavestrike");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const sideways = { ...phone, width: phone.height, height: phone.width, isLandscape: true };  // as a level is played

const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
const mb = (n) => (n / 1e6).toFixed(2) + " MB";

// Download size.
let raw = 0, gz = 0;
const sizes = [];
for (const f of ["index.html", "wavestrike.js", "wavestrike.wasm", "wavestrike.data"]) {
  const bytes = fs.readFileSync(path.join(webDir, f));
  const packed = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gz += packed;
  sizes.push(`${f} ${mb(bytes.length)} (${mb(packed)} gzipped)`);
}
console.log(`first screen download: ${mb(gz)} gzipped, ${mb(raw)} as built: ${sizes.join(", ")}`);

const server = spawn(binary, ["serve", webDir, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
const base = await new Promise((resolve) => {
  let out = "";
  server.stdout.on("data", (d) => {
    out += d;
    const m = out.match(/at (http:\/\/127\.0\.0\.1:\d+\/)/);
    if (m) resolve(m[1]);
  });
});

async function withPage(query, body, viewport = phone) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "wavestrike-figures-"));
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
  });
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport, userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
    await page.goto(base + "index.html" + query, { waitUntil: "load" });
    return await body(page);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Page start to the main menu (the consent answered by the query).
const menu = [];
for (let i = 0; i < 5; i++) {
  menu.push(await withPage("?consent=yes", async (page) => {
    await page.waitForFunction(() => window.wavestrike.menuShownAt !== null, { timeout: 120000, polling: 50 });
    return page.evaluate(() => window.wavestrike.menuShownAt);
  }));
}
console.log(`page start to main menu: median ${percentile(menu, 0.5).toFixed(0)} ms (of ${menu.map((m) => m.toFixed(0)).join(", ")} ms)`);

// Frame time with the largest wave and the full HUD.
const frames = await withPage("?autoplay=30&seed=1&consent=yes", async (page) => {
  await page.waitForFunction(() => window.wavestrike.playing, { timeout: 120000 });
  await page.evaluate(() => {
    window.frameMs = [];
    let t0 = 0;
    Module.preMainLoop = () => { t0 = performance.now(); };
    Module.postMainLoop = () => { window.frameMs.push(performance.now() - t0); };
  });
  await page.waitForFunction(() => window.wavestrike.trace.some((e) => e.event === "wave_spawned" && e.enemies === 14),
                             { timeout: 240000, polling: 100 });
  const from = await page.evaluate(() => window.frameMs.length);
  await page.waitForFunction(() => window.wavestrike.trace.some((e) => e.event === "level_result"), { timeout: 240000, polling: 100 });
  return page.evaluate((f) => window.frameMs.slice(f), from);
}, sideways);
console.log(`page frame with the largest wave (14 soldiers) and full HUD, 2532x1170 pixels: median ${percentile(frames, 0.5).toFixed(1)} ms, ` +
            `99th percentile ${percentile(frames, 0.99).toFixed(1)} ms over ${frames.length} frames`);
server.kill();
