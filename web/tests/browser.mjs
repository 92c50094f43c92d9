// How the browser tests and the web benchmark start Debian's Chromium: found on PATH (or
// QB_CHROMIUM), headless, drawing WebGL with SwiftShader, quiet on the closed network, and, as on
// a phone, with no sound before the player touches the page. Its sandbox is left off only as
// root, where Chromium refuses to start with it.
import fs from "node:fs";
import path from "node:path";

export function chromiumPath() {
  if (process.env.QB_CHROMIUM) return process.env.QB_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on PATH (set QB_CHROMIUM)");
}

// Puppeteer's launch options (every launch has a new, empty profile); `extra` flags go last.
export function launchOptions(extra = []) {
  return {
    executablePath: chromiumPath(),
    headless: true,
    args: ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
           "--autoplay-policy=user-gesture-required"]
      .concat(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [], extra),
  };
}
