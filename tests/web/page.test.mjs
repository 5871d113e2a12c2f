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
fs.mkdirSync(shots, { recursive: true });
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The same phone turned on its side, as a level wants it held.
const sideways = { ...phone, width: phone.height, height: phone.width, isLandscape: true };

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

async function open(browser, query = "", viewport = phone) {
  const page = await browser.newPage();
  await page.emulate({
    viewport,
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
    if (!window.wavestrike.playing) return null;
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
  await page.waitForFunction(() => window.wavestrike.playing, { timeout: 60000 });
  return page.evaluate((l) => Module.ccall("ws_console", "string", ["string"], [l]), line);
}

// A new browser on the same profile, the page opened up to its main menu: CHECK reads what the
// saves brought back.
async function afterRestart(profile, check) {
  const again = await launch(profile);
  try {
    const page = await open(again.browser);
    await waitForEvent(page, { event: "scene_loaded", name: "main_menu" }, 60000);
    await check(page);
  } finally {
    await again.browser.close();
  }
}

// A first start shows the languages over the main menu: English is tapped (then Back, while
// the panel stays).
async function toMainMenu(page) {
  await waitForEvent(page, { event: "scene_loaded", name: "main_menu" }, 60000);
  const english = await waitForRect(page, "Canvas/Languages/Language1");
  await page.touchscreen.tap(english.cx, english.cy);
  const end = Date.now() + 20000;
  while (!(await rectOf(page, "Canvas/MainMenu/Play"))) {
    const back = await rectOf(page, "Canvas/Languages/Back");
    if (back) await page.touchscreen.tap(back.cx, back.cy);
    if (Date.now() > end) throw new Error("the main menu did not come back after the language was chosen");
    await new Promise((res) => setTimeout(res, 300));
  }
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
    await toMainMenu(page);
    const t = await trace(page);
    assert.ok(t.some((e) => e.event === "panel_shown" && e.name === "MainMenu"));
    // The tap on Yes answered it: the consent is saved as given.
    const consent = t.filter((e) => e.event === "setting_written" && e.key === "PlayerConsent");
    assert.deepEqual(consent.map((e) => e.value), [1]);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

// The events a run of the game makes, without those of the machine it ran on: downloads (the
// page's come from its own address, when the browser hands them over), the saves' file, the
// sound card, and the desktop process's end.
const kMachine = new Set(["http_request", "http_done", "store_opened", "local_site", "audio_output_opened",
                          "remote_config", "run_ended", "more_games_page", "house_picture", "catalogue", "log"]);
const kLevel = new Set(["level_started", "wave_spawned", "enemy_died", "head_shot", "level_result", "coins_paid",
                        "level_unlocked", "weapon_upgrades_applied", "time_scale"]);
function gameEvents(events) {
  return events.filter((e) => !kMachine.has(e.event)).map((e) => {
    const { ms, url, path: p, ...rest } = e;
    return rest;
  });
}

test("the bot wins level 3 as on the desktop, the coins are paid, and they and the level are still there after a reload", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "wavestrike-desktop-"));
  profiles.push(dir);
  const desktop = execFileSync(binary, ["play", "--headless", "--autoplay", "--level", "3", "--seed", "1", "--consent", "yes",
                                        "--events", "-", "--data-dir", dir], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] })
    .split("\n").filter((l) => l.startsWith("{")).map((l) => JSON.parse(l));
  const { browser, profile } = await launch();
  let coins, unlocked;
  try {
    const page = await open(browser, "?autoplay=3&seed=1&consent=yes", sideways);
    await page.waitForFunction(() => window.wavestrike.exitCode !== null, { timeout: 180000, polling: 250 });
    assert.equal(await page.evaluate(() => window.wavestrike.exitCode), 0);
    const web = await trace(page);
    const won = web.find((e) => e.event === "level_result");
    assert.deepEqual({ level: won.level, won: won.won }, { level: 3, won: true });
    const paid = web.filter((e) => e.event === "coins_paid");
    assert.ok(paid.length > 0 && paid.every((e) => e.amount > 0), JSON.stringify(paid));
    // The same world, frame for frame: the level's events at the same frames with the same
    // fields. The page's downloads come back when the browser hands them over, not at the frame
    // after their request as in the desktop's headless run, so what follows from them (the
    // menu's pictures, the ad slots) may come some frames apart: the same events, in any order.
    const level = (events) => gameEvents(events).filter((e) => kLevel.has(e.event));
    assert.deepEqual(level(web), level(desktop));
    assert.ok(level(web).length > 5);
    const unordered = (events) => gameEvents(events).map(({ frame, ...e }) => JSON.stringify(e)).sort();
    assert.deepEqual(unordered(web), unordered(desktop));
    coins = paid.at(-1).total;
    unlocked = web.filter((e) => e.event === "level_unlocked").at(-1);
    assert.ok(unlocked, "no level was unlocked");
    // Every write the store made reached the browser's storage before the page goes away.
    await page.waitForFunction(() => window.wavestrike.savesPersisted === window.wavestrike.savesWritten, { timeout: 10000 });
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
  // A new browser on the same profile: the saves come back from IndexedDB.
  await afterRestart(profile, async (page) => {
    const opened = (await trace(page)).find((e) => e.event === "store_opened");
    assert.equal(opened.state, "loaded");
    assert.match(await console_(page, "pref total_coins"), new RegExp(`\\b${coins}\\b`));
    assert.match(await console_(page, "pref levels_unlocked"), new RegExp(`\\b${unlocked.n}\\b`));
  });
});

