// A small static file server for the page, on the loopback address only: the browser build
// (tools/web.sh), the page test and the benchmark serve the site with it. What compresses
// (the program, the scripts, the lists) goes gzipped to a browser that takes it, as any web
// server would send it.
//
//   node tests/web/serve.js SITE [--port N] [--mount /PREFIX=DIR]...
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const COMPRESSED = new Set(['.html', '.js', '.wasm', '.json', '.webmanifest', '.svg', '.txt', '.plist', '.xml']);
const gzipped = new Map();  // file -> [mtime, gzipped bytes]

function gzipOf(file, body) {
  const mtime = fs.statSync(file).mtimeMs;
  const kept = gzipped.get(file);
  if (kept && kept[0] === mtime) return kept[1];
  const packed = zlib.gzipSync(body, {level: 9});
  gzipped.set(file, [mtime, packed]);
  return packed;
}

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.mp3': 'audio/mpeg', '.wav': 'audio/wav', '.ttf': 'font/ttf', '.otf': 'font/otf',
  '.txt': 'text/plain; charset=utf-8',
};

// Serves `site` at / and each [prefix, dir] of `mounts` at its prefix. Resolves with the
// server once it listens; `server.address().port` is the port (0 asks for a free one).
function serve(site, {port = 0, mounts = []} = {}) {
  const roots = [...mounts, ['/', site]];
  const server = http.createServer((request, response) => {
    const pathname = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const [prefix, dir] = roots.find(([p]) => pathname.startsWith(p));
    let file = path.join(dir, pathname.slice(prefix.length));
    if (!file.startsWith(path.resolve(dir))) {
      response.writeHead(403).end();
      return;
    }
    fs.stat(file, (error, stat) => {
      if (!error && stat.isDirectory()) file = path.join(file, 'index.html');
      fs.readFile(file, (readError, body) => {
        if (readError) {
          response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
          return;
        }
        const headers = {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'};
        if (COMPRESSED.has(path.extname(file)) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
          body = gzipOf(file, body);
          headers['Content-Encoding'] = 'gzip';
        }
        headers['Content-Length'] = body.length;
        response.writeHead(200, headers);
        response.end(request.method === 'HEAD' ? undefined : body);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = {serve};

if (require.main === module) {
  const args = process.argv.slice(2);
  let site = null;
  let port = 8080;
  const mounts = [];
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--port') port = Number(args[++i]);
    else if (args[i] === '--mount') mounts.push(args[++i].split('=', 2));
    else site = args[i];
  }
  if (!site) {
    console.error('usage: serve.js SITE [--port N] [--mount /PREFIX=DIR]...');
    process.exit(2);
  }
  for (const mount of mounts) mount[1] = path.resolve(mount[1]);
  serve(path.resolve(site), {port, mounts}).then((server) => {
    console.log(`Nurvelo: http://127.0.0.1:${server.address().port}/`);
  }, (error) => {
    console.error(`serve.js: ${error.message}`);
    process.exit(1);
  });
}
