#!/usr/bin/env bash
# Takes docs/window-windows.png: the Windows window (lorvane.exe) under Wine
# on a virtual display, in a Wine desktop of its own so that the frame and
# title bar are drawn, with a log's path typed into its file field. Run it by hand
# after changing how the window looks. Needs the Windows build
# (build-windows/bin/lorvane.exe, or the folder given as $1, from
# `make test-windows`), Xvfb, Wine and ImageMagick (import, convert).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-windows}")
export WINEPREFIX=$build/wine-screenshot
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
work=/tmp/lorvane-windows-screenshot
rm -rf "$work"
mkdir -p "$work"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
timeout 120 wine cmd /c exit </dev/null >/dev/null 2>&1

xvfb-run -a -s "-screen 0 1024x600x24" bash -c '
  timeout 60 wine explorer /desktop=lorvane,900x520 "$1" </dev/null >/dev/null 2>&1 &
  sleep 8
  xdotool mousemove 450 360
  xdotool type --delay 20 "$2"
  sleep 1
  import -window root "$3"
  wineserver -k
' screenshot "$build/bin/lorvane.exe" 'C:\gps\drive-2024-05-12.nmea' "$work/window.png" || true
# The desktop around the window is one colour: cut away, the window stays.
/usr/bin/convert "$work/window.png" -crop 900x520+0+0 +repage -trim +repage -strip docs/window-windows.png
echo "wrote docs/window-windows.png"
