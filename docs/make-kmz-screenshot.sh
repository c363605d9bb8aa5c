#!/usr/bin/env bash
# Takes docs/kmz-in-marble.png: the sample's self-contained document (KMZ)
# opened in Marble on a virtual display with no web site running, one
# position clicked, and its pop-up showing the sky plot and the satellites
# that the document itself draws. Marble shows the pop-up in a Chromium-based
# view; it does not draw the icons stored in a KMZ, so the positions show as
# its own marks. Run it by hand after changing the documents' pop-ups. Needs
# a build (build/, or the folder given as $1); Marble, Xvfb, xdotool and
# ImageMagick are installed when missing (Marble is large, and no build or
# test needs it).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
source scripts/apt-packages.sh
install_missing_packages make-kmz-screenshot marble xvfb xauth xdotool imagemagick

# No site: the user's service stops, and nothing may answer on its port.
systemctl --user stop lorvane-web.socket lorvane-web.service 2>/dev/null || true
if (exec 3<>/dev/tcp/127.0.0.1/8280) 2>/dev/null; then
  echo "make-kmz-screenshot.sh: something still answers on 127.0.0.1:8280; stop it first" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/sample.nmea "$work/sample.nmea"
"$build/bin/lorvane-convert" --defaults --quiet --option SelfContainedDocument=on \
  --option HeightRepresentsVelocity=off "$work/sample.nmea" >/dev/null

# Marble keeps its settings and caches under HOME; a fresh one each time.
# Its web engine refuses to run as root without the sandbox turned off, and
# draws only on a display with GLX.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QTWEBENGINE_DISABLE_SANDBOX=1
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The map opens on the drive's first position, in the middle of the map
# (x 712, y 411 of the window): a click there opens its pop-up. The pop-up's
# web view draws once the window is resized; it is then scrolled to the
# document's description and zoomed out until its table fits.
xvfb-run -a -s "-screen 0 1100x800x24 +extension GLX +render -noreset" bash -c '
  resize() {
    for window in $(xdotool search --class marble); do
      xdotool windowsize "$window" 1100 "$1" 2>/dev/null || true
    done
  }
  marble --map earth/plain/plain.dgml --latlon "48.1368,11.5175" --distance 0.6 "$1" \
    >/dev/null 2>&1 & pid=$!
  sleep 6
  resize 800
  sleep 4
  xdotool mousemove 712 411 click 1
  sleep 6
  resize 790
  sleep 3
  resize 800
  sleep 6
  xdotool mousemove 780 450
  for step in 1 2 3 4 5; do xdotool click 5; sleep 0.5; done
  for step in 1 2 3 4 5 6; do xdotool keydown ctrl click 5 keyup ctrl; sleep 0.5; done
  sleep 3
  import -window root "$2"
  kill "$pid"
' screenshot "$work/sample.nmea.kmz" "$work/marble.png"
convert "$work/marble.png" -strip docs/kmz-in-marble.png
echo "wrote docs/kmz-in-marble.png"
