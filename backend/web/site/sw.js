// Keeps the whole site for play without a network. tools/web.sh fills in every file with the
// SHA-256 of its contents and a version made from them, so a new build replaces the old cache once.
"use strict";
const version = "@VERSION@";
const files = @FILES@;  // name: hex SHA-256; "index.html" is also the site's own address, "./"

// The page registers this worker once it has loaded every file it uses, so most are in the
// browser's HTTP cache: taken from there, a first visit downloads each file once, even from a host
// that sends no cache headers. A copy from there counts only when its bytes are this version's:
// an older one, or a file the page did not load, comes from the network.
async function keep(cache, name, hash) {
  const url = name === "index.html" ? "./" : name;
  for (const mode of ["force-cache", "reload"]) {
    const response = await fetch(url, { cache: mode });
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const bytes = await response.clone().arrayBuffer();
    const digest = Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", bytes)),
      (b) => b.toString(16).padStart(2, "0")).join("");
    if (digest !== hash) continue;
    await cache.put(url, response.clone());
    if (url === "./") await cache.put("index.html", response);
    return;
  }
  throw new Error(`${name}: the host sends other contents than this version's`);  // mid-update: next visit
}

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(version)
    .then((cache) => Promise.all(Object.entries(files).map(([name, hash]) => keep(cache, name, hash))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== version).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// Cache first: every file of a version is the same for ever; the page's query (?seed=...) is no
// other file.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(version)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
