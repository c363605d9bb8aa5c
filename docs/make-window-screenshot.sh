#!/usr/bin/env bash
# Takes docs/window.png: the Lorvane window on a virtual display, with a log
# typed into its file field. Run it by hand after changing how the window
# looks. Needs a build (build/bin/lorvane, or the folder given as $1), Xvfb,
# xdotool and ImageMagick (import, convert).
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build}/bin/lorvane
# A plain folder name: the path shows in the picture.
work=/tmp/lorvane-screenshot
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/gps"
cp tests/data/realistic.nmea "$work/gps/drive-2024-05-12.nmea"
export LORVANE_REGISTRY_FILE="$work/registry.reg"

xvfb-run -a -s "-screen 0 1000x600x24" bash -c '
  "$1" & pid=$!
  sleep 1.5
  xdotool mousemove 500 400
  sleep 0.3
  xdotool type --delay 5 "$2"
  sleep 0.5
  window=$(xdotool search --name "^Lorvane 1.5$" | head -n 1)
  import -window "$window" "$3"
  kill "$pid"
' screenshot "$program" "$work/gps/drive-2024-05-12.nmea" "$work/window.png"
/usr/bin/convert "$work/window.png" -strip docs/window.png
echo "wrote docs/window.png"
