// Serves the web build's site on localhost, sending the precompressed copy of a file (brotli,
// else gzip) when the browser accepts it. The page and the offline worker are never cached by
// the browser, so a new build is seen on the next visit; files whose names carry their hash
// are kept for good; the rest is revalidated.
//
//   node serve.cjs SITE_DIR [PORT]     (port 0: any free port; the URL is printed)
//
// For the tests, the server counts what it sends (server.sent: one { name, bytes } a
// response) and can shape its link (server.shape = { bitsPerSecond, latencyMs }): every
// response waits the latency, then all of them share the one link's rate, as on a phone's.
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.txt': 'text/plain',
};

const HASHED = /\.[0-9a-f]{10}\.[a-z]+$/;

// Sends a file's bytes through the shaped link: chunks leave no faster than its rate, whoever
// asks for them.
function send(server, res, body, record) {
  const shape = server.shape;
  if (!shape) {
    const stream = fs.createReadStream(body);
    stream.on('data', chunk => { record.bytes += chunk.length; });
    stream.pipe(res);
    return;
  }
  const bytes = fs.readFileSync(body);
  const CHUNK = 16384;
  const next = at => {
    if (at >= bytes.length || res.destroyed) { res.end(); return; }
    const chunk = bytes.subarray(at, at + CHUNK);
    const now = Date.now();
    server.linkFreeAt = Math.max(server.linkFreeAt || 0, now) + chunk.length * 8 * 1000 / shape.bitsPerSecond;
    setTimeout(() => { record.bytes += chunk.length; res.write(chunk); next(at + CHUNK); }, server.linkFreeAt - now);
  };
  setTimeout(() => next(0), shape.latencyMs || 0);
}

function serve(root, port, host = '127.0.0.1') {
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
      return;
    }
    if (server.nextBuild && path.basename(file) === 'sw.js') {
      // Tests: the worker of a later build, as a new deploy would serve it.
      const text = fs.readFileSync(file, 'utf8').replace(/const CACHE = '[^']*';/, `const CACHE = 'hexfall-${server.nextBuild}';`);
      res.writeHead(200, { 'Content-Type': TYPES['.js'], 'Cache-Control': 'no-cache, no-store' });
      server.sent.push({ name: 'sw.js', bytes: Buffer.byteLength(text) });
      res.end(text);
      return;
    }
    const accept = String(req.headers['accept-encoding'] || '');
    let body = file, encoding = null;
    if (/\bbr\b/.test(accept) && fs.existsSync(file + '.br')) { body = file + '.br'; encoding = 'br'; }
    else if (/\bgzip\b/.test(accept) && fs.existsSync(file + '.gz')) { body = file + '.gz'; encoding = 'gzip'; }
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': fs.statSync(body).size,
      'Cache-Control': /(index\.html|sw\.js)$/.test(file) ? 'no-cache, no-store'
        : HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      'Vary': 'Accept-Encoding',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') { res.end(); return; }
    const record = { name: path.basename(file), bytes: 0 };
    server.sent.push(record);
    send(server, res, body, record);
  });
  server.sent = [];
  return new Promise(resolve => server.listen(port, host, () => resolve(server)));
}

module.exports = { serve };

if (require.main === module) {
  const root = path.resolve(process.argv[2] || '.');
  serve(root, Number(process.argv[3] || 8080)).then(server => {
    console.log(`hexfall: serving ${root} on http://localhost:${server.address().port}/ (Ctrl-C stops)`);
  });
}
