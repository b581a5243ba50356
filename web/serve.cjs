// Serves the web build's site on localhost, sending the precompressed copy of a file (brotli,
// else gzip) when the browser accepts it. The page and the offline worker are never cached by
// the browser, so a new build is seen on the next visit; the rest is revalidated.
//
//   node serve.cjs SITE_DIR [PORT]     (port 0: any free port; the URL is printed)
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.txt': 'text/plain',
};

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
      'Cache-Control': /(index\.html|sw\.js)$/.test(file) ? 'no-cache, no-store' : 'no-cache',
      'Vary': 'Accept-Encoding',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') { res.end(); return; }
    fs.createReadStream(body).pipe(res);
  });
  return new Promise(resolve => server.listen(port, host, () => resolve(server)));
}

module.exports = { serve };

if (require.main === module) {
  const root = path.resolve(process.argv[2] || '.');
  serve(root, Number(process.argv[3] || 8080)).then(server => {
    console.log(`hexfall: serving ${root} on http://localhost:${server.address().port}/ (Ctrl-C stops)`);
  });
}
