// The offline copy: every file of one build in a cache named after that build. A new build
// has a new name (so the browser installs this worker again), fills its own cache, takes over
// and drops the caches of older builds.
const CACHE = 'hexfall-@VERSION@';
// The page and its manifest, asked of the server again; and the files whose names carry their
// content's hash: those are the same bytes whatever the browser's cache holds, so they come
// from it when the page has just downloaded them (the page registers this worker after its
// first frame) and from the network otherwise.
const PAGE = './';
const FRESH = @FRESH@;
const HASHED = @HASHED@;

// The page's windows hear why an install failed (a refused quota is told to the player).
function tellPages(err) {
  return self.clients.matchAll({ includeUncontrolled: true, type: 'window' }).then(pages => {
    for (const p of pages) p.postMessage({ hexfall: 'offline-copy-failed', name: err && err.name, message: String(err && err.message || err) });
  });
}

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE)
    .then(cache => cache.addAll(FRESH.map(f => new Request(f, { cache: 'no-cache' }))
      .concat(HASHED.map(f => new Request(f, { cache: 'force-cache' })))))
    .then(() => self.skipWaiting())
    .catch(err => caches.delete(CACHE).then(() => tellPages(err)).then(() => { throw err; })));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('hexfall-') && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The cache first, the network for anything not in it; the page itself whatever its name or
// query ('./', 'index.html?args=...').
self.addEventListener('fetch', event => {
  if (event.request.method !== 'GET') return;
  const request = event.request.mode === 'navigate' ? PAGE : event.request;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(request))
    .then(hit => hit || fetch(event.request)));
});
