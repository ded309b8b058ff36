#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, then the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

if [ "${BIKEWORKS_SKIP_SANITIZE:-0}" != "1" ]; then
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBIKEWORKS_SANITIZE=ON -DBIKEWORKS_BENCH=OFF
  cmake --build build-sanitize -j "$jobs"
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp" \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
fi

# The web build, played in Chromium.
if [ "${BIKEWORKS_SKIP_WEB:-0}" != "1" ]; then
  ./tools/test-web.sh
fi

# A short fuzz run of the two readers of outside input (scene files, scripts), with clang's libFuzzer.
if [ "${BIKEWORKS_SKIP_FUZZ:-0}" != "1" ]; then
  CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBIKEWORKS_FUZZ=ON \
    -DBIKEWORKS_APP=OFF -DBIKEWORKS_BENCH=OFF "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined"
  cmake --build build-fuzz -j "$jobs" --target scene_loader_fuzz script_parser_fuzz
  for target in scene_loader script_parser; do
    corpus=$(mktemp -d)
    cp tests/fuzz/corpus/"${target%%_*}"/* "$corpus"/ 2>/dev/null || true
    ./build-fuzz/tests/fuzz/${target}_fuzz -max_total_time="${BIKEWORKS_FUZZ_SECONDS:-20}" "$corpus" 2>&1 | tail -n 1
    rm -rf "$corpus"
  done
fi
