// The web game in headless Chromium, at a phone's portrait and landscape shapes with touch:
// drawn like the desktop program, played with taps, saved across reloads and a page closed in
// the middle of a save, heard after the first touch, laid out for the phone; and a seeded run
// whose trace is the desktop program's, byte for byte.
//
//   node run.mjs            (scripts/test-web.sh sets the environment below and serves the page)
//
// QB_WEB_URL     the served page's folder, e.g. http://127.0.0.1:8123/
// QB_DESKTOP     the desktop program (release build), for its screenshots and traces
// QB_OUT         a folder for the screenshots and traces the tests leave behind
// QB_CHROMIUM    the browser (default: chromium on PATH; see browser.mjs)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { PNG } from "pngjs";
import puppeteer from "puppeteer-core";

import { launchOptions } from "./browser.mjs";

const base = process.env.QB_WEB_URL;
const desktop = process.env.QB_DESKTOP;
const out = process.env.QB_OUT || fs.mkdtempSync(path.join(os.tmpdir(), "qb-web-"));
const only = process.argv[2] || "";
fs.mkdirSync(out, { recursive: true });

const SHAPES = [
  { name: "portrait", width: 390, height: 844 },
  { name: "landscape", width: 844, height: 390 },
];
const DPR = 3;
const STEP = "0.0166666675";  // 1/60 as the desktop's headless default reads it

async function launch() {
  return puppeteer.launch(launchOptions());
}

async function openPage(browser, shape, query, context) {
  const page = await (context || browser).newPage();
  await page.setViewport({ width: shape.width, height: shape.height, deviceScaleFactor: DPR, isMobile: true,
                           hasTouch: true });
  page.on("pageerror", (e) => console.log(`  page error: ${e.message}`));
  await page.goto(`${base}index.html?sw=0&${query}`, { waitUntil: "load" });
  return page;
}

async function traceLines(page) {
  return page.evaluate(() => (window.Module ? Module.qbTraceLines.slice() : []));
}

async function waitFor(page, what, fn, arg, timeout = 60000) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 50 }, arg);
  } catch (e) {
    const lines = await traceLines(page);
    throw new Error(`${what}: not within ${timeout} ms (last trace lines: ${lines.slice(-3).join(" | ")})`);
  }
}

async function waitTrace(page, pattern, timeout) {
  await waitFor(page, `a trace line matching ${pattern}`,
                (p) => window.Module && Module.qbTraceLines.some((l) => l.includes(p)), pattern, timeout);
}

async function waitEnd(page, timeout = 300000) {
  await waitFor(page, "the end of the run", () => window.Module && Module.qbExitCode !== null, null, timeout);
  return page.evaluate(() => Module.qbExitCode);
}

// Where an interface object is, in the page's CSS pixels; null when it is not shown.
async function rectOf(page, objectPath) {
  return page.evaluate((p) => {
    const r = JSON.parse(Module.ccall("qb_screen_rect", "string", ["string"], [p]));
    if (!r) return null;
    const canvas = Module.canvas;
    const scale = canvas.width / canvas.clientWidth;
    return { x: r.x / scale, y: r.y / scale, w: r.w / scale, h: r.h / scale };
  }, objectPath);
}

async function tap(page, objectPath) {
  await waitFor(page, `${objectPath} on the screen`,
                (p) => window.Module && Module.ccall && Module.ccall("qb_screen_rect", "string", ["string"], [p]) !== "null",
                objectPath, 30000);
  const r = await rectOf(page, objectPath);
  await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
  return r;
}

function readPng(bytes) {
  return PNG.sync.read(Buffer.from(bytes));
}

// How far two pictures of one size are apart: the mean difference of a channel (0..255), and
// the share of pixels that differ by more than a fifth.
function compare(a, b) {
  if (a.width !== b.width || a.height !== b.height) throw new Error(`sizes ${a.width}x${a.height} and ${b.width}x${b.height}`);
  let sum = 0, far = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let d = 0;
    for (let c = 0; c < 3; ++c) d = Math.max(d, Math.abs(a.data[i + c] - b.data[i + c]));
    sum += (Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2])) / 3;
    if (d > 51) ++far;
  }
  const pixels = a.width * a.height;
  return { mean: sum / pixels, far: far / pixels };
}

function colours(png) {
  const seen = new Set();
  for (let i = 0; i < png.data.length; i += 4 * 7) seen.add((png.data[i] << 16) | (png.data[i + 1] << 8) | png.data[i + 2]);
  return seen.size;
}

