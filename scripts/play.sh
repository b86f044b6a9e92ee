#!/usr/bin/env bash
# Installs what is missing, builds Quarnet and starts it. Extra arguments go to the game
# (for example --headless, --screen 240x320, --scale 2).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQN_BENCH=OFF
cmake --build build
if [ ! -x build/bin/quarnet ]; then
  echo "Built; the game executable is not part of this build yet." >&2
  exit 0
fi
exec build/bin/quarnet "$@"
