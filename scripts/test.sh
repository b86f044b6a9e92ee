#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, runs every test (the real-window
# ones in SDL windows on an X server of their own, Xvfb), fuzzes every target briefly, then
# builds the unit tests once more under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQN_WERROR=ON -DQN_XVFB_TESTS=ON
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"

# Fuzz smoke: every fuzz target over its seed corpus (made from the project's content), then
# mutations from a fixed seed: 20000 inputs or 8 s each. The loaders' size limits are lowered
# inside the targets; the sanitizers keep no allocation stacks, so each target runs thousands
# of inputs a second.
mkdir -p build-fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQN_FUZZ=ON -DQN_BENCH=OFF > build-fuzz/configure.log 2>&1 || { cat build-fuzz/configure.log; exit 1; }
fuzzers=$(sed -n 's/^build \(bin\/qn_fuzz_[a-z0-9_]*\):.*/\1/p' build-fuzz/build.ninja | sort -u)
cmake --build build-fuzz -j "$jobs" --target qn_fuzz_corpus $(for f in $fuzzers; do basename "$f"; done)
for f in $fuzzers; do
  name=$(basename "$f")
  echo "fuzzing $name"
  rm -rf "build-fuzz/smoke/$name" && mkdir -p "build-fuzz/smoke/$name"
  ASAN_OPTIONS=malloc_context_size=0:max_malloc_fill_size=0:quarantine_size_mb=16 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
    "build-fuzz/$f" "build-fuzz/smoke/$name" "build-fuzz/fuzz-corpus/${name#qn_fuzz_}" \
    -runs=20000 -max_total_time=8 -max_len=4096 -seed=1 -artifact_prefix=build-fuzz/ \
    > "build-fuzz/$name.log" 2>&1 || { tail -40 "build-fuzz/$name.log"; exit 1; }
done
echo "fuzz smoke: $(echo $fuzzers | wc -w) targets clean"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQN_WERROR=ON -DQN_SANITIZE=ON -DQN_BENCH=OFF
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs" -L unit