function desktopScreenshot(shape, frame, file) {
  const w = shape.width * DPR, h = shape.height * DPR;
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "qb-desk-"));
  execFileSync("xvfb-run", ["-a", "-s", "-screen 0 2600x2600x24", desktop, "--window", `${w}x${h}`, "--seed", "1",
                            "--fixed-dt", STEP, "--data-dir", data, "--screenshot", file, "--at-frame", String(frame)],
               { stdio: "ignore", env: { ...process.env, SDL_AUDIODRIVER: "dummy" } });
  fs.rmSync(data, { recursive: true, force: true });
  return readPng(fs.readFileSync(file));
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

for (const shape of SHAPES) {
  test(`${shape.name}: the start scene is drawn as on the desktop`, async (browser) => {
    const frame = 90;
    const page = await openPage(browser, shape, `fresh=1&seed=1&fixed-dt=${STEP}&screenshot=${frame}&trace=collect`);
    const code = await waitEnd(page, 60000);
    if (code !== 0) throw new Error(`the run ended with ${code}`);
    const web = readPng(await page.evaluate(() => Array.from(Module.FS.readFile("/shot.png"))));
    fs.writeFileSync(path.join(out, `start-${shape.name}-web.png`), PNG.sync.write(web));
    await page.screenshot({ path: path.join(out, `start-${shape.name}-page.png`) });
    if (web.width !== shape.width * DPR || web.height !== shape.height * DPR)
      throw new Error(`the canvas is ${web.width}x${web.height}, not the phone's ${shape.width * DPR}x${shape.height * DPR} pixels`);
    const count = colours(web);
    if (count < 50) throw new Error(`the picture is nearly blank (${count} colours)`);
    const ours = desktopScreenshot(shape, frame, path.join(out, `start-${shape.name}-desktop.png`));
    const d = compare(web, ours);
    console.log(`  ${count} colours; against the desktop's frame ${frame}: mean difference ${d.mean.toFixed(2)}, ` +
                `${(100 * d.far).toFixed(2)} % of pixels far apart`);
    if (d.mean > 6 || d.far > 0.03) throw new Error("the picture is not the desktop program's");
    await page.close();
  });

  test(`${shape.name}: a tap on Play starts a run, a tap on Jump jumps, sound starts, the HUD fits`, async (browser) => {
    const page = await openPage(browser, shape, "fresh=1&seed=2&trace=collect");
    await waitTrace(page, '"event":"scene","name":"Start"');
    // Headless Chromium lets audio run without a gesture, so only the state after the touch is
    // held to account; on a phone the context is suspended until then.
    const before = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));
    // The wheel of a first launch covers the menu: spin it and close it as a player would.
    if ((await traceLines(page)).some((l) => l.includes('"name":"MenuDailyRewards","state":"open"'))) {
      await tap(page, "Canvas/MenuDailyRewards/Spin");
      await waitTrace(page, '"event":"wheel"', 20000);
      await new Promise((r) => setTimeout(r, 4000));
      await tap(page, "Canvas/MenuDailyRewards/Close");
      await waitTrace(page, '"name":"MenuDailyRewards","state":"close"', 20000);
    }
    await tap(page, "Canvas/PlayGroup/Play");
    await waitTrace(page, '"event":"scene","name":"MainGame"', 30000);
    const after = await page.evaluate(() => Module.SDL2.audioContext.state);
    if (after !== "running") throw new Error(`sound is ${after} after the first touch`);
    if (!(await page.evaluate(() => Module.qbTouched))) throw new Error("the page did not see the touch");
    if ((await traceLines(page)).some((l) => l.includes("No sound")))
      throw new Error("the game opened no sound device");
    // The first launch's how-to-play screen: its play button lets the run go on.
    await waitTrace(page, '"event":"pause","state":"open","screen":"how_to_play"', 30000);
    await tap(page, "Canvas/PopupPauseGame/panel/button_play");
    await waitTrace(page, '"event":"pause","state":"close"', 10000);
    const jumpsBefore = (await traceLines(page)).filter((l) => l.includes('"event":"jump"')).length;
    await new Promise((r) => setTimeout(r, 1200));
    await tap(page, "Canvas/button_jump");
    await waitFor(page, "a jump after the tap", (n) => Module.qbTraceLines.filter((l) => l.includes('"event":"jump"')).length > n,
                  jumpsBefore, 10000);
    const layout = await page.evaluate(() => JSON.parse(Module.ccall("qb_hud_layout_check", "string", [], [])));
    if (!layout.found) throw new Error("no in-game display to check");
    if (layout.problems.length) throw new Error(`the HUD at ${layout.width}x${layout.height}: ${layout.problems.join("; ")}`);
    await page.screenshot({ path: path.join(out, `run-${shape.name}-page.png`) });
    console.log(`  jumped; sound ${before} then ${after}; HUD fits ${layout.width}x${layout.height}`);
    await page.close();
  });
}

