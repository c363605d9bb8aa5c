#!/usr/bin/env bash
# Builds the Windows installer around the cross-built lorvane-convert.exe and
# the README, then tries it under Wine the way a user's silent install would:
# the installer with /S, a conversion of the sample with the installed
# program, the uninstaller with /S, and nothing of it left behind.
# Usage: make-windows-package.sh WINDOWS_BUILD_DIR JOBS
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
jobs=${2:-2}
version=$(sed -n 's/^project(Lorvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLORVANE_WARNINGS_AS_ERRORS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw64.cmake" >/dev/null
cmake --build "$build" -j "$jobs" --target lorvane-convert -- --no-print-directory
installer="$(realpath "$build")/lorvane-$version-setup.exe"
makensis -V2 -DVERSION="$version" -DCONVERTER="$(realpath "$build")/bin/lorvane-convert.exe" \
  -DREADME="$PWD/README.md" -DOUTFILE="$installer" packaging/windows/lorvane.nsi
echo "make-windows-package: $installer"

# Under Wine, in a prefix of its own that the test starts from scratch.
export WINEPREFIX=$(realpath "$build")/wine-installer
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd /c exit </dev/null >/dev/null 2>&1
folder="$WINEPREFIX/drive_c/Program Files/Lorvane"
fail() { echo "make-windows-package: $*" >&2; exit 1; }

wine "$installer" /S
wineserver -w
[[ -f $folder/lorvane-convert.exe && -f $folder/README.md && -f $folder/uninstall.exe ]] ||
  fail "the installer did not put the program in $folder"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lorvane' /v UninstallString \
  >/dev/null 2>&1 || fail "the installer added no uninstaller to the system's list"

work=$(mktemp -d)
cp examples/sample.nmea "$work/"
(cd "$work" && wine "$folder/lorvane-convert.exe" --defaults sample.nmea) >"$work/out.txt"
grep -q $'sample.nmea.kml\t600' "$work/out.txt" || fail "the installed program did not convert the sample"
[[ -s $work/sample.nmea.kml ]] || fail "the installed program wrote no document"
rm -rf "$work"

wine "$folder/uninstall.exe" /S
# The uninstaller runs on from a copy of itself and returns at once.
for _ in $(seq 1 100); do
  [[ -e $folder ]] || break
  sleep 0.2
done
wineserver -w
[[ ! -e $folder ]] || fail "the uninstaller left $(find "$folder" | tr '\n' ' ')"
if wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lorvane' >/dev/null 2>&1; then
  fail "the uninstaller left its entry in the system's list"
fi
echo "make-windows-package: installed, converted the sample and uninstalled silently under Wine"
