#!/usr/bin/env bash
# Cross-builds the converters and their tests for Windows and runs the tests
# under Wine, in a Wine prefix of its own inside the build folder (never
# ~/.wine); then checks that lorvane-convert.exe writes the same document for
# the sample log as the build for this system.
#
# Usage: test-windows.sh WINDOWS_BUILD_DIR BUILD_DIR JOBS
# BUILD_DIR must be configured already (`make configure`).
set -euo pipefail
cd "$(dirname "$0")/.."
windows_build=${1:?usage: test-windows.sh WINDOWS_BUILD_DIR BUILD_DIR JOBS}
native_build=${2:?usage: test-windows.sh WINDOWS_BUILD_DIR BUILD_DIR JOBS}
jobs=${3:-2}

mkdir -p "$windows_build"
# Set for the build too: test discovery runs the test programs.
export WINEPREFIX=$(realpath "$windows_build")/wine
# No menu files written into this machine's home by the installer's runs.
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# A Wine session that an interrupted run left behind would never end: the
# prefix is this build's own, so whatever runs in it was started here.
wineserver -k 2>/dev/null || true
bash scripts/prepare-wine-prefix.sh "$WINEPREFIX"

# One Wine session for all programs: started afresh for each test program,
# Wine's own services would take seconds. They are started here, apart from
# any test, so that none of them holds a test's output open, and they end
# with this script.
wineserver -w
trap 'wineserver -k 2>/dev/null || true' EXIT
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1
# A program that crashes ends with its status instead of waiting in Wine's
# crash dialog, which no one would close.
timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  </dev/null >/dev/null 2>&1

cmake -S . -B "$windows_build" -DCMAKE_BUILD_TYPE=Release -DLORVANE_WARNINGS_AS_ERRORS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw64.cmake" >/dev/null
cmake --build "$windows_build" -j "$jobs" -- --no-print-directory
ctest --test-dir "$windows_build" --output-on-failure -j "$jobs" --timeout 600 --label-exclude '^window$'

# The window's tests need a display: a virtual one, and a Wine session of
# their own started on it.
wineserver -k 2>/dev/null || true
wineserver -w
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  wineserver -p
  timeout 60 wine cmd /c exit </dev/null >/dev/null 2>&1
  status=0
  ctest --test-dir "$1" --output-on-failure --timeout 300 -L "^window\$" || status=$?
  wineserver -k 2>/dev/null || true
  exit $status
' window-tests "$windows_build"

cmake --build "$native_build" -j "$jobs" --target lorvane-convert -- --no-print-directory
bash scripts/check-windows-sample.sh "$windows_build" "$native_build"
