#!/usr/bin/env bash
# tools/trig_check in the web build's arithmetic: compiled by emscripten as the game is, run
# under node over all 2^32 floats in BIKEWORKS_JOBS processes (default 5), one slice each.
# Arguments go to every process: `tools/trig-check-web.sh --only many` runs only those checks.
set -euo pipefail
cd "$(dirname "$0")/.."
# Emscripten's JavaScript optimiser finds Debian's acorn here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${BIKEWORKS_JOBS:-5}
out=build-web-check
mkdir -p "$out"
em++ -std=c++20 -O3 -ffp-contract=off -fexceptions -mtail-call -Wall -Wextra -Werror -Isrc -Itests \
  tools/trig_check.cpp src/platform/trig.cpp src/platform/easing.cpp -o "$out/trig_check.js"
pids=()
for ((i = 0; i < jobs; i++)); do
  node --no-experimental-fetch "$out/trig_check.js" --threads 1 --part "$i/$jobs" "$@" > "$out/part$i.txt" &
  pids+=($!)
done
status=0
for ((i = 0; i < jobs; i++)); do
  wait "${pids[$i]}" || status=1
  cat "$out/part$i.txt"
done
exit $status
