#!/usr/bin/env bash
# Pennwyl's picture commands (paint_ops) against ImageMagick 6's convert, one thread, on the
# same 10000 × 7071 plan bitmap: the rooms view of the sample house's ground floor rendered by
# planrender, cut to the house, its grid taken out and enlarged without smoothing. Each row is
# timed as a whole program by its processor time (user and system) with /usr/bin/time, the two
# in turn, RUNS times; printed are the medians and the median of the paired ratios
# convert / paint_ops (above 1: Pennwyl is faster), and "op" figures that take off each
# program's own time to read the picture (the "read" row). Neither program writes its result
# (convert writes to null:) but in the "save" row, where each writes the picture read as a
# 24-bit BMP over the file of its last run. The flood rows also check that both fill the same
# pixels.
# usage: bench/paint/compare_convert.sh [RUNS] [BUILD_DIR]   (default 5 runs, build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${1:-5}
build=${2:-$here/../../build}
ops="$build/bench/paint/paint_ops"
render="$build/tools/planrender/planrender"
for tool in "$ops" "$render"; do
    [ -x "$tool" ] || { echo "no $tool: build paint_ops and planrender first" >&2; exit 2; }
done
command -v convert >/dev/null || { echo "ImageMagick's convert is not installed" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
# Debian's ImageMagick policy (256 MiB of memory, 1 GiB of disk) cannot hold this picture: a
# policy of our own, searched first, gives it room in memory.
cat >"$work/policy.xml" <<'POLICY'
<policymap>
  <policy domain="resource" name="memory" value="8GiB"/>
  <policy domain="resource" name="map" value="8GiB"/>
  <policy domain="resource" name="area" value="4GP"/>
  <policy domain="resource" name="disk" value="16GiB"/>
</policymap>
POLICY
export MAGICK_CONFIGURE_PATH=$work

"$render" "$here/../../tests/data/house" HOUSE --floor 1 --mode 1 --size 4000x2828 \
    "$work/plan.png" >/dev/null
convert "$work/plan.png" -crop 1046x740+1350+720 +repage -fill white -opaque '#CCCCCC' \
    -filter point -resize '10000x7071!' -type TrueColor "BMP3:$work/plan.bmp"
plan="$work/plan.bmp"
read -r rx ry < <("$ops" seeds "$plan" - 1 1)
echo "plan bitmap: 10000 x 7071, largest room at $rx,$ry, exterior at 1,1; $(nproc) cores"

# The same flood in both programs fills the same pixels.
for seed in "$rx $ry" "1 1"; do
    set -- $seed
    ours=$("$ops" flood "$plan" - "$1" "$2")
    theirs=$(convert -limit thread 1 "$plan" -fill red -draw "color $1,$2 floodfill" \
        -fill black +opaque red -fill white -opaque red -precision 12 -format '%[fx:mean*w*h]' info:)
    echo "flood at $1,$2: paint_ops $ours pixels, convert $theirs pixels"
done

ex=1000 ey=700 ew=8000 eh=5600
rows=(
    "read|read|"
    "save|read $work/ours.bmp||$work/theirs.bmp"
    "flood, largest room|flood - $rx $ry|-fill red -draw color_${rx},${ry}_floodfill"
    "flood, exterior|flood - 1 1|-fill red -draw color_1,1_floodfill"
    "gradation in an ellipse|gradation - $ex $ey $ew $eh|( -size ${ew}x${eh} gradient:red-blue ) ( -size ${ew}x${eh} xc:black -fill white -draw ellipse_$((ew / 2)),$((eh / 2))_$((ew / 2)),$((eh / 2))_0,360 ) -geometry +${ex}+${ey} -composite"
    "invert|invert -|-negate"
    "gamma 1.5|gamma - 150|-gamma 1.5"
    "256 colours|colors256 -|+dither -colors 256"
    "rotate 30°|rotate - 3000|-rotate 30"
    "resize 50 %|resize50 -|-resize 50%"
)

# A run's processor time, user and system, in seconds.
timed() {
    /usr/bin/time -f "%U %S" -o "$work/time" "$@" >/dev/null 2>&1
    tail -n 1 "$work/time" | awk '{printf "%.2f\n", $1 + $2}'
}
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

printf "%-24s %10s %10s %8s %10s %10s %8s\n" row paint_ops convert ratio "op ours" "op conv" "op ratio"
base_ours=0 base_theirs=0
for row in "${rows[@]}"; do
    IFS='|' read -r name ourargs theirargs theirout <<<"$row"
    read -r -a a <<<"$ourargs"
    # convert's arguments: words split at blanks, "_" standing for a blank inside a word.
    b=()
    for w in $theirargs; do b+=("${w//_/ }"); done
    : >"$work/ours" && : >"$work/theirs"
    "$ops" "${a[0]}" "$plan" "${a[@]:1}" >/dev/null  # warm-up
    for i in $(seq "$runs"); do
        timed "$ops" "${a[0]}" "$plan" "${a[@]:1}" >>"$work/ours"
        timed convert -limit thread 1 "$plan" "${b[@]}" "${theirout:-null:}" >>"$work/theirs"
    done
    o=$(median <"$work/ours")
    t=$(median <"$work/theirs")
    r=$(paste "$work/ours" "$work/theirs" | awk '{print $2 / $1}' | median)
    if [ "$name" = read ]; then
        base_ours=$o base_theirs=$t
        printf "%-24s %10s %10s %8.2f\n" "$name" "$o" "$t" "$r"
    else
        awk -v n="$name" -v o="$o" -v t="$t" -v r="$r" -v bo="$base_ours" -v bt="$base_theirs" \
            'BEGIN {oo = o - bo; ot = t - bt; printf "%-24s %10s %10s %8.2f %10.2f %10.2f %8.2f\n", n, o, t, r, oo, ot, (oo > 0.005 ? ot / oo : 0)}'
    fi
done
