#!/usr/bin/env bash
# The rasteriser beside Mesa's llvmpipe (OSMesa) on the triangles of one real race frame: one
# llvmpipe thread pinned to one core, then all threads; each run prints ours, llvmpipe and the
# store-loop floor in ms and their ratios (gl/ours: how many times faster ours is).
# Usage: scripts/peer_bench.sh [build dir, default build-rel] [core, default 5]
set -euo pipefail
build=${1:-build-rel}
core=${2:-5}
bench="$build/bin/qn_bench"
[ -x "$bench" ] || { echo "no $bench: build the benchmarks first" >&2; exit 1; }
for bpp in 16 32; do
  echo "== one llvmpipe thread (LP_NUM_THREADS=0), core $core, $bpp bits"
  LP_NUM_THREADS=0 taskset -c "$core" "$bench" --benchmark_filter="peerFrame/.*bpp:$bpp" \
    --benchmark_min_time=1 2>&1 | grep -E 'peerFrame|skipped|error'
  echo "== all llvmpipe threads ($(nproc) processors), $bpp bits"
  env -u LP_NUM_THREADS "$bench" --benchmark_filter="peerFrame/.*bpp:$bpp" \
    --benchmark_min_time=1 2>&1 | grep -E 'peerFrame|skipped|error'
done
