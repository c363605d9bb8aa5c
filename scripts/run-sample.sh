#!/usr/bin/env bash
# Converts the bundled sample log, says where the document went, and whether
# the web site that the document links to (icons, satellite views, the map
# layer) answers.
set -euo pipefail
build_dir=${1:-build}
cd "$(dirname "$0")/.."
converter="$build_dir/bin/lorvane-convert"
if ! result=$("$converter" examples/sample.nmea); then
  echo "The sample log could not be converted." >&2
  exit 1
fi
document=${result%%$'\t'*}
count=${result##*$'\t'}
echo "Converted examples/sample.nmea: $count positions."
echo "The KML document is at: $(realpath "$document")"

# The site's address is a build setting; a build for this machine points at
# lorvane-web on the loopback, which is asked for its health page.
base=$(sed -n 's/^LORVANE_WEB_BASE_URL:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
if [[ $base =~ ^http://(127\.0\.0\.1|localhost):([0-9]+)/ ]]; then
  host=${BASH_REMATCH[1]}
  port=${BASH_REMATCH[2]}
  status=$(timeout 3 bash -c '
    exec 3<>"/dev/tcp/$1/$2" || exit 1
    printf "GET /health HTTP/1.0\r\nHost: %s\r\n\r\n" "$1" >&3
    head -n 1 <&3' probe "$host" "$port" 2>/dev/null || true)
  if [[ $status == "HTTP/1.1 200"* ]]; then
    echo "The web site that it links to answers at $base."
  else
    echo "The web site that it links to ($base) does not answer; start it with:"
    echo "  $build_dir/bin/lorvane-web &"
  fi
else
  echo "It links to the web site at $base."
fi
