// Keeps the game's files so it plays offline after the first visit. The build writes the
// version below (a hash of the files), so a new build replaces the old files at once.
"use strict";
const VERSION = "@QB_WEB_VERSION@";
const CACHE = "quillbox-trek-" + VERSION;
const FILES = ["./", "index.html", "page.js", "quillbox-trek.js", "quillbox-trek-data.js", "quillbox-trek.wasm",
               "quillbox-trek.data",
               "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("quillbox-trek-") && n !== CACHE)
                                        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The game's own files from the cache (the page with any parameters), the rest from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: request.mode === "navigate" }).then((hit) => hit || fetch(request))));
});
