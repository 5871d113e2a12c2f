// The browser build in Debian's chromium, headless, as a phone opens it: 390x844 CSS pixels,
// touch, three device pixels to a CSS pixel. The page is served by `wavestrike serve`; each
// test has a fresh browser profile unless it says otherwise (a reload keeps it).
//
//   WAVESTRIKE_WEB      the built page's folder (build/web)
//   WAVESTRIKE_BINARY   the desktop build's wavestrike (serves the page, plays the headless run)
//   CHROMIUM            the browser (default /usr/bin/chromium)
//   WAVESTRIKE_SHOTS    where the screenshots go (default: a temporary folder)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const root = path.resolve(import.meta.dirname, "../..");
const webDir = process.env.WAVESTRIKE_WEB || path.join(root, "build/web");
const binary = process.env.WAVESTRIKE_BINARY || path.join(root, "build/default/wavestrike");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const shots = process.env.WAVESTRIKE_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), "wavestrike-shots-"));
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let server, base;
const profiles = [];

before(async () => {
  assert.ok(fs.existsSync(path.join(webDir, "wavestrike.wasm")), `no page in ${webDir}: run scripts/web`);
  server = spawn(binary, ["serve", webDir, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  base = await new Promise((resolve, reject) => {
    let out = "";
    server.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve(m[1]);
    });
    server.on("exit", (code) => reject(new Error(`wavestrike serve exited with ${code}: ${out}`)));
  });
});

after(() => {
  if (server) server.kill();
  for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true });
});

async function launch(profile) {
  if (!profile) {
    profile = fs.mkdtempSync(path.join(os.tmpdir(), "wavestrike-profile-"));
    profiles.push(profile);
  }
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--autoplay-policy=no-user-gesture-required", "--disable-background-timer-throttling",
           "--disable-renderer-backgrounding"],
  });
  return { browser, profile };
}

async function open(browser, query = "") {
  const page = await browser.newPage();
  await page.emulate({
    viewport: phone,
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36",
  });
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.errors = errors;
  await page.goto(base + "index.html" + query, { waitUntil: "load" });
  return page;
}

// Waits until an event of the trace matches; returns it.
async function waitForEvent(page, match, timeout = 60000) {
  const handle = await page.waitForFunction(
    (m) => (window.wavestrike.trace || []).find((e) => Object.entries(m).every(([k, v]) => e[k] === v)) || null,
    { timeout, polling: 100 }, match);
  return handle.jsonValue();
}

async function trace(page) {
  return page.evaluate(() => window.wavestrike.trace);
}

// Where the object at PATH is on the page, in CSS pixels; null when it is not on the screen.
async function rectOf(page, objectPath) {
  return page.evaluate((p) => {
    const text = Module.ccall("ws_ui_rect", "string", ["string"], [p]);
    if (!text) return null;
    const [x, y, w, h] = text.split(" ").map(Number);
    const c = Module.canvas, s = c.clientWidth / c.width;
    return { x: x * s, y: y * s, width: w * s, height: h * s, cx: (x + w / 2) * s, cy: (y + h / 2) * s };
  }, objectPath);
}

async function waitForRect(page, objectPath, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const r = await rectOf(page, objectPath);
    if (r) return r;
    if (Date.now() > end) throw new Error(`${objectPath} never came on the screen`);
    await new Promise((res) => setTimeout(res, 100));
  }
}

async function console_(page, line) {
  return page.evaluate((l) => Module.ccall("ws_console", "string", ["string"], [l]), line);
}

// A PNG's pixels (8-bit RGB or RGBA, not interlaced: what chromium writes).
function readPng(file) {
  const buf = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at), type = buf.toString("ascii", at + 4, at + 8), data = buf.subarray(at + 8, at + 8 + len);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") idat.push(data);
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat)), stride = width * channels, px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const prev = y ? px.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride), out = px.subarray(y * stride, (y + 1) * stride);
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? out[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      out[i] = (line[i] + pred) & 255;
    }
  }
  return { width, height, at: (x, y) => [0, 1, 2].map((k) => px[(y * width + x) * channels + k]) };
}

// How many distinct colours (in steps of 16) a rectangle of the screenshot holds: an interface
// picture or text has several, an empty patch of sky or ground one or two.
function coloursIn(png, r, scale) {
  const seen = new Set();
  for (let y = Math.floor(r.y * scale); y < Math.min(png.height, (r.y + r.height) * scale); y += 2)
    for (let x = Math.floor(r.x * scale); x < Math.min(png.width, (r.x + r.width) * scale); x += 2)
      seen.add(png.at(x, y).map((v) => v >> 4).join(","));
  return seen.size;
}

async function screenshot(page, name) {
  const file = path.join(shots, name);
  await page.screenshot({ path: file });
  return readPng(file);
}

const kConsent = "Canvas/ConsentDialog";

test("the page loads, the consent dialog answers a tap, and the main menu shows", async () => {
  const { browser } = await launch();
  try {
    const page = await open(browser);
    const yes = await waitForRect(page, kConsent + "/Yes", 60000);
    assert.ok(yes.width > 20 && yes.cx > 0 && yes.cx < phone.width && yes.cy < phone.height, JSON.stringify(yes));
    await page.touchscreen.tap(yes.cx, yes.cy);
    const menu = await waitForEvent(page, { event: "scene_loaded", name: "main_menu" }, 60000);
    assert.ok(menu.frame > 0);
    const t = await trace(page);
    // The tap, not a default, answered it: consent given, as the desktop's trace says it.
    const consent = t.find((e) => e.event === "setting_changed" && /consent/i.test(JSON.stringify(e)));
    assert.ok(consent, "no consent setting in the trace: " + JSON.stringify(t.map((e) => e.event)));
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});
