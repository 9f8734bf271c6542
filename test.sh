#!/usr/bin/env bash
# Install what is missing, build, and run every test offscreen; then one instrumented build
# (AddressSanitizer, UndefinedBehaviorSanitizer and the fuzzers' coverage, with clang) that
# serves both the hostile-input tests and a bounded run of each fuzz target.
# Each stage prints how long it took, and the whole list is printed again at the end.
set -euo pipefail
SUITE_ROOT=$(cd "$(dirname "$0")" && pwd)
. "$SUITE_ROOT/scripts/common.sh"
trap suite_stage_summary EXIT

suite_stage install suite_install
suite_stage locales suite_locales
suite_compiler_cache
suite_stage build suite_build "$SUITE_ROOT/build"
export QT_QPA_PLATFORM=offscreen
suite_stage tests suite_ctest "$SUITE_ROOT/build"
suite_stage install-check bash "$SUITE_ROOT/scripts/install_check.sh" "$SUITE_ROOT/build"
suite_stage package suite_package "$SUITE_ROOT/build"

if command -v clang++ >/dev/null; then
  suite_stage instrumented-build suite_build_instrumented "$SUITE_ROOT/build-check"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    suite_stage sanitizer-tests suite_ctest "$SUITE_ROOT/build-check"
  suite_stage fuzz suite_fuzz_runs "$SUITE_ROOT/build-check"
else
  echo "note: no clang; the sanitizer tests and the fuzz runs were not run"
fi
