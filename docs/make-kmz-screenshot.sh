#!/usr/bin/env bash
# Takes docs/kmz-in-marble.png: the sample's self-contained document (KMZ)
# opened in Marble on a virtual display with no web site running, so that the
# icons on the map can only come from the archive. Run it by hand after
# changing the documents' pictures. Needs a build (build/, or the folder
# given as $1), Xvfb, xdotool, ImageMagick and Marble (apt-get install marble; not
# installed by the project's scripts, it is large).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
for program in marble xvfb-run xdotool import; do
  command -v "$program" >/dev/null || { echo "make-kmz-screenshot.sh: $program is missing" >&2; exit 1; }
done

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
# Its web engine refuses to run as root without this.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QTWEBENGINE_DISABLE_SANDBOX=1
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-screen 0 1100x800x24" bash -c '
  marble --map earth/plain/plain.dgml --latlon "48.1368,11.5175" --distance 0.6 "$1" \
    >/dev/null 2>&1 & pid=$!
  sleep 4
  for window in $(xdotool search --class marble); do
    xdotool windowsize "$window" 1100 800 2>/dev/null || true
  done
  sleep 10
  import -window root "$2"
  kill "$pid"
' screenshot "$work/sample.nmea.kmz" "$work/marble.png"
convert "$work/marble.png" -strip docs/kmz-in-marble.png
echo "wrote docs/kmz-in-marble.png"
