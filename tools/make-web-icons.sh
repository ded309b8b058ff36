#!/usr/bin/env bash
# Draws the web app's PNG icons (web/icons/*.png) from their SVG with headless Chromium. Run it
# after changing icon.svg or icon-maskable.svg; the PNGs are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")/../web/icons"
sandbox=()
if [ "$(id -u)" -eq 0 ]; then sandbox=(--no-sandbox); fi
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
shot() {  # SVG, size, PNG
  echo "<style>html,body{margin:0}</style><img src='file://$PWD/$1' width='$2' height='$2'>" \
    >"$profile/$3.html"
  chromium --headless "${sandbox[@]}" --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$profile" --hide-scrollbars \
    --default-background-color=00000000 --force-device-scale-factor=1 \
    --window-size="$2,$2" --screenshot="$PWD/$3" \
    "file://$profile/$3.html" \
    >/dev/null 2>&1
}
shot icon.svg 192 icon-192.png
shot icon.svg 512 icon-512.png
shot icon-maskable.svg 512 icon-maskable-512.png
ls -l ./*.png
