#!/usr/bin/env bash
# Peak heap of a headless practice race at 240 x 320 and 480 x 640 under valgrind massif.
# Usage: scripts/heap.sh [build dir]   (default: build; needs bin/quarnet and its resources)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
game="$build/bin/quarnet"
command -v valgrind >/dev/null || { echo "heap.sh: valgrind is not installed" >&2; exit 1; }
[ -x "$game" ] || { echo "heap.sh: no $game (build it first)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Under way for 100 frames of the virtual clock, then out.
printf 'wait 100\nquit\n' >"$work/race.script"
for size in 240x320 480x640; do
  out="$work/massif.$size"
  valgrind --tool=massif --massif-out-file="$out" --pages-as-heap=no \
    "$game" --headless --screen "$size" --fixed-step 40 --seed 1 \
    --script "$work/race.script" --capture-dir "$work/captures.$size" \
    ARG:exerciseNow/0,0,1,1,0,Ann_Lee >"$work/log.$size" 2>&1 || true
  peak=$(grep -E '^mem_heap_B=' "$out" | cut -d= -f2 | sort -n | tail -1)
  extra=$(awk -F= -v p="$peak" '/^mem_heap_B=/{h=$2} /^mem_heap_extra_B=/{if (h==p) print $2}' "$out" | head -1)
  awk -v s="$size" -v p="$peak" -v e="${extra:-0}" \
    'BEGIN { printf "%s  peak heap %.2f MB (%d bytes, +%d bytes allocator overhead)\n", s, p / 1e6, p, e }'
done
