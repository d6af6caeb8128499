#!/usr/bin/env bash
# Peak memory of the board screen kept up for a long time, idle and under random play:
#   bench/soak_bench.sh [BUILD_DIR] [FRAMES...]
# BUILD_DIR defaults to build/release (made by scripts/run), FRAMES to 10000 50000 100000. Each run is one
#   merge-game --headless --fast --frames N
# on a fresh data folder (the start-up takes about 200 of the frames, the rest show the Game scene with the main
# board). "idle" touches nothing; "play" plays a random script (seeded, written by random_play below): drags and
# taps on the board's cells, taps anywhere on the screen, order claims and refreshes, and jumps of the scripted
# clock (--clock) so that energy recovers, timers finish and days turn. Prints each run's wall time, peak resident
# set and resident set at the end, then, per mode, how much the longest run ends above the shortest; exits 1 when
# that is more than SOAK_TOLERANCE_KIB (default 4096).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/common/time_v.sh"
build="${1:-$root/build/release}"
shift || true
frames=("$@")
[ "${#frames[@]}" -gt 0 ] || frames=(10000 50000 100000)
tolerance="${SOAK_TOLERANCE_KIB:-4096}"
game="$build/merge-game"
[ -x "$game" ] || { echo "no $game: build first (scripts/run or cmake --build)" >&2; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# random_play SEED FRAMES: a play script at least FRAMES frames long (each command is counted at the fewest
# frames it can take, so the script outlasts the run). The main board is 7 x 9 cells (column, row from the top),
# the screen 720 x 1280.
random_play() {
    awk -v seed="$1" -v frames="$2" 'BEGIN {
        srand(seed)
        n = 0
        while (n < frames) {
            r = rand()
            # most cells in the open lower six rows (the upper three start covered)
            c = int(rand() * 7); w = rand() < 0.8 ? 3 + int(rand() * 6) : int(rand() * 9)
            if (r < 0.35) {
                # mostly onto a neighbour (a merge or a swap), sometimes across the board
                if (rand() < 0.7) { c2 = c + int(rand() * 3) - 1; w2 = w + int(rand() * 3) - 1 }
                else { c2 = int(rand() * 7); w2 = int(rand() * 9) }
                c2 = c2 < 0 ? 0 : (c2 > 6 ? 6 : c2); w2 = w2 < 0 ? 0 : (w2 > 8 ? 8 : w2)
                m = 4 + int(rand() * 12)
                print "drag-cell", c, w, c2, w2, m
                n += m
            } else if (r < 0.65) {
                # select, then use (a generator makes an item, a box opens...)
                print "tap-cell", c, w; print "wait 10"; print "tap-cell", c, w
                n += 12
            } else if (r < 0.82) {
                # anywhere but the editor button in the bottom right corner (screen pixels, y up): the editor
                # is a scene of its own, and the soak is about the board screen
                do { x = int(rand() * 720); y = int(rand() * 1280) } while (x >= 560 && y < 150)
                print "tap", x, y
                n += 1
            } else if (r < 0.90) {
                print "claim-any"
            } else if (r < 0.95) {
                print "refresh-orders"
            } else {
                print "clock +" (60 + int(rand() * 1800))
            }
            wait = int(rand() * 20)
            if (wait > 0) { print "wait", wait; n += wait }
        }
    }'
}

# The game's resident set is sampled while it runs: the last sample (end_rss, within 0.2 s of the end) shows growth
# in the steady state that the start-up's own peak would hide from peak_rss.
declare -A end
run() {
    local mode="$1" n="$2"
    shift 2
    local report="$tmp/$mode-$n.time" last="" child="" sample=""
    bench_time_v "$report" "$game" --headless --fast --frames "$n" --seed 1 --log-level info \
        --assets "$root/assets" --data-dir "$tmp/data-$mode-$n" "$@" >"$tmp/$mode-$n.log" 2>&1 &
    local timer=$!
    while kill -0 "$timer" 2>/dev/null; do
        # merge-game runs under /usr/bin/time, which may itself run in a subshell of this one
        [ -n "$child" ] || child="$(pgrep -x merge-game -P "$timer,$(pgrep -d, -P "$timer" || true)" || true)"
        if [ -n "$child" ]; then
            sample="$(awk '/^VmRSS:/ {print $2}' "/proc/$child/status" 2>/dev/null || true)"
            [ -z "$sample" ] || last="$sample"
        fi
        sleep 0.2
    done
    if ! wait "$timer"; then
        echo "$mode $n frames: merge-game failed" >&2
        tail -20 "$tmp/$mode-$n.log" >&2
        exit 1
    fi
    if [ "$mode" = play ] && ! grep -qE 'play script: [1-9][0-9]* commands' "$tmp/$mode-$n.log"; then
        echo "$mode $n frames: the play script did not start" >&2
        exit 1
    fi
    end[$mode-$n]="${last:-0}"
    printf '%-5s frames=%-7s wall=%-8s peak_rss=%s KiB end_rss=%s KiB\n' "$mode" "$n" "$(bench_wall "$report")" \
        "$(bench_peak_rss "$report")" "${last:-?}"
}

for n in "${frames[@]}"; do
    run idle "$n"
done
for n in "${frames[@]}"; do
    random_play 1 "$n" >"$tmp/script-$n.play"
    run play "$n" --clock 2027-01-05T09:00 --play "$tmp/script-$n.play"
done

status=0
first="${frames[0]}"
last="${frames[${#frames[@]}-1]}"
for mode in idle play; do
    growth=$((end[$mode-$last] - end[$mode-$first]))
    verdict=flat
    if [ "$growth" -gt "$tolerance" ]; then
        verdict="GROWS"
        status=1
    fi
    printf '%-5s %s -> %s frames: %+d KiB (%s; tolerance %s KiB)\n' "$mode" "$first" "$last" "$growth" "$verdict" \
        "$tolerance"
done
exit "$status"
