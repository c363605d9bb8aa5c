#!/usr/bin/env bash
# Unpacks the Debian package into a root of its own and runs what it holds
# from there: each program's --version, and a conversion of the sample log.
# Usage: check-package.sh PACKAGE_BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
package=$(ls -t "${1:-build-package}"/lorvane_*.deb | head -n 1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"
fail() { echo "check-package: $*" >&2; exit 1; }
for program in lorvane lorvane-convert lorvane-web; do
  answer=$(env -u DISPLAY "$root/usr/bin/$program" --version)
  [[ $answer == "$program 1.5.0.7" ]] || fail "$program --version said: $answer"
done
cp examples/sample.nmea "$root/"
result=$(LORVANE_REGISTRY_FILE="$root/registry.reg" "$root/usr/bin/lorvane-convert" --defaults "$root/sample.nmea")
[[ $result == "$root/sample.nmea.kml"$'\t600' ]] || fail "the packaged converter said: $result"
[[ -s $root/sample.nmea.kml ]] || fail "the packaged converter wrote no document"
# The site finds its files beside its program.
[[ -f $root/usr/share/lorvane/web/gpsposicon_rect.png ]] || fail "the site's icons are missing"
echo "check-package: $package runs from an unpacked root"
