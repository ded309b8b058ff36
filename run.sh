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
# The release preset's build, the one ./test.sh builds first: the two share build/ without
# configuring it twice over.
./tools/configure.sh release >/dev/null
cmake --build --preset release -j "$(nproc)" --target bikeworks
exec ./build/src/app/bikeworks "$@"
