// The web build's budgets, measured from outside the game in headless Chromium:
//   sim          the page's headless run of a whole seeded game, timed in the page from the start
//                of main to the end of the run, K page loads in one browser
//   race         that against the desktop program's same run, rounds alternated, both traces
//                held to be the same
//   first-frame  navigation start to the first drawn frame at a phone's portrait shape, a cold
//                load (new profile) and a warm one (the second), with and without the offline copy
//   download     the compressed bytes of every file the page loads, as served and as the
//                browser saw them
//   all          download, first-frame and race, then each figure against its budget
//
//   node bench/web/web_bench.mjs all --url http://127.0.0.1:PORT/ [--runs K] [--rounds R] [--loads N] [--long S]
//
// bench/web/web_bench.sh serves the page and passes these; by environment or option:
// QB_WEB_URL (--url)          the served page's folder
// QB_DESKTOP (--desktop)      the desktop program, release build
// QB_BUILD_DIR                the build folder (default: build/ beside bench/), for the two below
// QB_WEB_MODULES              the folder holding puppeteer-core (default: BUILD/web-tests/node_modules)
// QB_CHROMIUM                 the browser (default: chromium on PATH)
// QB_CHROMIUM_FLAGS           more browser flags, space-separated (e.g. --js-flags=--no-liftoff)
// QB_SERVER_LOG               the server's request log, to count what a first visit fetches
// QB_DESKTOP_SCRATCH          where the desktop's fresh save folders go (default: /dev/shm)
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { launchOptions } from "../../web/tests/browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = process.env.QB_BUILD_DIR || path.resolve(here, "../../build");
const modules = process.env.QB_WEB_MODULES || path.join(buildDir, "web-tests/node_modules");
let puppeteer;

function driver() {
  try {
    puppeteer = puppeteer || createRequire(path.join(path.dirname(modules), "package.json"))("puppeteer-core");
  } catch (e) {
    throw new Error(`no puppeteer-core in ${modules} (bash scripts/test-web.sh installs it; or set QB_WEB_MODULES)`);
  }
  return puppeteer;
}

const BUDGET = {
  speed: 0.5,            // the page's simulation at least half the desktop program's speed
  firstFrameMs: 2000,    // first drawn frame
  downloadBytes: 8e6,    // compressed download (8 MB in decimal megabytes, the stricter reading)
};
const PORTRAIT = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const RUN = { scene: "MainGame", seconds: "900", seed: "1" };
const simQuery = (seconds) =>
  `sw=0&headless=1&scene=${RUN.scene}&autoplay=1&seconds=${seconds}&seed=${RUN.seed}&fresh=1&trace=collect`;
const PAGE_TIMEOUT = 300000;

function options(argv) {
  const o = { command: argv[0] || "all", url: process.env.QB_WEB_URL, desktop: process.env.QB_DESKTOP,
              runs: 5, rounds: 5, loads: 5, long: 3600 };
  for (let i = 1; i < argv.length; ++i) {
    const [name, value] = [argv[i], argv[i + 1]];
    if (name === "--url") o.url = value;
    else if (name === "--desktop") o.desktop = value;
    else if (name === "--runs") o.runs = positive(name, value);
    else if (name === "--rounds") o.rounds = positive(name, value);
    else if (name === "--loads") o.loads = positive(name, value);
    else if (name === "--long") o.long = value === "0" ? 0 : positive(name, value);
    else throw new Error(`unknown option ${name}`);
    ++i;
  }
  if (!o.url) throw new Error("no page to measure: give --url or QB_WEB_URL");
  if (!o.url.endsWith("/")) o.url += "/";
  o.desktop = o.desktop || path.join(buildDir, "release/quillbox-trek");
  return o;
}

function positive(name, value) {
  const n = Number(value);
  if (!Number.isInteger(n) || n < 1) throw new Error(`${name} wants a whole number above 0, not ${value}`);
  return n;
}

// The browser tests' way to start the browser.
function launch() {
  const extra = (process.env.QB_CHROMIUM_FLAGS || "").split(" ").filter(Boolean);
  return driver().launch(launchOptions(extra));
}

