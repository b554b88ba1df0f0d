// Keeps the page's own files (the page, its script, the program and the list of the game's
// files), so a later visit starts without a network; the game's files themselves the page
// keeps in a cache of its own as it fetches them. A new build has a new name, and the worker
// of that build drops what the older ones kept.
'use strict';
const CACHE = 'nurvelo-build-@BUILD@';
const SHELL = ['./', 'index.html', 'nurvelo.js', 'game.js', 'game.wasm', 'files.json', 'manifest.webmanifest',
               'icons/icon-192.png', 'icons/icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('nurvelo-build-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// From the network when there is one (a new build shows at once), keeping what came; from
// what was kept when there is none. An address with a query (a scenario, a seed) is the same
// page as without.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    try {
      const response = await fetch(request);
      if (response.ok) cache.put(request, response.clone());
      return response;
    } catch (offline) {
      const kept = await cache.match(request, {ignoreSearch: request.mode === 'navigate'});
      if (kept) return kept;
      throw offline;
    }
  }));
});
