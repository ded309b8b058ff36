#!/bin/sh
# Instructions per tween step (per eased value on the EaseMany and EaseOne rows) of each row of
# tween_step_bench, counted by callgrind inside the step functions alone (setting up is not
# counted), which repeats exactly on a busy machine.
#
#   bench/tween_instructions.sh [BENCH_BINARY] [FILTER]
#   (default build/bench/tween_step_bench, every row; FILTER is an extended regex of row names)
#
# Rows run in parallel, BIKEWORKS_JOBS at a time (default 4).
set -eu
bin=${1:-build/bench/tween_step_bench}
filter=${2:-.}
jobs=${BIKEWORKS_JOBS:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() {
    name=$1
    case $name in
        Steps64k/* | EaseMany/* | EaseOne/*) tweens=65536 iterations=20 ;;
        *) tweens=1000 iterations=200 ;;
    esac
    out="$work/$(echo "$name" | tr / _).out"
    if ! BIKEWORKS_BENCH_ITERATIONS=$iterations valgrind --tool=callgrind --callgrind-out-file="$out" \
        --toggle-collect='*stepOurs*' --toggle-collect='*stepTweeny*' --toggle-collect='*easeRow*' \
        "$bin" --benchmark_filter="^$name(/|\$)" >"$out.log" 2>&1; then
        printf '%-28s failed:\n' "$name"
        cat "$out.log"
        return
    fi
    total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p; s/^summary: *\([0-9]*\).*/\1/p' "$out" | head -n 1)
    awk -v n="$name" -v t="$total" -v s="$((tweens * iterations))" 'BEGIN { printf "%-28s %8.1f\n", n, t / s }'
}

"$bin" --benchmark_list_tests | grep -E "$filter" > "$work/rows"
printf '%-28s %8s\n' row 'instructions per tween step'
while read -r name; do
    count "$name" > "$work/$(echo "$name" | tr / _).row" &
    while [ "$(jobs -p | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
done < "$work/rows"
wait
while read -r name; do cat "$work/$(echo "$name" | tr / _).row"; done < "$work/rows"