// Put in the page before its own scripts: stamps (performance.now(), from the navigation's start)
// when the WebAssembly is ready, just before main and when the run ends, by wrapping the
// page's own hooks; nothing of the game changes.
function stampHooks() {
  const stamps = (window.__qbBench = {});
  for (const name of ["instantiateStreaming", "instantiate"]) {
    const original = WebAssembly[name];
    WebAssembly[name] = function (...args) {
      if (stamps.wasmStartAt === undefined) stamps.wasmStartAt = performance.now();
      return original.apply(this, args).then((result) => {
        stamps.wasmReadyAt = performance.now();
        return result;
      });
    };
  }
  let held;
  Object.defineProperty(window, "Module", {
    configurable: true,
    enumerable: true,
    get() { return held; },
    set(module) {
      held = module;
      const init = module.onRuntimeInitialized;
      const ended = module.qbRunEnded;
      // The program's script calls onRuntimeInitialized and then main straight away.
      module.onRuntimeInitialized = function () {
        const r = init ? init.apply(this, arguments) : undefined;
        stamps.mainAt = performance.now();
        return r;
      };
      module.qbRunEnded = function () {
        stamps.endAt = performance.now();
        return ended ? ended.apply(this, arguments) : undefined;
      };
      Object.defineProperty(window, "Module", { value: module, writable: true, configurable: true, enumerable: true });
    },
  });
}

async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport(PORTRAIT);
  await page.evaluateOnNewDocument(stampHooks);
  page.on("pageerror", (e) => console.log(`  page error: ${e.message}`));
  return page;
}

// What the page fetched, from its own resource timing.
function loadedFiles() {
  const nav = performance.getEntriesByType("navigation")[0];
  return [nav].concat(performance.getEntriesByType("resource")).map((e) => ({
    url: e.name, transfer: e.transferSize, encoded: e.encodedBodySize, decoded: e.decodedBodySize, end: e.responseEnd,
  }));
}

// The page's fresh run keeps its save folder in memory; the desktop's goes to memory too (tmpfs),
// else the disk's syncs of each save, slow and uneven on a shared machine, would be timed with it.
// That makes the desktop faster, so the page's figure against it is the stricter one.
const desktopScratch = process.env.QB_DESKTOP_SCRATCH ||
  (fs.existsSync("/dev/shm") && fs.statSync("/dev/shm").isDirectory() ? "/dev/shm" : os.tmpdir());

function desktopRun(program, seconds = RUN.seconds) {
  const data = fs.mkdtempSync(path.join(desktopScratch, "qb-bench-data-"));
  const trace = fs.mkdtempSync(path.join(desktopScratch, "qb-bench-trace-")) + "/trace.jsonl";
  const start = process.hrtime.bigint();
  const r = spawnSync(program, ["--headless", "--scene", RUN.scene, "--autoplay", "--seconds", String(seconds),
                                "--seed", RUN.seed, "--data-dir", data, "--trace", trace], { stdio: "ignore" });
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  if (r.error) throw r.error;
  const text = fs.existsSync(trace) ? fs.readFileSync(trace, "utf8") : "";
  fs.rmSync(data, { recursive: true, force: true });
  fs.rmSync(path.dirname(trace), { recursive: true, force: true });
  if (r.status !== 0) throw new Error(`the desktop run ended with ${r.status ?? r.signal}`);
  return { ms, trace: text };
}

// One page load of the whole seeded run: navigation start to main, main to the end.
async function webRun(browser, url, seconds = RUN.seconds) {
  const page = await phonePage(browser);
  await page.goto(`${url}index.html?${simQuery(seconds)}`, { waitUntil: "domcontentloaded", timeout: PAGE_TIMEOUT });
  await page.waitForFunction(() => window.Module && Module.qbExitCode !== null, { polling: 50, timeout: PAGE_TIMEOUT });
  const r = await page.evaluate(() => ({ code: Module.qbExitCode, stamps: window.__qbBench,
                                         trace: Module.qbTraceLines.join("\n") + "\n" }));
  await page.close();
  if (r.code !== 0) throw new Error(`the page's run ended with ${r.code}`);
  const s = r.stamps;
  return { loadMs: s.mainAt, simMs: s.endAt - s.mainAt, wasmMs: s.wasmReadyAt - s.wasmStartAt, trace: r.trace };
}

