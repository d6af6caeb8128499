#!/usr/bin/env bash
# Peak memory of loading every configuration table and an existing save once, with the shipped content and with
# the content set 20 times larger:
#   bench/config_memory.sh [BUILD_DIR]
# BUILD_DIR defaults to build. "none" is the process and its context alone, loading nothing. peak_rss_kib is the
# process's own ru_maxrss after the load (the save is written beforehand by a child process); time_rss_kib is
# what /usr/bin/time -v reports for the whole run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
bench="$build/bench/core_bench"
[ -x "$bench" ] || { echo "no $bench: build first (ninja -C $build core_bench)" >&2; exit 1; }
source "$root/bench/common/time_v.sh"
tmp="$(mktemp)"
trap 'rm -f "$tmp"' EXIT

for size in none shipped x20; do
    line="$(bench_time_v "$tmp" "$bench" --memory "$size")"
    printf '%s time_rss_kib=%s wall=%s\n' "$line" "$(bench_peak_rss "$tmp")" "$(bench_wall "$tmp")"
done
