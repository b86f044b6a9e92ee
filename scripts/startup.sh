#!/usr/bin/env bash
# Start-up times of the real executable, headless on the real clock, at 240 x 320 and 480 x 640:
#   cold start: from just before the process is started to the capture of the first race frame
#     (a practice race given on the command line);
#   relaunch:   from the capture of the playing menu to the capture of the first race frame of
#     the instance the menu's start button relaunches (the tap, the menu's exit, the new
#     process, its race set-up and its first frame).
# Each figure ends at a capture file's modification time, so it includes writing that PNG.
# Prints the median and the range of RUNS runs (default 9).
# Usage: scripts/startup.sh [build dir] [runs]   (default: build; needs bin/quarnet)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-9}"
game="$build/bin/quarnet"
[ -x "$game" ] || { echo "startup.sh: no $game (build it first)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/cache"
cp -r "$build/resources" "$work/data/"

printf 'wait 1\ncapture first\nquit\n' >"$work/cold.script"
# The menus as the whole-game run goes through them (at 240 x 320), up to the playing menu's
# start button; taps are scaled to the screen.
sed -n '/^tap 190 300$/q;p' "$root/tests/e2e/scripts/game_full.script" >"$work/relaunch.menus"
printf 'tap 190 300\nwait 20\ncapture playing\ntap 190 292\npage ARG:goNow\nwait 1\n' \
  >>"$work/relaunch.menus"
printf 'capture first\nquit\n' >>"$work/relaunch.menus"
scaled() {
  awk -v f="$1" '$1 == "tap" { print "tap", $2 * f, $3 * f; next } { print }' "$work/relaunch.menus"
}

mtime() { stat -c %.6Y "$1"; }

# Runs the game once; waits for the chain to end (its log's "end" line).
play() {
  local script="$1" out="$2"
  shift 2
  rm -rf "$out"
  XDG_CACHE_HOME="$work/cache" SDL_AUDIODRIVER=dummy "$game" --headless \
    --data-dir "$work/data/resources" --seed 1 --script "$script" --capture-dir "$out" "$@" \
    >/dev/null 2>&1
  for _ in $(seq 200); do
    grep -qE '^instance [0-9]+ (end|stalled)' "$out/script.log" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "startup.sh: the run in $out did not end" >&2
  return 1
}

report() {
  sort -n | awk -v what="$1" '{ v[NR] = $1 } END {
    printf "%s  median %.0f ms  (%.0f - %.0f ms, %d runs)\n", what, v[int((NR + 1) / 2)], v[1], v[NR], NR }'
}

for size in 240x320 480x640; do
  scaled $((${size%%x*} / 240)) >"$work/relaunch.script"
  for _ in $(seq "$runs"); do
    start=$(date +%s.%N)
    play "$work/cold.script" "$work/cold" --screen "$size" ARG:exerciseNow/0,0,1,1,0,Ann_Lee
    awk -v a="$start" -v b="$(mtime "$work/cold/first.png")" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
  done | report "$size cold start to the first race frame"
  for _ in $(seq "$runs"); do
    play "$work/relaunch.script" "$work/relaunch" --screen "$size"
    awk -v a="$(mtime "$work/relaunch/playing.png")" -v b="$(mtime "$work/relaunch/first.png")" \
      'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
  done | report "$size menu to race relaunch"
done
