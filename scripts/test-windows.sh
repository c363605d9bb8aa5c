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
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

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

cmake -S . -B "$windows_build" -DCMAKE_BUILD_TYPE=Release -DLORVANE_WARNINGS_AS_ERRORS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw64.cmake" >/dev/null
cmake --build "$windows_build" -j "$jobs" -- --no-print-directory
ctest --test-dir "$windows_build" --output-on-failure -j "$jobs"

cmake --build "$native_build" -j "$jobs" --target lorvane-convert -- --no-print-directory
bash scripts/check-windows-sample.sh "$windows_build" "$native_build"
