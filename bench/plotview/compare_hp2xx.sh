#!/usr/bin/env bash
# Renders the large plot (make_large_plot.py, on A0), or a plot file given with its paper, at
# 300 dpi with GARVINE's render tool and with hp2xx, in turn, several times, and prints each
# program's median wall time and peak memory (from /usr/bin/time) and the median of the paired
# time ratios.
# usage: bench/plotview/compare_hp2xx.sh [RUNS] [BUILD_DIR] [PLOT PAPER]
#        (default 5 runs, build-release; e.g. the full sheet the print benchmark writes into
#        BENCH_OUTPUT_DIR, full_sheet.plt, on A1)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${1:-5}
build=${2:-$here/../../build-release}
render="$build/tools/plotrender/plotrender"
[ -x "$render" ] || { echo "no $render: build the Release tree first" >&2; exit 2; }
command -v hp2xx >/dev/null || { echo "hp2xx is not installed" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
paper=A0
if [ $# -ge 4 ]; then
    cp "$3" "$work/large.plt"
    paper=$4
else
    /usr/bin/python3 "$here/make_large_plot.py" "$work/large.plt"
fi
echo "plot: $(stat -c %s "$work/large.plt") bytes; $(nproc) cores"

# One timed run: prints "seconds peak-KiB".
timed() {
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1
    cat "$work/time"
}

: >"$work/ours" && : >"$work/theirs"
for i in $(seq "$runs"); do
    timed "$render" --dpi 300 --model HP7585 --paper "$paper" "$work/large.plt" "$work/ours.png" >>"$work/ours"
    timed hp2xx -q -m png -t -d 300 -f "$work/hp2xx.png" "$work/large.plt" >>"$work/theirs"
    echo "run $i: ours $(tail -1 "$work/ours"), hp2xx $(tail -1 "$work/theirs")  (s KiB)"
done

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ours_s=$(awk '{print $1}' "$work/ours" | median)
theirs_s=$(awk '{print $1}' "$work/theirs" | median)
ours_m=$(awk '{print $2}' "$work/ours" | median)
theirs_m=$(awk '{print $2}' "$work/theirs" | median)
ratio=$(paste "$work/ours" "$work/theirs" | awk '{print $3 / $1}' | median)
echo "median time: plotrender ${ours_s} s, hp2xx ${theirs_s} s; median ratio hp2xx/plotrender ${ratio}"
awk -v a="$ours_m" -v b="$theirs_m" \
    'BEGIN {printf "median peak memory: plotrender %.0f MiB, hp2xx %.0f MiB\n", a / 1024, b / 1024}'
