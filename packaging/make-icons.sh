#!/usr/bin/env bash
# Renders the program icon for the desktop's icon theme from the window's
# SVG source. Run it by hand after changing the SVG and commit the PNG files
# it writes; the build only installs them. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" ../app/resources/icon.svg \
    --output "icons/lorvane-$size.png"
done
