#!/usr/bin/env bash
# Converts the bundled sample log and says where the document went.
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
