#!/usr/bin/env bash
# The self-contained document's benchmark: converts the 200,000-epoch log
# (about 80 MB, made by generate-nmea-log as bench/run.sh makes it) and a
# real receiver's log (nmeaparser_NmeaSampleData.nmea of the corpus) to KML
# and to KMZ, in turn, and prints per log: the archive's size against the
# KML's (and doc.kml's, the KML with each pop-up's sky plot and satellite
# table), the time of each and the archive's peak memory; then the targets
# and whether this run met them. Where a Windows build is at hand
# (lorvane-convert.exe and wine), the real receiver's log is timed under
# Wine too.
#
# usage: bench/kmz-run.sh [BUILD_DIR [WORK_DIR]]
#   BUILD_DIR  the optimised build (default: build-bench)
#   WORK_DIR   where logs and documents go (default: $TMPDIR/lorvane-bench);
#              the generated log is kept there between runs
# Environment: RUNS (default 3) runs per measurement, the median taken;
# EPOCHS (default 200000) the generated log's size; WINDOWS_BUILD_DIR
# (default build-windows, as `make test-windows` makes it, with its Wine
# prefix).
set -euo pipefail

build_dir=${1:-build-bench}
work_dir=${2:-${TMPDIR:-/tmp}/lorvane-bench}
runs=${RUNS:-3}
epochs=${EPOCHS:-200000}
windows_build=${WINDOWS_BUILD_DIR:-build-windows}
converter="$build_dir/bin/lorvane-convert"
generator="$build_dir/bin/generate-nmea-log"
corpus_log="$(dirname "$0")/../../shared/corpus/nmea/nmeaparser_NmeaSampleData.nmea"
mkdir -p "$work_dir"
summary="$work_dir/kmz-summary.$$"
trap 'rm -f "$summary" "$work_dir/kmz-time.out" "$work_dir/kml.txt" "$work_dir/kmz.txt"' EXIT

# Prints "seconds peak_kilobytes" of one run of the command.
measure_once() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$work_dir/kmz-time.out" "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v kb="$(tail -n 1 "$work_dir/kmz-time.out")" \
    'BEGIN { printf "%.4f %d\n", ns / 1e9, kb }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
maximum() { sort -g | tail -n 1; }
verdict() { if awk "BEGIN { exit !($1) }"; then echo "met"; else echo "MISSED"; fi; }

generated="$work_dir/drive-$epochs.nmea"
[[ -s $generated ]] || "$generator" --epochs "$epochs" --seed 1 "$generated"
logs=("$generated")
if [[ -s $corpus_log ]]; then
  cp "$corpus_log" "$work_dir/nmeaparser.nmea"
  logs+=("$work_dir/nmeaparser.nmea")
fi

echo "| Log | Log MB | Positions | KML MB | doc.kml MB | KMZ MB | KMZ / KML size | KML s | KMZ s | KMZ / KML time | KMZ peak MiB |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for log in "${logs[@]}"; do
  : >"$work_dir/kml.txt"
  : >"$work_dir/kmz.txt"
  for ((run = 1; run <= runs; run++)); do
    rm -f "$log.kml" "$log.kmz"
    measure_once "$converter" --defaults --quiet "$log" >>"$work_dir/kml.txt"
    measure_once "$converter" --defaults --quiet --option SelfContainedDocument=on "$log" \
      >>"$work_dir/kmz.txt"
  done
  positions=$("$converter" --defaults "$log" 2>/dev/null | cut -f2)
  doc_bytes=$(python3 -c "import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).getinfo('doc.kml').file_size)" "$log.kmz")
  kml_bytes=$(stat -c %s "$log.kml")
  kmz_bytes=$(stat -c %s "$log.kmz")
  rm -f "$log.kml" "$log.kmz"
  kml_sec=$(cut -d' ' -f1 "$work_dir/kml.txt" | median)
  kmz_sec=$(cut -d' ' -f1 "$work_dir/kmz.txt" | median)
  kmz_kb=$(cut -d' ' -f2 "$work_dir/kmz.txt" | maximum)
  awk -v n="$(basename "$log")" -v lb="$(stat -c %s "$log")" -v p="$positions" -v db="$doc_bytes" \
    -v kb="$kml_bytes" -v zb="$kmz_bytes" -v ks="$kml_sec" -v zs="$kmz_sec" -v zk="$kmz_kb" 'BEGIN {
      printf "| %s | %.1f | %d | %.1f | %.1f | %.2f | %.3f | %.3f | %.3f | %.1f | %.1f |\n",
        n, lb / 1e6, p, kb / 1e6, db / 1e6, zb / 1e6, zb / kb, ks, zs, zs / ks, zk / 1024 }'
  printf '%s %s %s %s %s %s\n' "$(basename "$log")" "$kml_sec" "$kmz_sec" "$kml_bytes" \
    "$kmz_bytes" "$kmz_kb" >>"$summary"
done
echo
while read -r name kml_sec kmz_sec kml_bytes kmz_bytes kmz_kb; do
  time_ratio=$(awk -v a="$kmz_sec" -v b="$kml_sec" 'BEGIN { printf "%.1f", a / b }')
  size_ratio=$(awk -v a="$kmz_bytes" -v b="$kml_bytes" 'BEGIN { printf "%.3f", a / b }')
  peak=$(awk -v k="$kmz_kb" 'BEGIN { printf "%.1f", k / 1024 }')
  echo "Target: $name's KMZ at most 1/4 of its KML's size: ${size_ratio}x, $(verdict "$size_ratio <= 0.25")"
  echo "Target: $name's KMZ in at most 3x the time of its KML: ${time_ratio}x, $(verdict "$time_ratio <= 3")"
  echo "Target: $name's KMZ peak memory under 32 MiB: $peak MiB, $(verdict "$peak < 32")"
done <"$summary"

# Windows: the same converter built with MinGW, under Wine, on the real
# receiver's log.
windows_converter="$windows_build/bin/lorvane-convert.exe"
if [[ -s $work_dir/nmeaparser.nmea && -f $windows_converter ]] && command -v wine >/dev/null; then
  export WINEPREFIX=${WINEPREFIX:-$(realpath "$windows_build")/wine}
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # Wine's own start is not the converter's time: one session for all runs.
  wineserver -p 2>/dev/null || true
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  : >"$work_dir/kml.txt"
  : >"$work_dir/kmz.txt"
  log="$work_dir/nmeaparser.nmea"
  for ((run = 1; run <= runs; run++)); do
    rm -f "$log.kml" "$log.kmz"
    measure_once wine "$windows_converter" --defaults --quiet "$log" >>"$work_dir/kml.txt"
    measure_once wine "$windows_converter" --defaults --quiet --option SelfContainedDocument=on \
      "$log" >>"$work_dir/kmz.txt"
  done
  kml_sec=$(cut -d' ' -f1 "$work_dir/kml.txt" | median)
  kmz_sec=$(cut -d' ' -f1 "$work_dir/kmz.txt" | median)
  time_ratio=$(awk -v a="$kmz_sec" -v b="$kml_sec" 'BEGIN { printf "%.1f", a / b }')
  echo
  echo "Windows (lorvane-convert.exe under Wine), nmeaparser.nmea: KML $kml_sec s, KMZ $kmz_sec s"
  echo "Target: the sample's KMZ on Windows in at most 4x the time of its KML: ${time_ratio}x, $(verdict "$time_ratio <= 4")"
  rm -f "$log.kml" "$log.kmz"
fi
rm -f "$work_dir/nmeaparser.nmea"
