#!/usr/bin/env bash
# fuzz_run.sh SEEDS_ROOT BINARY: one bounded run of a fuzz target from a copy of its seed inputs
# (SEEDS_ROOT/<name>/), for SUITE_FUZZ_SECONDS (10) seconds; on a failure its log is shown. An
# input that runs longer than the target's time limit (BINARY.timeout, else 10 seconds) fails.
set -euo pipefail
seeds_root=$1 bin=$2
name=$(basename "$bin")
limit=10
[ -f "$bin.timeout" ] && limit=$(cat "$bin.timeout")
work=$(mktemp -d)
trap 'rm -rf "$work" "$work.log"' EXIT
[ -d "$seeds_root/$name" ] && cp -r "$seeds_root/$name/." "$work/"
start=$SECONDS
if ! ASAN_OPTIONS=detect_leaks=0 "$bin" -max_total_time="${SUITE_FUZZ_SECONDS:-10}" -rss_limit_mb=2048 \
  -timeout="$limit" "$work" >"$work.log" 2>&1; then
  echo "fuzz: $name FAILED"
  tail -50 "$work.log"
  exit 1
fi
echo "fuzz: $name passed ($((SECONDS - start)) s, $(grep -o 'Done [0-9]* runs' "$work.log" | tail -1))"