// A write counts as saved once the page has kept it in its local storage; IndexedDB gets it a
// moment later. Here IndexedDB never does (its copies are held back), and the browser goes away
// right after the tap: the next start puts the kept copy back.
test("a write the game was told is saved is there after the page goes away before IndexedDB has it", async () => {
  const { browser, profile } = await launch();
  try {
    const page = await open(browser);
    const yes = await waitForRect(page, kConsent + "/Yes", 60000);
    await page.evaluate(() => {
      const sync = FS.syncfs;
      FS.syncfs = (populate, done) => { if (populate) sync(populate, done); };  // copies to IndexedDB never end
    });
    await page.touchscreen.tap(yes.cx, yes.cy);
    await waitForEvent(page, { event: "setting_written", key: "PlayerConsent" }, 20000);
    const counts = await page.evaluate(() => ({ ...window.wavestrike }));
    assert.equal(counts.savesKept, counts.savesWritten);
    assert.ok(counts.savesPersisted < counts.savesWritten, JSON.stringify(counts));
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
  await afterRestart(profile, async (page) => {
    assert.equal(await console_(page, "pref PlayerConsent"), "int 1");
    assert.ok((await page.evaluate(() => window.wavestrike.lines)).some((l) => /copy the page kept was put back/.test(l)));
    // Once IndexedDB has the folder again the kept copy goes.
    await page.waitForFunction(() => localStorage.getItem("wavestrike.saves.pending") === null, { timeout: 20000 });
  });
});

// A level is played with the phone on its side: held upright, the page asks for it to be turned
// and the level waits, not a frame passing, until it is.
test("a level asks for an upright phone to be turned and waits until it is", async () => {
  const { browser } = await launch();
  try {
    const page = await open(browser, "?autoplay=3&seed=1&consent=yes");
    await waitForEvent(page, { event: "level_started" }, 90000);
    await page.waitForFunction(() => window.wavestrike.askingToTurn === true, { timeout: 10000 });
    assert.equal(await page.$eval("#turn-words", (e) => e.textContent), "Turn your phone sideways to play");
    const frame = async () => Number((await console_(page, "step 0")).split(" ")[1]);
    const held = await frame();
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal(await frame(), held, "the level went on while the phone was upright");
    await screenshot(page, "turn.png");
    await page.setViewport(sideways);
    await page.waitForFunction(() => window.wavestrike.askingToTurn === false, { timeout: 10000 });
    const turned = await frame();
    await new Promise((r) => setTimeout(r, 1000));
    assert.ok((await frame()) > turned + 10, "the level did not go on once the phone was turned");
    assert.equal(await page.$eval("#turn", (e) => e.hidden), true);
  } finally {
    await browser.close();
  }
});

// The zoom arc beside the zoom button follows a finger drawn down it, as on the desktop.
test("the zoom slider follows a touch drag", async () => {
  const { browser } = await launch();
  try {
    const page = await open(browser, "?autoplay=3&seed=1&consent=yes&lose", sideways);
    await waitForEvent(page, { event: "level_started" }, 90000);
    const zoom = "InGameGUI/GamePlayCanvas/ZoomButton";
    // The first level's tutorial hides it: shown again once the tutorial is up.
    await waitForRect(page, "InGameGUI/TutorialMian/TutFirstLevel/JoyStickPanel/Text");
    await console_(page, `activate ${zoom}`);
    const arc = await waitForRect(page, zoom + "/ZoomSlider");
    const value = async () => Number((await console_(page, `get ${zoom}/ZoomSlider radial_slider_zoom._value`)));
    assert.equal(await value(), 0);
    // From the grab point towards the screen's foot: a third of the way down gives a third.
    const foot = sideways.height - arc.cy;
    await page.touchscreen.touchStart(arc.cx, arc.cy);
    for (let i = 1; i <= 6; i++) {
      await page.touchscreen.touchMove(arc.cx, arc.cy + (i * foot) / 18);
      await new Promise((r) => setTimeout(r, 50));
    }
    await new Promise((r) => setTimeout(r, 300));
    const drawn = await value();
    await page.touchscreen.touchEnd();
    assert.ok(Math.abs(drawn - 100 / 3) < 3, `the zoom is ${drawn} after a drag a third of the way down`);
    const gun = Number(await console_(page, 'get "Player/FirstPersonRig/Main Camera/Weapons" WeaponZoom.zoom'));
    assert.ok(Math.abs(gun - drawn) < 0.01, `the gun zooms to ${gun}`);
  } finally {
    await browser.close();
  }
});

test("a tap on a menu button reaches the same binding as the console's press", async () => {
  const { browser } = await launch();
  try {
    const page = await open(browser, "?consent=yes");
    await toMainMenu(page);
    const settings = await waitForRect(page, "Canvas/MainMenu/Settings");
    const after = async (act) => {
      await page.waitForFunction(() => window.wavestrike.trace.length > 0);
      const from = (await trace(page)).length;
      await act();
      await page.waitForFunction((n) => window.wavestrike.trace.length > n, { timeout: 10000 }, from);
      await new Promise((r) => setTimeout(r, 500));  // the rest of that frame's events
      // What the button's binding does (the settings panel, the click), not what else goes on.
      return (await trace(page)).slice(from).filter((e) => ["panel_shown", "message_sent"].includes(e.event))
        .map(({ frame, ...e }) => e);
    };
    const tapped = await after(() => page.touchscreen.tap(settings.cx, settings.cy));
    assert.equal(await console_(page, "active Canvas/Settings"), "true");
    assert.ok(tapped.length > 0);
    await console_(page, "press Canvas/Settings/Back");
    await new Promise((r) => setTimeout(r, 500));
    const pressed = await after(() => console_(page, "press Canvas/MainMenu/Settings"));
    assert.deepEqual(tapped, pressed);
  } finally {
    await browser.close();
  }
});

test("the screenshots of the menu and of a level show the interface where it is laid out", async () => {
  const { browser } = await launch();
  try {
    // The menu: its buttons' rectangles hold their pictures and labels.
    const page = await open(browser, "?consent=yes");
    await toMainMenu(page);
    const play = await waitForRect(page, "Canvas/MainMenu/Play");
    await new Promise((r) => setTimeout(r, 1000));
    const menuShot = await screenshot(page, "menu.png");
    const scale = menuShot.width / phone.width;
    assert.equal(menuShot.width, phone.width * phone.deviceScaleFactor);
    assert.ok(coloursIn(menuShot, play, scale) >= 4, "the Play button's rectangle is plain");
    await page.close();

    // A level, the bot standing still: the tutorial's hint is laid out over the scene.
    const level = await open(browser, "?autoplay=1&seed=1&consent=yes&lose", sideways);
    await waitForEvent(level, { event: "level_started" }, 90000);
    const hint = await waitForRect(level, "InGameGUI/TutorialMian/TutFirstLevel/JoyStickPanel/Text");
    const stick = await waitForRect(level, "InGameGUI/GamePlayCanvas/JoyStick");
    await new Promise((r) => setTimeout(r, 1000));
    const levelShot = await screenshot(level, "level.png");
    assert.ok(coloursIn(levelShot, hint, scale) >= 3, "the tutorial hint's rectangle is plain");
    assert.ok(coloursIn(levelShot, stick, scale) >= 3, "the stick's rectangle is plain");
  } finally {
    await browser.close();
  }
});

// The page's downloads go through the browser's fetch with the desktop client's outcomes: a
// missing file is an HTTP error with its status, a port nobody listens on a network error, an
// answer longer than the request's limit a network error.
test("a download through the browser's fetch fails as the desktop's client fails", async () => {
  const { browser } = await launch();
  try {
    const cases = [
      { url: base + "site/no-such-config.json", status: 404, error: "HTTP status 404" },
      { url: "http://127.0.0.1:9/config.json", status: 0, error: /no answer/ },
      // Longer than the config's 64 KiB: refused as the desktop refuses it, nothing kept.
      { url: base + "wavestrike.wasm", status: 200, error: "the answer is longer than the limit of 65536 bytes" },
    ];
    for (const c of cases) {
      const page = await open(browser, "?consent=yes&config-url=" + encodeURIComponent(c.url));
      const done = await waitForEvent(page, { event: "http_done", url: c.url }, 60000);
      assert.equal(done.status, c.status, JSON.stringify(done));
      if (c.error instanceof RegExp) assert.match(done.error, c.error);
      else assert.equal(done.error, c.error);
      if (c.status !== 404) assert.equal(done.bytes, 0);
      await page.close();
    }
  } finally {
    await browser.close();
  }
});
