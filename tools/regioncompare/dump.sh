#!/bin/sh
# dump.sh BUILD OUT [--detail]: the drawings a build derives, as element lists, for regioncompare
# and the detailed plan's reference. The corpus, the sample house and the small test houses are
# entered through the click road and saved into OUT/sets; the stored sets of tests/data are copied
# there too (but with --detail). For each set NAME, its detailed-plan floors go to
# OUT/NAME/floorN.txt and, but with --detail, its elevation faces with ridge tiles to
# OUT/NAME/faceN.txt and without them to OUT/NAME/no-ridge-tiles/faceN.txt. The sets are drawn two
# at a time ($DUMP_JOBS to change it).
set -eu
build=$(cd "$1" && pwd)
out=$2
detail=${3:-}
src=$(cd "$(dirname "$0")/../.." && pwd)
sets="$out/sets"
mkdir -p "$sets"
export QT_QPA_PLATFORM=offscreen
for what in --corpus --sample --corners; do
  "$build/tools/testhouses/testhouses" "$what" "$sets" >/dev/null
done
if [ "$detail" != --detail ]; then
  find "$src/tests/data" -name '*.M1' | while read -r m1; do
    for f in "$(dirname "$m1")/$(basename "$m1" .M1)".*; do cp "$f" "$sets/"; done
  done
fi
for m1 in "$sets"/*.M1; do basename "$m1" .M1; done |
  xargs -P "${DUMP_JOBS:-2}" -I NAME sh -c '
    mkdir -p "$1/NAME"
    "$2/tools/detailrender/detailrender" "$3" NAME "$1/NAME" --elements >/dev/null 2>&1 ||
      echo "dump.sh: no detailed plan of NAME" >&2
    if [ "$4" != --detail ]; then
      mkdir -p "$1/NAME/no-ridge-tiles"
      "$2/tools/elevrender/elevrender" "$3" NAME "$1/NAME" --elements >/dev/null 2>&1 &&
        "$2/tools/elevrender/elevrender" "$3" NAME "$1/NAME/no-ridge-tiles" --noshi no \
          --elements >/dev/null 2>&1 ||
        echo "dump.sh: no elevation of NAME" >&2
    fi
    rm -f "$1/NAME"/*.png "$1/NAME"/*/*.png' sh "$out" "$build" "$sets" "$detail"
