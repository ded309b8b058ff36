#!/bin/sh
# Instructions of each frame that loads a scene in the whole game's play-through (whole_game under
# callgrind, which counts only those frames), by scene: the number of loads, the median and the
# most. Instruction counts, unlike times, do not move with the load of a shared machine.
#
#   bench/load_frames.sh [BUILD_DIR] [ROUNDS]      (default build, 1)
set -eu
build=${1:-build}
rounds=${2:-1}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/load" \
    "$build/bench/whole_game" "$rounds" >/dev/null 2>"$out/log" || {
    cat "$out/log" >&2
    exit 1
}
for f in "$out"/load.*; do
    scene=$(sed -n 's/^desc: Trigger: Client Request: load //p' "$f")
    [ -n "$scene" ] || continue
    printf '%s\t%s\n' "$scene" "$(sed -n 's/^summary: //p' "$f")"
done | sort -t "$(printf '\t')" -k1,1 -k2,2n | awk -F '\t' '
    function flush() {
        if (name == "") return
        printf "%-12s %6d %12d %12d\n", name, n, v[int((n + 1) / 2)], v[n]
        total += sum; loads += n
    }
    BEGIN { printf "%-12s %6s %12s %12s\n", "scene", "loads", "median Ir", "most Ir" }
    $1 != name { flush(); name = $1; n = 0; sum = 0 }
    { v[++n] = $2; sum += $2 }
    END { flush(); printf "%-12s %6d %12d\n", "all", loads, total / loads }'
