#!/usr/bin/env bash
# Renders the programs' SVG icons (resources/icons/*.svg) into the PNG sizes the desktop menus use,
# beside them. Run by hand after an icon changes (needs rsvg-convert, Debian's librsvg2-bin), then
# look at the pictures and commit them.
set -euo pipefail
cd "$(dirname "$0")/../../resources/icons"
for svg in *.svg; do
  for size in 48 256; do
    rsvg-convert -w "$size" -h "$size" "$svg" -o "${svg%.svg}-$size.png"
  done
done
