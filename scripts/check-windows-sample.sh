#!/usr/bin/env bash
# Converts the sample log with the Windows build under Wine and with the build
# for this system, and checks that both write the same document. Each build
# writes its own web base address (a build setting, which a packager may set
# apart for each); the Windows one is read as the other before comparing.
#
# Usage: check-windows-sample.sh WINDOWS_BUILD_DIR BUILD_DIR   (WINE*
# variables are taken from the environment)
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to the Wine prefix of the Windows build}"
cd "$(dirname "$0")/.."
windows_build=$(realpath "${1:?usage: check-windows-sample.sh WINDOWS_BUILD_DIR BUILD_DIR}")
native_build=$(realpath "${2:?usage: check-windows-sample.sh WINDOWS_BUILD_DIR BUILD_DIR}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for side in windows native; do
  mkdir -p "$work/$side/examples"
  cp examples/sample.nmea "$work/$side/examples/"
done
(cd "$work/windows" && wine "$windows_build/bin/lorvane-convert.exe" --defaults examples/sample.nmea) \
  >"$work/windows.out"
(cd "$work/native" && "$native_build/bin/lorvane-convert" --defaults examples/sample.nmea) \
  >"$work/native.out"

web_base() { sed -n 's/^LORVANE_WEB_BASE_URL:[A-Z]*=//p' "$1/CMakeCache.txt"; }
FROM=$(web_base "$windows_build") TO=$(web_base "$native_build") \
  perl -pe 's/\Q$ENV{FROM}\E/$ENV{TO}/g' "$work/windows/examples/sample.nmea.kml" \
  >"$work/windows.kml"

if ! tr -d '\r' <"$work/windows.out" | cmp -s - "$work/native.out"; then
  echo "check-windows-sample: the two converters report differently:" >&2
  cat "$work/windows.out" "$work/native.out" >&2
  exit 1
fi
if ! cmp "$work/windows.kml" "$work/native/examples/sample.nmea.kml"; then
  echo "check-windows-sample: lorvane-convert.exe wrote another document than $native_build/bin/lorvane-convert" >&2
  exit 1
fi
echo "check-windows-sample: lorvane-convert.exe under Wine wrote the same document for examples/sample.nmea ($(wc -c <"$work/windows.kml") bytes)"
