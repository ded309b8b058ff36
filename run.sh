#!/usr/bin/env bash
# Installs what is missing, builds, and starts Bikeworks in a window; with --web, in the browser.
set -euo pipefail
cd "$(dirname "$0")"

# --web [--host ADDRESS] [--port N]: builds the web site and serves it (127.0.0.1 unless told).
if [ "${1:-}" = "--web" ]; then
  shift
  ./tools/build-web.sh
  exec node tools/serve-web.mjs "$@" build-web/site
fi

./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target bikeworks
exec ./build/src/app/bikeworks "$@"
