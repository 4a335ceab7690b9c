#!/usr/bin/env bash
# Renders velkaro.svg into the PNG sizes that are installed and into
# velkaro.ico (16, 32, 48 and 256 pixels) for the Windows program.
# Needs rsvg-convert (librsvg2-bin) and convert (imagemagick). The results are
# committed, so building never needs either program.
set -euo pipefail
cd "$(dirname "$0")"
pngs=()
for size in 16 32 48 256; do
  rsvg-convert -w "$size" -h "$size" velkaro.svg -o "velkaro-$size.png"
  pngs+=("velkaro-$size.png")
done
convert "${pngs[@]}" velkaro.ico
