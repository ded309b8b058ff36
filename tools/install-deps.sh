#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Bikeworks need, if any is missing.
# With --web, also those of the web build.
set -euo pipefail

# python3 runs the content tools (tools/*.py), which the tests' build and checks use.
packages=(
  build-essential cmake ninja-build pkg-config git python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsdl2-dev librsvg2-dev libpng-dev zlib1g-dev
  libtweeny-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth fonts-dejavu-core libx11-dev libxtst-dev
  dpkg-dev file librsvg2-bin desktop-file-utils appstream
)

# The web build (tools/build-web.sh) and its tests: emscripten, the parser its JavaScript
# optimiser needs, and Chromium to play the site in.
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten node-acorn chromium)
  # npm comes with Debian's npm package, or inside a nodejs package that provides it.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
