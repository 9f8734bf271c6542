#!/bin/sh
# dump.sh BUILD OUT: the element lists of every drawing a build derives, for regioncompare: the
# corpus, the sample house and the corner houses entered through the click road, and the stored
# sets of tests/data, each set's detailed-plan floors (OUT/SET/floorN.txt) and elevation faces
# (OUT/SET/faceN.txt).
set -eu
build=$1
out=$2
src=$(dirname "$0")/../..
sets=$(mktemp -d)
trap 'rm -rf "$sets"' EXIT
export QT_QPA_PLATFORM=offscreen
"$build/tools/testhouses/testhouses" --corpus "$sets" >/dev/null
"$build/tools/testhouses/testhouses" --sample "$sets" >/dev/null
"$build/tools/testhouses/testhouses" --corners "$sets" >/dev/null
find "$src/tests/data" -name '*.M1' | while read -r m1; do
  cp "$(dirname "$m1")"/"$(basename "$m1" .M1)".* "$sets"/ 2>/dev/null || true
done
for m1 in "$sets"/*.M1; do
  name=$(basename "$m1" .M1)
  mkdir -p "$out/$name"
  "$build/tools/detailrender/detailrender" "$sets" "$name" "$out/$name" --elements >/dev/null 2>&1 || true
  "$build/tools/elevrender/elevrender" "$sets" "$name" "$out/$name" --elements >/dev/null 2>&1 || true
  rm -f "$out/$name"/*.png
done
