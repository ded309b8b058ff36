#!/usr/bin/env bash
# Installs what is missing, builds, and starts Bikeworks in a window.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target bikeworks
exec ./build/src/app/bikeworks "$@"
