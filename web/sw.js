// The offline copy: every file of one build in a cache named after that build. A new build
// has a new name (so the browser installs this worker again), fills its own cache, takes over
// and drops the caches of older builds.
const CACHE = 'hexfall-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE)
    .then(cache => cache.addAll(FILES.map(f => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('hexfall-') && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The cache first, the network for anything not in it; the page itself whatever its query.
self.addEventListener('fetch', event => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(event.request, { ignoreSearch: event.request.mode === 'navigate' }))
    .then(hit => hit || fetch(event.request)));
});
