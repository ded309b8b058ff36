#!/usr/bin/env bash
# Builds the web site into build-web/site/, installing what it needs: the game compiled to
# WebAssembly with its content (bikeworks.js, .wasm, .data), the page from web/, and a service
# worker that caches every file of the site. The site is plain files for any static web host.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/install-deps.sh --web

# Emscripten's JavaScript optimiser finds Debian's acorn here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${BIKEWORKS_JOBS:-$(nproc)}

emcmake ./tools/configure.sh web >/dev/null
cmake --build --preset web -j "$jobs"

site=build-web/site
rm -rf "$site"
mkdir -p "$site/icons"
cp build-web/src/app/web/bikeworks.js build-web/src/app/web/bikeworks.wasm \
   build-web/src/app/web/bikeworks.data "$site/"
cp web/index.html web/style.css web/main.js web/draw.js web/manifest.webmanifest "$site/"
cp web/icons/*.svg web/icons/*.png "$site/icons/"

# The service worker's list of files and its version: a hash of them all, so that a new build
# replaces the cache whole and an unchanged one keeps it.
node - "$site" web/sw.js <<'JS'
const fs = require('fs'), path = require('path'), crypto = require('crypto');
const [site, template] = process.argv.slice(2);
const files = [];
(function walk(dir) {
  for (const name of fs.readdirSync(dir).sort()) {
    const full = path.join(dir, name);
    if (fs.statSync(full).isDirectory()) walk(full);
    else files.push(path.relative(site, full).split(path.sep).join('/'));
  }
})(site);
const hash = crypto.createHash('sha256');
for (const f of files) hash.update(f).update(fs.readFileSync(path.join(site, f)));
const list = ['./', ...files];
const sw = fs.readFileSync(template, 'utf8')
  .replace('@VERSION@', hash.digest('hex').slice(0, 16))
  .replace('@FILES@', JSON.stringify(list));
fs.writeFileSync(path.join(site, 'sw.js'), sw);
JS
echo "site: $site"
