#!/usr/bin/env bash
# Renders the window's pictures from their SVG sources. Run it by hand after
# changing an SVG and commit the PNG files it writes; the build only embeds
# them. Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert

# The header picture is opaque: a 24-bit picture without an alpha channel.
rsvg-convert --width 759 --height 215 header.svg --output header-rgba.png
"$convert" header-rgba.png -background '#0b1f3b' -alpha remove -alpha off \
  -define png:color-type=2 -strip PNG24:header.png
rm header-rgba.png

for size in 16 32 48; do
  rsvg-convert --width "$size" --height "$size" icon.svg --output "icon-$size.png"
  "$convert" "icon-$size.png" -strip "PNG32:icon-$size.png"
done
