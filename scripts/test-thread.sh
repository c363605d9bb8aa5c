#!/usr/bin/env bash
# Builds lorvane-convert with ThreadSanitizer and runs it with --jobs 4 on the
# sample log and a few hostile logs (several conversions at once, each with
# its writing threads; long logs whose sections spill on threads of their
# own), then writing two KMZ archives at once (sky plots drawn on threads of
# their own), then once more stopped by SIGTERM while it converts. Any report of
# the sanitizer fails the run. Usage: test-thread.sh BUILD_DIR JOBS
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-thread}
jobs=${2:-2}

# -O1 keeps the checked program quick at a fraction of -O2's build time; -g1
# gives the reports their file names and lines.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DLORVANE_WARNINGS_AS_ERRORS=OFF \
  -DLORVANE_BUILD_WINDOW=OFF -DLORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target lorvane-convert generate-nmea-log -- --no-print-directory

converter="$build/bin/lorvane-convert"
work=$(mktemp -d "${TMPDIR:-/tmp}/lorvane-thread-XXXXXX")
trap 'rm -rf "$work"' EXIT
# A race stops the program at once with a status of its own.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 suppressions=$PWD/tests/robustness/ThreadSuppressions.txt ${TSAN_OPTIONS:-}"

cp examples/sample.nmea tests/data/hostile.nmea tests/data/drive.navi.log "$work/"
"$build/bin/generate-nmea-log" --epochs 30000 --seed 3 "$work/long.nmea"
head -c $((1 << 20)) /dev/urandom >"$work/garbage.nmea"
{
  printf '$GPRMC,120000,A,4807.038,N,01131.000,E,0.0,0,141226,,*00\r\n$GPGSV,1,1,99,'
  head -c $((1 << 20)) /dev/zero | tr '\0' '7'
  printf '\r\n'
} >"$work/long-sentence.nmea"
{
  printf '[entry_1]\ncontext=1\nposPlain_merc=935000,6190000\nnextManoverString='
  head -c $((3 << 20)) /dev/zero | tr '\0' 'x'
  printf '\n'
} >"$work/long-value.navi.log"
logs=(sample.nmea hostile.nmea drive.navi.log long.nmea garbage.nmea long-sentence.nmea
  long-value.navi.log missing.nmea)

# Fails with the sanitizer's report when it wrote one.
check_report() {
  local name=$1 status=$2
  if ((status == 66)) || grep -q 'ThreadSanitizer' "$work/err"; then
    echo "test-thread: $name: ThreadSanitizer found a problem:" >&2
    cat "$work/err" >&2
    exit 1
  fi
}

echo "test-thread: lorvane-convert --jobs 4 on ${#logs[@]} logs"
status=0
(cd "$work" && "$OLDPWD/$converter" --defaults --jobs 4 "${logs[@]}") >"$work/out" 2>"$work/err" ||
  status=$?
check_report "the conversions" $status
# Garbage and the missing log have no positions; the others convert.
converted=$(wc -l <"$work/out")
if ((status != 1 || converted != 6)); then
  echo "test-thread: expected 6 documents and status 1, got $converted and $status" >&2
  cat "$work/out" "$work/err" >&2
  exit 1
fi

# Self-contained documents: sky plots drawn on threads of their own and
# handed to each archive in order, two conversions at once.
echo "test-thread: lorvane-convert --jobs 2 writing KMZ archives"
head -n 24000 "$work/long.nmea" >"$work/skies.nmea"
status=0
(cd "$work" && "$OLDPWD/$converter" --defaults --jobs 2 --option SelfContainedDocument=on \
  sample.nmea skies.nmea) >"$work/out" 2>"$work/err" || status=$?
check_report "the archives" $status
if ((status != 0)) || [[ ! -s $work/skies.nmea.kmz ]]; then
  echo "test-thread: expected two archives and status 0, got $status:" >&2
  cat "$work/out" "$work/err" >&2
  exit 1
fi

# SIGTERM: a shell without job control starts a program in the background
# with SIGINT ignored, and the program keeps it so.
echo "test-thread: lorvane-convert --jobs 4 stopped by SIGTERM"
for copy in 1 2 3 4; do cp "$work/long.nmea" "$work/copy-$copy.nmea"; done
(cd "$work" && exec "$OLDPWD/$converter" --defaults --jobs 4 copy-1.nmea copy-2.nmea copy-3.nmea \
  copy-4.nmea) >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 3000); do
  if compgen -G "$work/.copy-*.part-*" >/dev/null; then break; fi
  sleep 0.01
done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
check_report "the stopped conversions" $status
if ((status != 143)) || compgen -G "$work/.*.part-*" >/dev/null; then
  echo "test-thread: expected status 143 and no temporary document, got $status:" >&2
  ls -a "$work" >&2
  exit 1
fi
echo "test-thread: no problem found"
