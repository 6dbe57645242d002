#!/usr/bin/env bash
# Builds the fuzz targets (Clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a budget of seconds.
#
#   tools/fuzz.sh [seconds] [target ...]     default: 300 s, every target
#
# Targets run side by side, one per core. Each starts from its seed corpus
# (tests/fuzz/corpus/<target>) and grows a working corpus in
# build-fuzz/corpus/<target>; a finding is written to
# build-fuzz/findings/<target>/ and its log to build-fuzz/logs/<target>.log.
# Minimise a finding with
#   build-fuzz/fuzz/fuzz_<target> -minimize_crash=1 -runs=10000 <file>
# and keep the small input in the seed corpus once its cause is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

budget=${1:-300}
[ $# -gt 0 ] && shift
bash tools/install_packages.sh clang libclang-rt-14-dev

build=build-fuzz
if [ ! -f $build/CMakeCache.txt ]; then
  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPURLEX_FUZZ=ON -DPURLEX_TESTS=OFF
fi
if [ $# -gt 0 ]; then
  targets=("$@")
  cmake --build $build --target "${targets[@]/#/fuzz_}"
else
  cmake --build $build --target purlex_fuzzers
  targets=()
  for f in $build/fuzz/fuzz_*; do targets+=("$(basename "$f" | sed 's/^fuzz_//')"); done
fi

run_one() {
  local name=$1 budget=$2 build=$3
  mkdir -p "$build/corpus/$name" "$build/findings/$name" "$build/logs"
  rm -f "$build/findings/$name"/*
  # Leaks count as findings; an input may take at most 10 s and 2 GB.
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     "$build/fuzz/fuzz_$name" -max_total_time="$budget" -timeout=10 -rss_limit_mb=2048 \
       -malloc_limit_mb=1024 -print_final_stats=1 \
       -artifact_prefix="$build/findings/$name/" \
       "$build/corpus/$name" "tests/fuzz/corpus/$name" > "$build/logs/$name.log" 2>&1; then
    echo "$name: no finding in ${budget} s ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$name.log" | grep -o '[0-9]*$') runs)"
  else
    echo "$name: FINDING, see $build/logs/$name.log and $build/findings/$name/"
    return 1
  fi
}
export -f run_one

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c "run_one {} $budget $build" || status=1
exit $status
