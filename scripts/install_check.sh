#!/usr/bin/env bash
# install_check.sh BUILD: installs the build into a temporary prefix as `cmake --install` does,
# checks the installed tree and the desktop entries, then starts each installed program from
# another folder with a fresh home, offscreen, driven by tests/install's hand:
#   Brakmoor through its first start (the program folder seeded) to the sample house in 図面入力,
#   GARVINE printing a plot into a PDF file that pdfinfo reads, Pennwyl opening a picture.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
  echo "install check: $*" >&2
  exit 1
}

for f in bin/brakmoor bin/garvine bin/pennwyl \
  share/brakmoor/resources/MUHDAT.vtn share/brakmoor/resources/MUTGDAT.vtn \
  share/applications/brakmoor.desktop share/applications/garvine.desktop \
  share/applications/pennwyl.desktop \
  share/icons/hicolor/scalable/apps/brakmoor.svg share/icons/hicolor/48x48/apps/pennwyl.png \
  share/icons/hicolor/256x256/apps/garvine.png; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
# Nothing of the tests, tools or benchmarks is installed.
extra=$(cd "$prefix" && find bin -type f ! -name brakmoor ! -name garvine ! -name pennwyl)
[ -z "$extra" ] || fail "installed beside the programs: $extra"
desktop-file-validate "$prefix"/share/applications/*.desktop

# run NAME [ARGS...]: one installed program under the hand, from an unrelated folder, with a
# home of its own and nothing of the build in reach.
run() {
  local name=$1
  shift
  mkdir -p "$tmp/home" "$tmp/runtime"
  chmod 700 "$tmp/runtime"
  env -u BRAKMOOR_HOME -u PENNWYL_HOME -u GARVINE_WINDIR HOME="$tmp/home" \
    XDG_RUNTIME_DIR="$tmp/runtime" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
    LD_PRELOAD="$build/tests/install/libinstalled_driver.so" SUITE_DRIVE="$name" \
    timeout 120 "$prefix/bin/$name" "$@" || fail "the installed $name did not go its road"
}

mkdir -p "$tmp/data" "$tmp/elsewhere"
cp "$root"/tests/data/house/* "$tmp/data/"
(cd "$tmp/elsewhere" && SUITE_DRIVE_DATA="$tmp/data" run brakmoor)
seeded=$tmp/home/.local/share/Brakmoor
for f in MUHDAT.vtn MULPDAT.vtn MUTGDAT.vtn Muprset.isu; do
  [ -e "$seeded/$f" ] || fail "the first start left no $f in $seeded"
done

# GARVINE prints the plot handed to it in its folder.
mkdir -p "$tmp/plot"
# The request's second line asks for the printer: ﾌﾟﾘﾝﾀ, in CP932 as Brakmoor writes it.
printf 'LPT1\r\n\xcc\xdf\xd8\xdd\xc0\r\nHOUSE\r\nA3\r\n' >"$tmp/plot/PLOTOUT.TXT"
cp "$root/tests/data/golden/output/house_a3.hpgl" "$tmp/plot/PLOTOUT.GL"
(cd "$tmp/plot" && SUITE_DRIVE_PDF="$tmp/plot.pdf" run garvine)
pdfinfo "$tmp/plot.pdf" | grep -q '^Pages: *1$' || fail "GARVINE's PDF does not read as one page"

# Pennwyl opens a picture given on its command line.
convert -size 64x48 xc:white -fill black -draw 'rectangle 8,8 40,30' "BMP3:$tmp/picture.bmp"
(cd "$tmp/elsewhere" && run pennwyl "$tmp/picture.bmp")
echo "install check: the installed Brakmoor, GARVINE and Pennwyl went their roads"