test("a save made in a run is there after a reload; a page closed mid-save keeps a whole save", async (browser) => {
  const context = await browser.createBrowserContext();
  const shape = SHAPES[0];
  // A headless run that saves (special items found), its save written back to the browser's store.
  let page = await openPage(browser, shape, "headless=1&scene=MainGame&autoplay=1&seconds=60&seed=1&trace=collect", context);
  if ((await waitEnd(page)) !== 0) throw new Error("the saving run failed");
  await waitFor(page, "the save written back", () => Module.qbPersisted > 0 && !Module.qbPersistBusy(), null, 20000);
  const saved = await page.evaluate(() => Module.FS.readFile("/save/data.bin", { encoding: "utf8" }));
  await page.close();
  page = await openPage(browser, shape, "headless=1&frames=3&trace=collect", context);
  await waitEnd(page);
  const reloaded = await page.evaluate(() => Module.FS.readFile("/save/data.bin", { encoding: "utf8" }));
  if (reloaded !== saved) throw new Error("the save after the reload is not the one written");
  if (JSON.parse(reloaded).ListSpecialItemDataUnlock.length === 0) throw new Error("the run's save unlocked nothing");
  await page.close();

  // Pages closed at once after the game saved: the store keeps the old save or the new, whole.
  const versions = new Set([saved]);
  for (let attempt = 0; attempt < 6; ++attempt) {
    page = await openPage(browser, shape, "scene=MainGame&autoplay=1&seed=3&trace=collect", context);
    await waitTrace(page, '"event":"spawn"', 30000);
    await new Promise((r) => setTimeout(r, 300 * attempt));
    const written = await page.evaluate(() => {
      Module._qb_page_hidden(1);  // saves, as a phone's home button does
      return Module.FS.readFile("/save/data.bin", { encoding: "utf8" });
    });
    versions.add(written);
    await page.close({ runBeforeUnload: false });
    const check = await openPage(browser, shape, "headless=1&frames=2", context);
    await waitEnd(check);
    const kept = await check.evaluate(() => Module.FS.readFile("/save/data.bin", { encoding: "utf8" }));
    await check.close();
    JSON.parse(kept);
    if (!versions.has(kept)) throw new Error(`attempt ${attempt}: the store holds a save never written`);
    versions.clear();
    versions.add(kept);
  }
  await context.close();
});

test("a seeded headless autoplay run gives the desktop program's trace, byte for byte", async (browser) => {
  const page = await openPage(browser, SHAPES[1], "headless=1&scene=MainGame&autoplay=1&seconds=900&seed=1&fresh=1&now=2027-01-04T09:30:00Z&trace=collect");
  if ((await waitEnd(page)) !== 0) throw new Error("the browser's run failed");
  const web = (await traceLines(page)).join("\n") + "\n";
  await page.close();
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "qb-desk-"));
  const ours = execFileSync(desktop, ["--headless", "--scene", "MainGame", "--autoplay", "--seconds", "900", "--seed", "1",
                                      "--now", "2027-01-04T09:30:00Z", "--data-dir", data, "--trace", "-"], { maxBuffer: 1 << 28 }).toString();
  fs.rmSync(data, { recursive: true, force: true });
  fs.writeFileSync(path.join(out, "autoplay-web.jsonl"), web);
  fs.writeFileSync(path.join(out, "autoplay-desktop.jsonl"), ours);
  if (!ours.includes('"event":"game_over"')) throw new Error("the desktop run did not reach its end");
  if (web !== ours) {
    const a = web.split("\n"), b = ours.split("\n");
    const at = a.findIndex((line, i) => line !== b[i]);
    throw new Error(`the traces part at line ${at + 1}:\n  web:     ${a[at]}\n  desktop: ${b[at]}`);
  }
  console.log(`  ${web.split("\n").length - 1} lines, the same`);
});

const browser = await launch();
let failed = 0;
for (const t of tests) {
  if (only && !t.name.includes(only)) continue;
  const start = Date.now();
  try {
    await t.fn(browser);
    console.log(`ok   ${t.name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`FAIL ${t.name}: ${e.message}`);
  }
}
await browser.close();
console.log(failed ? `web: ${failed} test(s) failed; pictures and traces in ${out}` : `web: all passed; pictures and traces in ${out}`);
process.exit(failed ? 1 : 0);
