// The game's page: checks what the browser can do, turns the page's parameters into the
// program's options, shows the download's progress, and hands the game the browser's events it
// must see (the page hidden, the first touch that lets sound start).
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const loading = document.getElementById("loading");
  const fill = document.getElementById("fill");
  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");

  function showProblem(text) {
    document.getElementById("problem-text").textContent = text;
    document.getElementById("problem").classList.add("shown");
    loading.classList.add("done");
  }

  function hasWebGL() {
    try {
      const probe = document.createElement("canvas");
      return !!(probe.getContext("webgl2") || probe.getContext("webgl"));
    } catch (e) {
      return false;
    }
  }

  // Only these parameters reach the program, each as the option of the same meaning.
  const args = [];
  const headless = params.get("headless") === "1";
  if (headless) args.push("--headless");
  const valued = { seed: /^\d{1,20}$/, scene: /^(Start|MainGame)$/, seconds: /^\d+(\.\d+)?$/,
                   frames: /^\d{1,9}$/, "fixed-dt": /^\d*\.?\d+$/, ads: /^(fill|nofill|slow)$/,
                   window: /^\d{2,5}x\d{2,5}$/, now: /^[0-9][0-9T:.,+\-Z ]{9,39}$/ };
  for (const [name, pattern] of Object.entries(valued)) {
    const value = params.get(name);
    if (value !== null && pattern.test(value)) args.push("--" + name, value);
  }
  // autoplay=1 is the built-in player; a profile name gives it a person's timing.
  const autoplay = params.get("autoplay");
  if (autoplay === "1") args.push("--autoplay");
  else if (autoplay && /^[a-z]+$/.test(autoplay)) args.push("--autoplay", autoplay);
  // A picture of frame N, kept in the page's memory as /shot.png (the run ends with it).
  const shot = params.get("screenshot");
  if (shot !== null && /^\d{1,7}$/.test(shot)) args.push("--screenshot", "/shot.png", "--at-frame", shot);
  // The save folder lives in the browser's store; "fresh=1" runs on an empty one kept in memory.
  const fresh = params.get("fresh") === "1";
  args.push("--data-dir", fresh ? "/fresh" : "/save");
  const trace = params.get("trace");  // console | file
  if (trace === "console" || trace === "collect") args.push("--trace", "-");
  if (trace === "file") args.push("--trace", "/trace.jsonl");
  const input = params.get("input");  // a scripted-input file beside the page
  const inputText = params.get("inputText");
  if (input !== null || inputText !== null) args.push("--input", "/input.txt");

  const traceLines = [];
  window.Module = {
    canvas: canvas,
    arguments: args,
    qbFresh: fresh,
    qbInput: input !== null && /^[\w.\/-]+$/.test(input) && !input.includes("..") ? input : null,
    qbInputText: inputText,
    qbTraceLines: traceLines,
    qbExitCode: null,
    print: function (line) {
      traceLines.push(line);
      if (trace === "console") console.log(line);
    },
    printErr: function (line) {
      console.warn(line);
    },
    setStatus: function (text) {
      // "Downloading data... (loaded/total)" while the content comes in.
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) fill.style.width = Math.min(100, (100 * Number(m[1])) / Math.max(1, Number(m[2]))) + "%";
      if (text) status.textContent = text.replace(/\.\.\. \(.*\)$/, "…");
    },
    monitorRunDependencies: function (left) {
      if (left === 0) fill.style.width = "100%";
    },
    onRuntimeInitialized: function () {
      loading.classList.add("done");
      canvas.focus();
      keepOffline();
    },
    qbRunEnded: function (code) {
      Module.qbExitCode = code;
      document.title = "Quillbox Trek (ended " + code + ")";
      if (trace === "file") offerTrace();
    },
    onAbort: function (what) {
      showProblem("The game stopped: " + what + ". Reload the page to play again.");
    },
  };

  function offerTrace() {
    const data = Module.FS.readFile("/trace.jsonl");
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([data], { type: "application/x-ndjson" }));
    link.download = "quillbox-trek-trace.jsonl";
    link.id = "trace-download";
    link.textContent = "Download the trace";
    link.style.cssText = "position:fixed;right:12px;bottom:12px;z-index:4;color:#fff;background:#2c3e50;" +
                         "padding:10px 14px;border-radius:8px;font-size:15px;text-decoration:none";
    document.body.appendChild(link);
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    Module.noInitialRun = true;
    showProblem("This browser cannot run WebAssembly, which the game needs. Please open it in a current " +
                "browser (Chrome, Firefox, Safari or Edge).");
    return;
  }
  if (!headless && !hasWebGL()) {
    Module.noInitialRun = true;
    showProblem("This browser has WebGL turned off or lacks it, and the game draws with it. Please turn " +
                "hardware acceleration on, or open the game in another browser.");
    return;
  }

  // Hidden (another tab, the phone's home screen): the game saves and pauses, as an app does.
  function pageHidden(hidden) {
    if (Module._qb_page_hidden) Module._qb_page_hidden(hidden ? 1 : 0);
  }
  document.addEventListener("visibilitychange", function () {
    pageHidden(document.visibilityState === "hidden");
  });
  window.addEventListener("pagehide", function () {
    pageHidden(true);
  });

  // Browsers let sound start only after the player touches the page.
  function unlockSound() {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") sdl.audioContext.resume();
    Module.qbTouched = true;
  }
  for (const kind of ["pointerdown", "touchstart", "touchend", "keydown", "mousedown"])
    window.addEventListener(kind, unlockSound, { capture: true, passive: true });

  // Played offline after the first visit. The offline copy is made once the game has come in,
  // from the browser's cache, so a first visit downloads nothing twice.
  function keepOffline() {
    if ("serviceWorker" in navigator && params.get("sw") !== "0" && location.protocol !== "file:")
      navigator.serviceWorker.register("sw.js").catch(function (e) {
        console.warn("No offline play: " + e);
      });
  }
})();
