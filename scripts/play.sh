#!/usr/bin/env bash
# Installs what is missing, builds Quarnet and starts it. Extra arguments go to the game
# (for example --headless, --screen 240x320, --scale 2).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQN_BENCH=OFF -DQN_TESTS=OFF
cmake --build build
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
  # No display to play on: run the headless demo (main menu, playing menu, a practice run and
  # back) on a copy of the resources, and leave its pictures behind.
  out="${QN_DEMO_DIR:-$PWD/build/demo}"
  rm -rf "$out"
  mkdir -p "$out/data"
  cp -r build/resources "$out/data/"
  echo "No display: running the headless demo; its pictures go to $out"
  build/bin/quarnet --headless --screen 240x320 --fixed-step 40 --seed 1 \
    --data-dir "$out/data/resources" --script tests/e2e/scripts/game_demo.script \
    --capture-dir "$out" ARG:MainMenu
  # The chain of instances ends with an "end" line in its log.
  for _ in $(seq 1500); do
    grep -q ' end$' "$out/script.log" 2>/dev/null && break
    sleep 0.2
  done
  echo "pages visited: $(grep -o 'start: .*' "$out/script.log" | cut -d' ' -f2 | tr '\n' ' ')"
  echo "pictures: $(ls "$out"/*.png | wc -l) in $out"
  exit 0
fi
exec build/bin/quarnet "$@"