function median(values) {
  const v = values.slice().sort((a, b) => a - b);
  const m = Math.floor(v.length / 2);
  return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

const spread = (values, digits = 0) =>
  `median ${median(values).toFixed(digits)} (${Math.min(...values).toFixed(digits)} to ${Math.max(...values).toFixed(digits)})`;

// K whole runs in one browser, each on a new page load; prints the in-page times.
async function sim(o) {
  const browser = await launch();
  const runs = [];
  try {
    for (let i = 0; i < o.runs; ++i) {
      const r = await webRun(browser, o.url);
      runs.push(r);
      console.log(`web run ${i + 1}: navigation to main ${r.loadMs.toFixed(0)} ms, main to the end ${r.simMs.toFixed(0)} ms, ` +
                  `${r.trace.split("\n").length - 1} trace lines`);
    }
  } finally {
    await browser.close();
  }
  console.log(`web in-page simulation, ms: ${spread(runs.map((r) => r.simMs))}`);
  return runs;
}

// Rounds alternated (web then desktop, desktop then web, ...): in each, K page loads of the run in
// one browser (launched and closed within the round's time) and K runs of the desktop program.
// With --long S, each round also plays S seconds once on each side: the extra play's cost against
// the extra play's is the speed once the start and the browser's warm-up are behind.
async function race(o) {
  console.log(`desktop: fresh save folders in ${desktopScratch}; page: fresh=1, its save folder in memory`);
  const reference = desktopRun(o.desktop).trace;  // also a warm-up of the program and the disk
  if (!reference.includes('"event":"game_over","winner":true')) throw new Error("the desktop run has no winner");
  const rounds = [];
  let traceProblems = 0;
  const webRound = async () => {
    const start = process.hrtime.bigint();
    const browser = await launch();
    const runs = [];
    try {
      for (let i = 0; i < o.runs; ++i) runs.push(await webRun(browser, o.url));
    } finally {
      await browser.close();
    }
    for (const r of runs) if (r.trace !== reference) ++traceProblems;
    return { wallMs: Number(process.hrtime.bigint() - start) / 1e6, runs };
  };
  const desktopRound = () => {
    const start = process.hrtime.bigint();
    const runs = [];
    for (let i = 0; i < o.runs; ++i) runs.push(desktopRun(o.desktop));
    for (const r of runs) if (r.trace !== reference) ++traceProblems;
    return { wallMs: Number(process.hrtime.bigint() - start) / 1e6, runs };
  };
  await webRound();  // warm-up: the server's compressed copies, the browser's files on disk
  for (let round = 0; round < o.rounds; ++round) {
    let web, desk;
    if (round % 2 === 0) {
      web = await webRound();
      desk = desktopRound();
    } else {
      desk = desktopRound();
      web = await webRound();
    }
    let steady = NaN;
    if (o.long > Number(RUN.seconds)) {
      const browser = await launch();
      let webLong;
      try {
        webLong = await webRun(browser, o.url, o.long);
      } finally {
        await browser.close();
      }
      const deskLong = desktopRun(o.desktop, o.long);
      steady = (deskLong.ms - median(desk.runs.map((x) => x.ms))) / (webLong.simMs - median(web.runs.map((x) => x.simMs)));
    }
    const r = {
      steady,
      webSim: median(web.runs.map((x) => x.simMs)),
      webLoad: median(web.runs.map((x) => x.loadMs)),
      webWasm: median(web.runs.map((x) => x.wasmMs)),
      desk: median(desk.runs.map((x) => x.ms)),
      webWall: web.wallMs,
      deskWall: desk.wallMs,
    };
    rounds.push(r);
    console.log(`round ${round + 1}: web main to end ${r.webSim.toFixed(0)} ms (navigation to main ${r.webLoad.toFixed(0)} ms, ` +
                `wasm fetched and compiled ${r.webWasm.toFixed(0)} ms), desktop ${r.desk.toFixed(0)} ms per run; ` +
                `whole round of ${o.runs}: web ${(r.webWall / 1000).toFixed(2)} s, desktop ${(r.deskWall / 1000).toFixed(2)} s` +
                (Number.isNaN(steady) ? "" : `; the ${o.long - Number(RUN.seconds)} s more of a ${o.long} s run at ${steady.toFixed(2)} of the desktop's speed`));
  }
  const speed = rounds.map((r) => r.desk / r.webSim);
  const wholeSpeed = rounds.map((r) => r.deskWall / r.webWall);
  console.log(`web in-page simulation, ms per run: ${spread(rounds.map((r) => r.webSim))}`);
  console.log(`desktop whole process, ms per run:  ${spread(rounds.map((r) => r.desk))}`);
  console.log(`web speed / desktop speed, simulation:      ${spread(speed, 2)}`);
  console.log(`web speed / desktop speed, whole rounds:    ${spread(wholeSpeed, 2)} (browser start and page loads included)`);
  if (o.long > Number(RUN.seconds))
    console.log(`web speed / desktop speed, once started:    ${spread(rounds.map((r) => r.steady), 2)} (the extra play of ${o.long} s runs)`);
  if (traceProblems) console.log(`${traceProblems} run(s) gave a trace other than the desktop's first run`);
  return { speed: median(speed), wholeSpeed: median(wholeSpeed), webSim: median(rounds.map((r) => r.webSim)),
           desk: median(rounds.map((r) => r.desk)), steady: median(rounds.map((r) => r.steady)),
           sameTraces: traceProblems === 0 };
}

// The body of one file as the server sends it to a browser that accepts gzip.
function served(url) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers: { "Accept-Encoding": "gzip" } }, (res) => {
      let bytes = 0;
      res.on("data", (chunk) => (bytes += chunk.length));
      res.on("end", () => resolve({ status: res.statusCode, bytes, encoding: res.headers["content-encoding"] || "none" }));
      res.on("error", reject);
    }).on("error", reject);
  });
}

