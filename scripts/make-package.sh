#!/usr/bin/env bash
# Builds the Debian package from a release tree of its own, installed under
# /usr, with the hardening flags that Debian builds with, and runs lintian
# on it; a lintian error fails. Usage: make-package.sh BUILD_DIR JOBS
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
jobs=${2:-2}
# Debian's own build flags: fortified, with a read-only relocation table
# bound at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DLORVANE_BUILD_TESTS=OFF -DLORVANE_WARNINGS_AS_ERRORS=ON \
  "-DCMAKE_CXX_FLAGS=$cppflags $cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" >/dev/null
cmake --build "$build" -j "$jobs"
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls -t "$build"/lorvane_*.deb | head -n 1)
echo "make-package: $package"
# Warnings are listed and kept (see the README); errors fail the build.
lintian --fail-on error --suppress-tags-from-file packaging/lintian-kept-warnings "$package"
