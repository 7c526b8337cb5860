// The page's service worker: after one visit the game starts and plays with the network off.
// Installing caches every file of this build under a name that carries the build's version
// (scripts/web writes it and the file list below from the files it built); activating deletes
// the caches of other builds. Requests are answered from this build's cache first, so a page,
// its wasm and its data always come from the same build; a new build is fetched while the old
// one plays and takes over at the next start. The late files (content/..., fetched by the page
// after its first frame) are kept in the same cache as they arrive.
'use strict';

const kVersion = '@VERSION@';
const kFiles = '@FILES@'.split(' ');
const kCache = `dabble-${kVersion}`;
const kScope = new URL('./', self.location).pathname;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // Revalidated with the server: an unchanged file costs a 304, never a stale copy.
    await cache.addAll(kFiles.map((name) => new Request(name, {cache: 'no-cache'})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('dabble-') && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    // The page is asked for with its options in the query string (?arg=...).
    const hit = await cache.match(request, {ignoreSearch: request.mode === 'navigate'});
    if (hit) return hit;
    const response = await fetch(request);
    const late = new URL(request.url).pathname.startsWith(kScope + 'content/');
    if (late && response.ok) await cache.put(request, response.clone());
    return response;
  })());
});
