#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, runs every test (the real-window
# ones in SDL windows on an X server of their own, Xvfb), fuzzes the
# decoders briefly, then builds the unit tests once more under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQN_WERROR=ON -DQN_XVFB_TESTS=ON
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"

# Fuzz smoke: every decoder target from a fixed seed, 200000 inputs or 20 s each.
mkdir -p build-fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQN_FUZZ=ON -DQN_BENCH=OFF > build-fuzz/configure.log 2>&1 || { cat build-fuzz/configure.log; exit 1; }
fuzzers=$(sed -n 's/^build \(bin\/qn_fuzz_[a-z0-9_]*\):.*/\1/p' build-fuzz/build.ninja | sort -u)
cmake --build build-fuzz -j "$jobs" --target $(for f in $fuzzers; do basename "$f"; done)
for f in $fuzzers; do
  echo "fuzzing $(basename "$f")"
  "build-fuzz/$f" -runs=200000 -max_total_time=20 -max_len=4096 -seed=1 -artifact_prefix=build-fuzz/ \
    > "build-fuzz/$(basename "$f").log" 2>&1 || { tail -40 "build-fuzz/$(basename "$f").log"; exit 1; }
done
echo "fuzz smoke: $(echo $fuzzers | wc -w) targets clean"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQN_WERROR=ON -DQN_SANITIZE=ON -DQN_BENCH=OFF
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs" -L unit
