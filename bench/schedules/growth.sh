#!/usr/bin/env bash
# The growth of the fittings list's load from half the table limits to the whole (tenths 5 and
# 10), each size timed in a process of its own, the two in turn, ROUNDS times (so a change of
# the host's load meets both alike); a process's figure is its benchmark's mean over the
# iterations it runs. Printed: each size's median and minimum, wall and CPU, and the slope
# log2(t10 / t5) of the medians, of the minima and the median of the rounds' slopes, against
# the goal: the slope of n log n from n to 2n, 1 + log2(ln 2n / ln n), plus 0.05, with n the
# plan elements of a floor at the smaller size (1500).
# usage: bench/schedules/growth.sh [ROUNDS] [BUILD_DIR] [BENCHMARK]
#   (default 7 rounds, build, BM_ListLoadFullSet); run it under taskset to pin it to one core.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rounds=${1:-7}
build=${2:-$here/../../build}
name=${3:-BM_ListLoadFullSet}
bench="$build/bench/schedules/bench_schedules"
[ -x "$bench" ] || { echo "no $bench: build bench_schedules first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# One size in a process of its own: "wall cpu" in milliseconds.
one() {
    "$bench" --benchmark_filter="^$name/tenths:$1\$" --benchmark_format=csv 2>/dev/null |
        awk -F, -v n="\"$name/tenths:$1\"" '$1 == n {print $3 + 0, $4 + 0}'
}
for r in $(seq "$rounds"); do
    for t in 5 10; do one "$t" >>"$work/$t"; done
done
paste "$work/5" "$work/10" >"$work/pairs"
stats() {  # column of a file: median and minimum
    sort -g | awk '{v[NR] = $1} END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1]}'
}
read -r w5 w5min < <(cut -d' ' -f1 "$work/5" | stats)
read -r c5 c5min < <(cut -d' ' -f2 "$work/5" | stats)
read -r w10 w10min < <(cut -d' ' -f1 "$work/10" | stats)
read -r c10 c10min < <(cut -d' ' -f2 "$work/10" | stats)
read -r slopes _ < <(awk '{print log($3 / $1) / log(2)}' "$work/pairs" | stats)
awk -v r="$rounds" -v w5="$w5" -v w5m="$w5min" -v c5="$c5" -v c5m="$c5min" \
    -v w10="$w10" -v w10m="$w10min" -v c10="$c10" -v c10m="$c10min" -v s="$slopes" 'BEGIN {
    n = 1500
    goal = 1 + log(log(2 * n) / log(n)) / log(2) + 0.05
    printf "%s, %d rounds, each size a process of its own, in turn\n", "'"$name"'", r
    printf "%-10s %12s %12s %12s %12s\n", "size", "wall median", "wall min", "cpu median", "cpu min"
    printf "%-10s %12.2f %12.2f %12.2f %12.2f\n", "tenths:5", w5, w5m, c5, c5m
    printf "%-10s %12.2f %12.2f %12.2f %12.2f\n", "tenths:10", w10, w10m, c10, c10m
    printf "slope of the wall medians %.3f, of the minima %.3f, median of the rounds %.3f\n",
        log(w10 / w5) / log(2), log(w10m / w5m) / log(2), s
    printf "goal: at most %.3f (n log n from n = %d to 2n, plus 0.05)\n", goal, n
}'
