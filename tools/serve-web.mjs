// Serves the web site (build-web/site) for play on this machine or a tablet on the same
// network: plain files, compressed when the browser takes gzip, nothing outside the folder.
//   node tools/serve-web.mjs [--host ADDRESS] [--port N] [FOLDER]
// Prints the address to open. Port 0 takes any free port.
import http from 'node:http';
import os from 'node:os';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const args = process.argv.slice(2);
let host = '127.0.0.1', port = 8080, root = 'build-web/site';
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--host') host = args[++i];
  else if (args[i] === '--port') port = Number(args[++i]);
  else root = args[i];
}
if (!host || !Number.isInteger(port) || port < 0 || port > 65535) {
  console.error('usage: serve-web.mjs [--host ADDRESS] [--port N] [FOLDER]');
  process.exit(2);
}
root = path.resolve(root);
if (!fs.existsSync(path.join(root, 'index.html'))) {
  console.error(`serve-web: ${root} holds no site (run tools/build-web.sh)`);
  process.exit(2);
}

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
  '.svg': 'image/svg+xml', '.png': 'image/png',
};
const compressible = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.data', '.webmanifest', '.json', '.svg']);
const packed = new Map();  // file -> {mtime, gzip}

const server = http.createServer((req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, '.' + name);
  if (file !== root && !file.startsWith(root + path.sep)) {
    res.writeHead(404).end();
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const ext = path.extname(file);
    const headers = { 'Content-Type': types[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    let body = fs.readFileSync(file);
    if (compressible.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      let p = packed.get(file);
      if (!p || p.mtime !== st.mtimeMs) packed.set(file, (p = { mtime: st.mtimeMs, gzip: zlib.gzipSync(body, { level: 9 }) }));
      body = p.gzip;
      headers['Content-Encoding'] = 'gzip';
      headers.Vary = 'Accept-Encoding';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
});
server.on('error', (e) => {
  console.error(`serve-web: ${e.message}`);
  process.exit(1);
});
server.listen(port, host, () => {
  const a = server.address();
  const shown = a.family === 'IPv6' ? `[${a.address}]` : a.address;
  console.log(`http://${shown}:${a.port}/`);
  // Listening on every address: the ones a tablet on the same network can open.
  if (host === '0.0.0.0' || host === '::')
    for (const nets of Object.values(os.networkInterfaces()))
      for (const n of nets || [])
        if (!n.internal && n.family === 'IPv4') console.log(`  on this network: http://${n.address}:${a.port}/`);
});
