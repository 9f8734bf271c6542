#!/usr/bin/env bash
# Install what is missing, build, and run every test offscreen; then the sanitizer build of the
# hostile-input tests and a bounded run of each fuzz target.
set -euo pipefail
SUITE_ROOT=$(cd "$(dirname "$0")" && pwd)
. "$SUITE_ROOT/scripts/common.sh"
suite_install
suite_locales
suite_compiler_cache
suite_build "$SUITE_ROOT/build"
export QT_QPA_PLATFORM=offscreen
(cd "$SUITE_ROOT/build" && ctest --output-on-failure -j "$(suite_jobs)")

# Hostile inputs under AddressSanitizer and UndefinedBehaviorSanitizer.
if grep -rqs --include=CMakeLists.txt 'SANITIZE' "$SUITE_ROOT/tests"; then
  cmake -S "$SUITE_ROOT" -B "$SUITE_ROOT/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON >/dev/null
  cmake --build "$SUITE_ROOT/build-asan" -j "$(suite_jobs)" --target sanitized_tests
  (cd "$SUITE_ROOT/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$(suite_jobs)")
fi

# Each fuzz target for a few seconds from its seed inputs (clang only).
if command -v clang++ >/dev/null && grep -rqs --include=CMakeLists.txt 'suite_fuzz' "$SUITE_ROOT"; then
  cmake -S "$SUITE_ROOT" -B "$SUITE_ROOT/build-fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_FUZZ=ON >/dev/null
  cmake --build "$SUITE_ROOT/build-fuzz" -j "$(suite_jobs)" --target fuzz_targets
  for bin in $(find "$SUITE_ROOT/build-fuzz" -type f -executable -name 'fuzz_*'); do
    name=$(basename "$bin")
    seeds="$SUITE_ROOT/tests/data/fuzz/$name"
    work=$(mktemp -d)
    [ -d "$seeds" ] && cp -r "$seeds/." "$work/"
    echo "fuzz: $name"
    ASAN_OPTIONS=detect_leaks=0 "$bin" -max_total_time="${SUITE_FUZZ_SECONDS:-15}" -rss_limit_mb=2048 \
      -timeout=10 "$work" >"$work.log" 2>&1 || { tail -50 "$work.log"; exit 1; }
    rm -rf "$work" "$work.log"
  done
fi

