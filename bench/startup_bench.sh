#!/usr/bin/env bash
# Whole-process time and peak memory of the start-up, from launch to the first frame of the Game scene:
#   bench/startup_bench.sh [BUILD_DIR] [RUNS]
# BUILD_DIR defaults to build/release (made by scripts/run), RUNS to 5. Each run is
#   merge-game --headless --fast --quit-after-start
# with the shipped content: the splash, the start-up sequence (its 3-second loading bar on the fast clock, 1/60 s a
# frame) and the switch to the Game scene with the main board laid out, then the game quits. The first run uses a
# fresh data folder, the others the folder the first one left (an existing save). Prints each run and the median.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
runs="${2:-5}"
game="$build/merge-game"
[ -x "$game" ] || { echo "no $game: build first (scripts/run or cmake --build)" >&2; exit 1; }
source "$root/bench/common/time_v.sh"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

walls=()
rsss=()
for i in $(seq 1 "$runs"); do
    bench_time_v "$tmp/time.txt" "$game" --headless --fast --quit-after-start --seed 1 --log-level info \
        --assets "$root/assets" --data-dir "$tmp/data" 2>"$tmp/run.txt" >"$tmp/out.txt"
    wall="$(bench_wall "$tmp/time.txt")"
    rss="$(bench_peak_rss "$tmp/time.txt")"
    frame="$(grep -ohE 'the Game scene is shown \(frame [0-9]+\)' "$tmp/run.txt" "$tmp/out.txt" | head -1 | grep -oE '[0-9]+' || true)"
    [ -n "$frame" ] || { echo "run $i did not reach the Game scene" >&2; cat "$tmp/run.txt" >&2; exit 1; }
    kind=existing
    [ "$i" -eq 1 ] && kind=fresh
    printf 'run %d (%s data) frames=%s wall=%s peak_rss=%s KiB\n' "$i" "$kind" "$frame" "$wall" "$rss"
    walls+=("$wall")
    rsss+=("$rss")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# m:ss.cc -> seconds
secs=()
for w in "${walls[@]}"; do secs+=("$(echo "$w" | awk -F: '{print $(NF-1)*60 + $NF}')"); done
printf 'median wall=%ss median peak_rss=%s KiB\n' "$(median "${secs[@]}")" "$(median "${rsss[@]}")"
