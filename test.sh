#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Release build with g++ and its Debian
# package, tried as installed; the web build, played in Chromium; then the tests built with clang
# under AddressSanitizer and UndefinedBehaviorSanitizer, and a short fuzz run of the fuzz targets
# of that same build.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release -DBIKEWORKS_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The package made from this build: unpacked into a scratch root, it must play from there.
rm -f build/bikeworks_*.deb
(cd build && cpack -G DEB)
./tools/check-package.sh build/bikeworks_*.deb

# The web build, played in Chromium against this build's headless runner.
if [ "${BIKEWORKS_SKIP_WEB:-0}" != "1" ]; then
  ./tools/test-web.sh
fi

skip_sanitize=${BIKEWORKS_SKIP_SANITIZE:-0}
skip_fuzz=${BIKEWORKS_SKIP_FUZZ:-0}
if [ "$skip_sanitize" = "1" ] && [ "$skip_fuzz" = "1" ]; then exit 0; fi

# One clang build serves the sanitizers and libFuzzer; a folder left by another compiler goes.
if [ -f build-sanitize/CMakeCache.txt ] &&
  ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' build-sanitize/CMakeCache.txt; then
  rm -rf build-sanitize
fi
cmake -S . -B build-sanitize -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DBIKEWORKS_SANITIZE=ON -DBIKEWORKS_FUZZ=ON -DBIKEWORKS_BENCH=OFF -DBIKEWORKS_WERROR=ON
cmake --build build-sanitize -j "$jobs"

if [ "$skip_sanitize" != "1" ]; then
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp" \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
fi

# A short fuzz run of the two readers of outside input (scene files, scripts).
if [ "$skip_fuzz" != "1" ]; then
  for target in scene_loader script_parser; do
    corpus=$(mktemp -d)
    cp tests/fuzz/corpus/"${target%%_*}"/* "$corpus"/ 2>/dev/null || true
    # The game's own scenes and walkthroughs are seeds too; inputs may grow far past them.
    seeds=assets/scenes; [ "$target" = script_parser ] && seeds=assets/walkthroughs
    ./build-sanitize/tests/fuzz/${target}_fuzz -max_len=262144 -max_total_time="${BIKEWORKS_FUZZ_SECONDS:-20}" \
      "$corpus" "$seeds" 2>&1 | tail -n 1
    rm -rf "$corpus"
  done
fi
