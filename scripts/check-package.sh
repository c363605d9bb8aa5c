#!/usr/bin/env bash
# Unpacks the Debian package into a root of its own and runs what it holds
# from there: each program's --version, a conversion of the sample log, and
# the maintainer scripts, which turn the web site on for every user and
# forget it on purge.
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
# The maintainer scripts against that root, as dpkg runs them there: the
# socket is enabled in the user units' defaults, and a purge takes it away.
dpkg-deb -e "$package" "$root/DEBIAN"
export DPKG_MAINTSCRIPT_PACKAGE=lorvane
enabled=$root/etc/systemd/user/sockets.target.wants/lorvane-web.socket
DPKG_ROOT=$root DPKG_MAINTSCRIPT_NAME=postinst sh "$root/DEBIAN/postinst" configure
[[ -L $enabled ]] || fail "postinst enabled no lorvane-web.socket for the users"
[[ $(readlink "$enabled") == /usr/lib/systemd/user/lorvane-web.socket ]] ||
  fail "the enabling link points at $(readlink "$enabled")"
state=$(systemctl --global --root="$root" is-enabled lorvane-web.socket || true)
[[ $state == enabled ]] || fail "systemctl finds the socket $state"
# An upgrade keeps what the administrator chose since.
rm "$enabled"
DPKG_ROOT=$root DPKG_MAINTSCRIPT_NAME=postinst sh "$root/DEBIAN/postinst" configure 1.5.0.7
[[ ! -e $enabled && ! -L $enabled ]] || fail "an upgrade enabled the socket again"
DPKG_ROOT=$root DPKG_MAINTSCRIPT_NAME=postrm sh "$root/DEBIAN/postrm" remove
DPKG_ROOT=$root DPKG_MAINTSCRIPT_NAME=postrm sh "$root/DEBIAN/postrm" purge
[[ -z $(find "$root/etc/systemd" -name 'lorvane-web*' 2>/dev/null) ]] ||
  fail "purge left $(find "$root/etc/systemd" -name 'lorvane-web*')"
echo "check-package: $package runs from an unpacked root"
