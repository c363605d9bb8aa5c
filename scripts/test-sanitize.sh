#!/usr/bin/env bash
# Builds every test suite but the window's with the address and
# undefined-behaviour sanitizers and runs them with ctest; the first fault
# stops the test that meets it. Usage: test-sanitize.sh BUILD_DIR JOBS
#
# The window's suite stays out: fontconfig, GLib and GTK keep caches for the
# life of the process that the leak checker reports as leaks of the window
# (with leak checking off the suite runs clean), and building the window's
# code with the sanitizers would add minutes to every CI run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-sanitize}
jobs=${2:-2}
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# The sanitizers' checks make GCC report uninitialized values inside the
# standard library that are not there (std::function in std::regex); the
# ordinary build keeps every warning an error, this one only runs tests.
flags+=" -Wno-maybe-uninitialized"

# -O1 keeps the checked programs quick at a fraction of -O2's build time;
# -g1 gives the reports their file names and lines.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
  "-DCMAKE_CXX_FLAGS=$flags" -DLORVANE_WARNINGS_AS_ERRORS=OFF -DLORVANE_BUILD_WINDOW=OFF >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1:strict_init_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/robustness/LeakSuppressions.txt:print_suppressions=0}
# The install test runs `make install` on its build folder, which would
# configure this one as an ordinary build and build the window into it; the
# ordinary `make test` runs it.
ctest --test-dir "$build" --output-on-failure -j "$jobs" -E '^packaging\.InstallAndUninstall$'
