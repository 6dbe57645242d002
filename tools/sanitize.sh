#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the whole test suite, the seed corpora of the fuzz targets among it.
#
#   tools/sanitize.sh [gcc|clang]     default: gcc
#
# Any memory fault, leak or undefined behaviour stops its test and fails it.
set -euo pipefail
cd "$(dirname "$0")/.."

compiler=${1:-gcc}
case $compiler in
  gcc) cc=gcc; cxx=g++; extra=() ;;
  clang) cc=clang; cxx=clang++; extra=(clang libclang-rt-14-dev) ;;
  *) echo "usage: $0 [gcc|clang]" >&2; exit 2 ;;
esac
bash tools/install_packages.sh "${extra[@]}"

build=build-sanitize-$compiler
# Configured on every run: a folder configured earlier keeps the settings
# given here (the longer time limit above all), whatever its cache holds.
# -Og with line tables only: optimised enough for the sanitizers, and on
# two cores a third cheaper to build than -O1 (the test files above all);
# reports still name file and line.
flags="-Og -g1 -DNDEBUG"
cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
  -DCMAKE_C_COMPILER=$cc -DCMAKE_CXX_COMPILER=$cxx -DPURLEX_SANITIZE=ON -DPURLEX_TEST_TIMEOUT=1200
cmake --build $build
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:suppressions=$PWD/tools/asan.supp
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
QT_QPA_PLATFORM=offscreen ctest --test-dir $build --output-on-failure --parallel "$(nproc)"
