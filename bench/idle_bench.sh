#!/usr/bin/env bash
# The CPU an idle board screen costs in a window: the game in a window under Xvfb (vsync on, SDL's software
# renderer, a fresh data folder, the guide off), left alone on the board screen, its process's CPU time
# (utime + stime of /proc/PID/stat) measured over SECONDS and printed as a share of one core:
#   bench/idle_bench.sh [BUILD_DIR] [SECONDS]
# BUILD_DIR defaults to build/plain, SECONDS to 30. IDLE_SETTLE (seconds, default 8) is the wait from the
# launch to the start of the measurement; IDLE_SHOT=FILE writes the window's picture (xwd) at the end, to see
# that the board screen was the one measured; IDLE_FRAMEBUFFER=sdl, see below. Needs Xvfb.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/plain}"
seconds="${2:-30}"
settle="${IDLE_SETTLE:-8}"
game="$build/merge-game"
[ -x "$game" ] || { echo "no $game: build first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }

tmp="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

# A display nobody uses: no lock file and no socket.
display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || { echo "no free X display between :90 and :140" >&2; exit 1; }
Xvfb "$display" -screen 0 720x1280x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done
[ -e "/tmp/.X11-unix/X${display#:}" ] || { echo "Xvfb did not start on $display" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }

# The window's surface is shown without OpenGL (SDL would show it through a texture of a software OpenGL renderer
# under Xvfb); IDLE_FRAMEBUFFER=sdl leaves that choice to SDL and the game.
framebuffer=(SDL_FRAMEBUFFER_ACCELERATION=0)
[ "${IDLE_FRAMEBUFFER:-}" = "sdl" ] && framebuffer=()
env DISPLAY="$display" SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "${framebuffer[@]}" \
    "$game" --assets "$root/assets" --data-dir "$tmp/data" --seed 1 --no-guide --log-level info \
    >"$tmp/game.log" 2>&1 &
game_pid=$!
sleep "$settle"
kill -0 "$game_pid" 2>/dev/null || { echo "the game ended early:" >&2; tail -20 "$tmp/game.log" >&2; exit 1; }

# utime + stime in clock ticks (fields 14 and 15; the name in field 2 has no spaces here).
ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
hz="$(getconf CLK_TCK)"
t0="$(ticks)"
w0="$(date +%s.%N)"
sleep "$seconds"
t1="$(ticks)"
w1="$(date +%s.%N)"

if [ -n "${IDLE_SHOT:-}" ] && command -v xwd >/dev/null; then
    DISPLAY="$display" xwd -root -silent >"$tmp/shot.xwd" && cp "$tmp/shot.xwd" "$IDLE_SHOT"
fi
renderer="$(grep -o 'renderer [^,]*' "$tmp/game.log" | head -1 || true)"
awk -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" -v hz="$hz" -v r="${renderer:-renderer not logged}" \
    'BEGIN { cpu = (t1 - t0) / hz; wall = w1 - w0;
             printf "idle board screen: cpu=%.2f s over wall=%.1f s, %.3f of one core (%s)\n", cpu, wall, cpu / wall, r }'
