#!/usr/bin/env bash
# `cmake --preset PRESET [ARGS...]`, the one way the scripts configure a build. A folder that
# another generator or compiler made goes first: CMake refuses the one, and for the other it
# starts the cache afresh without the preset's settings (a Debug build without -Werror).
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: $0 PRESET [CMAKE ARGS...]" >&2; exit 2; }
preset=$1
shift

{ read -r dir; read -r generator; read -r compiler; } < <(cmake -DPRESET="$preset" -P tools/preset.cmake)
cache=$dir/CMakeCache.txt
if [ -f "$cache" ]; then
  made_by() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
  if [ "$(made_by CMAKE_GENERATOR)" != "$generator" ] ||
    { [ "$compiler" != - ] && [ "$(basename "$(made_by CMAKE_CXX_COMPILER)")" != "$compiler" ]; }; then
    echo "configure: $dir was made by another generator or compiler; starting it afresh"
    rm -rf "$dir"
  fi
fi
cmake --preset "$preset" "$@"