const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

// Every file the page loads (a cold load without the offline copy), as served compressed and as
// the browser counted it. Run first: it also has the server compress each file once.
async function download(o) {
  const browser = await launch();
  let files;
  try {
    const page = await phonePage(browser);
    await page.goto(`${o.url}index.html?sw=0`, { waitUntil: "domcontentloaded", timeout: 60000 });
    await page.waitForFunction(() => window.Module && Module.qbFirstFrameAt != null, { polling: 50, timeout: 60000 });
    await new Promise((r) => setTimeout(r, 500));  // anything the page fetches after its first frame
    files = await page.evaluate(loadedFiles);
  } finally {
    await browser.close();
  }
  let gzip = 0, transfer = 0, encoded = 0, decoded = 0;
  for (const f of files) {
    const s = await served(f.url);
    if (s.status !== 200) throw new Error(`${f.url}: ${s.status}`);
    gzip += s.bytes;
    transfer += f.transfer;
    encoded += f.encoded;
    decoded += f.decoded;
    console.log(`  ${new URL(f.url).pathname.padEnd(24)} served ${String(s.bytes).padStart(8)} B (${s.encoding}); ` +
                `the browser: body ${String(f.encoded).padStart(8)} B, transfer ${String(f.transfer).padStart(8)} B, ` +
                `unpacked ${String(f.decoded).padStart(8)} B`);
  }
  console.log(`download: ${files.length} files, ${mb(gzip)} served compressed; the browser saw bodies of ${mb(encoded)}, ` +
              `${mb(transfer)} with headers, ${mb(decoded)} unpacked`);
  return { gzip, encoded, transfer };
}

function serverLogLines() {
  const file = process.env.QB_SERVER_LOG;
  return file && fs.existsSync(file) ? fs.readFileSync(file, "utf8").split("\n").filter(Boolean) : null;
}

