#!/usr/bin/env bash
# Tries the game's Debian package as installed: unpacked into a scratch root, its launcher and
# metadata validated, and its program, run from another folder with no BIKEWORKS_ASSETS, plays the
# whole game on the content installed beside it, and stops rather than look elsewhere without it.
#   tools/check-package.sh build/bikeworks_VERSION_ARCH.deb
set -euo pipefail

fail() {
  echo "check-package: $*" >&2
  exit 1
}
[ $# -eq 1 ] && [ -f "$1" ] || fail "usage: $0 PACKAGE.deb"
deb=$(realpath "$1")
id=com.bikeworks.factory

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$(realpath "$scratch")/root
work=$scratch/elsewhere
mkdir -p "$root" "$work"
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/bikeworks
content=$root/usr/share/bikeworks

for file in usr/bin/bikeworks usr/share/bikeworks/build.json usr/share/bikeworks/walkthroughs/chain.txt \
  usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/icons/hicolor/256x256/apps/$id.png \
  usr/share/man/man6/bikeworks.6.gz; do
  [ -f "$root/$file" ] || fail "the package has no /$file"
done
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "the launcher is not valid"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the AppStream metadata is not valid"
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2' || fail "the package's dependencies lack SDL"

cd "$work"
version=$(dpkg-deb -f "$deb" Version)
[ "$("$program" --version)" = "bikeworks $version" ] || fail "--version does not say $version"
env -u BIKEWORKS_ASSETS "$program" --headless --autoplay --trace trace.jsonl ||
  fail "the installed game did not play the whole game"
grep '"ev":"assets"' trace.jsonl | grep -qF "\"folder\":\"$content\"" ||
  fail "the trace does not name $content as the content folder: $(grep '"ev":"assets"' trace.jsonl)"

mv "$content" "$root/moved"
if out=$(env -u BIKEWORKS_ASSETS "$program" --headless --seconds 0 2>&1); then
  fail "the installed game ran without its content: $out"
fi
grep -qF "no content folder at $content" <<<"$out" || fail "no content, and the message says: $out"

echo "check-package: $(basename "$deb") installs, validates and plays ($(du -k "$deb" | cut -f1) KB," \
  "$(dpkg-deb -f "$deb" Installed-Size) KB installed)"
