#!/usr/bin/env bash
# Whole-process time and peak memory of the game run headless:
#   bench/process_bench.sh [BUILD_DIR] [FRAMES]
# BUILD_DIR defaults to build/release (made by scripts/run), FRAMES to 600. Runs twice: with the
# recording renderer (nothing drawn for real) and with the software renderer writing a screenshot.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
frames="${2:-600}"
game="$build/merge-game"
[ -x "$game" ] || { echo "no $game: build first (scripts/run or cmake --build)" >&2; exit 1; }
source "$root/bench/common/time_v.sh"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

measure() {
    local name="$1"
    shift
    bench_time_v "$tmp/$name.txt" "$game" --headless --fast --frames "$frames" --seed 1 --log-level warn \
        --assets "$root/assets" --data-dir "$tmp/data-$name" "$@" >/dev/null 2>&1
    printf '%-10s frames=%s wall=%s peak_rss=%s KiB\n' "$name" "$frames" "$(bench_wall "$tmp/$name.txt")" \
        "$(bench_peak_rss "$tmp/$name.txt")"
}

measure recording
measure software --screenshot "$tmp/shot.png"