// What a first visit fetched from the server (its request log since `before`), in compressed bytes.
async function firstVisitBytes(o, before) {
  const lines = serverLogLines();
  if (!lines || !before) return null;
  const counts = new Map();
  for (const line of lines.slice(before.length)) {
    const m = /"GET (\S+) HTTP\/[\d.]+" 200/.exec(line);
    if (m) counts.set(m[1].split("?")[0], (counts.get(m[1].split("?")[0]) || 0) + 1);
  }
  let bytes = 0, requests = 0;
  for (const [file, n] of counts) {
    bytes += n * (await served(new URL(file.replace(/^\//, ""), o.url).href)).bytes;
    requests += n;
  }
  const again = [...counts].filter(([, n]) => n > 1).map(([file, n]) => `${file} ${n} times`);
  return { bytes, requests, again };
}

// A first visit and a second, each in a new browser (puppeteer gives each launch a new, empty
// profile): the player's page, which installs the offline copy on the first visit and plays
// from it on the second, and the page without it, which fetches everything each time.
async function firstFrame(o) {
  const kinds = [{ name: "player's page", query: "", offline: true },
                 { name: "without the offline copy", query: "?sw=0", offline: false }];
  const figures = Object.fromEntries(kinds.map((k) => [k.name, { cold: [], warm: [] }]));
  let visit = null;
  // The first frame, and where its time went: the content in, the WebAssembly ready, main begun.
  const load = async (browser, query) => {
    const page = await phonePage(browser);
    await page.goto(`${o.url}index.html${query}`, { waitUntil: "domcontentloaded", timeout: 60000 });
    await page.waitForFunction(() => window.Module && Module.qbFirstFrameAt != null, { polling: 20, timeout: 60000 });
    const t = await page.evaluate(() => {
      const data = performance.getEntriesByType("resource").find((r) => r.name.endsWith("quillbox-trek.data"));
      return { frame: Module.qbFirstFrameAt, wasm: window.__qbBench.wasmReadyAt, main: window.__qbBench.mainAt,
               data: data ? data.responseEnd : NaN };
    });
    return { page, t };
  };
  const parts = (t) => `${t.frame.toFixed(0)} ms (content in at ${t.data.toFixed(0)}, WebAssembly ready ` +
                       `${t.wasm.toFixed(0)}, main ${t.main.toFixed(0)})`;
  for (let i = 0; i < o.loads; ++i) {
    for (const kind of i % 2 === 0 ? kinds : kinds.slice().reverse()) {
      const browser = await launch();
      try {
        const before = serverLogLines();
        const first = await load(browser, kind.query);
        if (kind.offline) {
          // A player comes back once the offline copy is in place.
          await first.page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
          await new Promise((r) => setTimeout(r, 300));
          if (!visit) visit = await firstVisitBytes(o, before);
        }
        await first.page.close();
        const second = await load(browser, kind.query);
        await second.page.close();
        figures[kind.name].cold.push(first.t.frame);
        figures[kind.name].warm.push(second.t.frame);
        console.log(`load ${i + 1}, ${kind.name}: cold ${parts(first.t)}; warm ${parts(second.t)}`);
      } finally {
        await browser.close();
      }
    }
  }
  for (const kind of kinds)
    for (const when of ["cold", "warm"])
      console.log(`first frame, ${kind.name}, ${when}, ms: ${spread(figures[kind.name][when])}`);
  if (visit)
    console.log(`a first visit of the player's page, the offline copy installed: ${visit.requests} requests, ` +
                `${mb(visit.bytes)} compressed${visit.again.length ? ` (fetched more than once: ${visit.again.join(", ")})` : ""}`);
  return { figures, visit };
}

const verdict = (ok) => (ok ? "PASS" : "MISS");

async function all(o) {
  const load = () => `load average ${os.loadavg().map((x) => x.toFixed(2)).join(" ")}`;
  console.log(`== compressed download (${load()})`);
  const dl = await download(o);
  console.log(`== first drawn frame at 390x844, 3x, touch, from this machine's server (${load()})`);
  const ff = await firstFrame(o);
  console.log(`== the whole seeded run (${RUN.seconds} s of play, seed ${RUN.seed}), the page against the desktop program, ` +
              `${o.rounds} rounds of ${o.runs} runs each (${load()})`);
  const rc = await race(o);
  const player = ff.figures["player's page"];
  const cold = median(player.cold), warm = median(player.warm);
  console.log(`== budgets (${load()})`);
  console.log(`simulation: the page's run ${rc.webSim.toFixed(0)} ms, the desktop's ${rc.desk.toFixed(0)} ms: ` +
              `${rc.speed.toFixed(3)} of the desktop's speed (budget: at least ${BUDGET.speed})  ` +
              `${rc.sameTraces ? verdict(rc.speed >= BUDGET.speed) : "MISS (the traces differ)"}`);
  console.log(`  with the browser's start and page loads: ${rc.wholeSpeed.toFixed(2)} of the desktop's speed`);
  if (!Number.isNaN(rc.steady))
    console.log(`  once started (the extra play of a ${o.long} s run): ${rc.steady.toFixed(2)} of the desktop's speed`);
  console.log(`first frame, player's page: ${cold.toFixed(0)} ms cold, ${warm.toFixed(0)} ms warm ` +
              `(budget: under ${BUDGET.firstFrameMs} ms)  ${verdict(cold < BUDGET.firstFrameMs && warm < BUDGET.firstFrameMs)}`);
  const other = ff.figures["without the offline copy"];
  console.log(`  without the offline copy: ${median(other.cold).toFixed(0)} ms cold, ${median(other.warm).toFixed(0)} ms warm`);
  console.log(`download: ${mb(dl.gzip)} compressed as served, ${mb(dl.encoded)} as the browser saw it ` +
              `(budget: under ${mb(BUDGET.downloadBytes)})  ${verdict(dl.gzip < BUDGET.downloadBytes && dl.encoded < BUDGET.downloadBytes)}`);
  if (ff.visit)
    console.log(`  a first visit with the offline copy's install: ${mb(ff.visit.bytes)}  ` +
                `${verdict(ff.visit.bytes < BUDGET.downloadBytes)}`);
}

const commands = { sim, race, "first-frame": firstFrame, download, all };
try {
  const o = options(process.argv.slice(2));
  if (!commands[o.command]) throw new Error(`unknown command ${o.command}: ${Object.keys(commands).join(", ")}`);
  await commands[o.command](o);
} catch (e) {
  console.error(`web_bench: ${e.message}`);
  process.exit(1);
}
