#!/usr/bin/env bash
# A fuzzing campaign: scripts/fuzz.sh TARGET MINUTES [extra libFuzzer options]
#
# TARGET is a fuzz target's short name (bmp, gif, jpeg, max3ds, properties, template, wave,
# zip, score, script). Builds the fuzz targets and their seed corpora in build-fuzz (clang,
# -DQN_FUZZ=ON), then runs the target on one core for MINUTES minutes. New inputs go to
# fuzz/corpus/TARGET (kept between campaigns, the seeds are read from build-fuzz/fuzz-corpus),
# crashes and slow inputs to fuzz/findings/TARGET, the log to fuzz/logs/TARGET.log; the last
# lines of the log give the inputs run.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET MINUTES [libFuzzer options]" >&2
  exit 2
fi
target=$1
minutes=$2
shift 2
build=${QN_FUZZ_BUILD:-build-fuzz}
if [ ! -f "$build/build.ninja" ]; then
  mkdir -p "$build"
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQN_FUZZ=ON -DQN_BENCH=OFF > "$build/configure.log"
fi
if [ -z "${QN_FUZZ_NO_BUILD:-}" ]; then
  cmake --build "$build" --target "qn_fuzz_$target" qn_fuzz_corpus > /dev/null
fi
# What the sanitizers keep per allocation costs more than the code under test: no stacks of
# allocations, no fill, a small quarantine. Leaks of the font libraries are theirs.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0:max_malloc_fill_size=0:quarantine_size_mb=16}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
# Inputs longer than this add time, not paths.
case $target in
  properties|score|script|template) max_len=1024 ;;
  *) max_len=4096 ;;
esac
corpus=fuzz/corpus/$target
findings=fuzz/findings/$target
mkdir -p "$corpus" "$findings" fuzz/logs
seconds=$((minutes * 60))
set +e
"$build/bin/qn_fuzz_$target" "$corpus" "$build/fuzz-corpus/$target" \
  -max_total_time="$seconds" -artifact_prefix="$findings/" -print_final_stats=1 \
  -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" "$@" > "fuzz/logs/$target.log" 2>&1
status=$?
set -e
grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added)' \
  "fuzz/logs/$target.log" || tail -20 "fuzz/logs/$target.log"
crashes=$(find "$findings" -name 'crash-*' -o -name 'leak-*' -o -name 'oom-*' -o -name 'timeout-*' | wc -l)
echo "$target: $crashes findings in $findings (exit $status)"
exit $status
