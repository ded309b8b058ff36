#!/usr/bin/env bash
# The web build's tests: builds the site (tools/build-web.sh), takes puppeteer-core at the
# version web/test/package-lock.json pins, and plays the site in Debian's Chromium against the
# desktop build's headless runner (build/, which ./test.sh builds first).
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/build-web.sh
if [ ! -x build/src/app/bikeworks ]; then
  ./tools/configure.sh release >/dev/null
  cmake --build --preset release -j "${BIKEWORKS_JOBS:-$(nproc)}" --target bikeworks
fi
(cd web/test && npm ci --no-audit --no-fund --loglevel=error)
node web/test/web_test.mjs
