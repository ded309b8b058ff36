#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Release build with g++ and its Debian
# package, tried as installed; the web build, played in Chromium; then the tests built with clang
# under AddressSanitizer and UndefinedBehaviorSanitizer, and a short fuzz run of the fuzz targets
# of that same build.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh

# The code as the project's .clang-format writes it (tools/check-format.sh --fix mends it).
./tools/check-format.sh

# BIKEWORKS_JOBS caps the build and test jobs (all cores unless set), as for the web scripts.
jobs=${BIKEWORKS_JOBS:-$(nproc)}

# The builds are CMakePresets.json's: release (build/) and sanitize (build-sanitize/).
./tools/configure.sh release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

# The package made from this build: unpacked into a scratch root, it must play from there.
rm -f build/bikeworks_*.deb
cpack --preset deb
./tools/check-package.sh build/bikeworks_*.deb

# The web build, played in Chromium against this build's headless runner.
if [ "${BIKEWORKS_SKIP_WEB:-0}" != "1" ]; then
  ./tools/test-web.sh
fi

skip_sanitize=${BIKEWORKS_SKIP_SANITIZE:-0}
skip_fuzz=${BIKEWORKS_SKIP_FUZZ:-0}
if [ "$skip_sanitize" = "1" ] && [ "$skip_fuzz" = "1" ]; then exit 0; fi

# One clang build serves the sanitizers and libFuzzer; its test preset sets the sanitizers'
# options and the leak suppressions.
./tools/configure.sh sanitize
cmake --build --preset sanitize -j "$jobs"

if [ "$skip_sanitize" != "1" ]; then
  ctest --preset sanitize -j "$jobs"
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
