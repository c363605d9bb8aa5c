#!/usr/bin/env bash
# The whole-run benchmark: generates NMEA logs of 20,000, 80,000 and 200,000
# epochs, converts each with lorvane-convert and with Debian's gpsbabel as
# the reference, and measures the floor (reading the log and writing a file
# of the document's size) in the same run; then converts the largest log
# with time stamps and sub-second positions, beside the same log without. Prints, per log: seconds (median
# of the runs), MB/s of log read, peak memory, output size, the time ratio
# gpsbabel / Lorvane and Lorvane's time as a multiple of the floor; then the
# targets and whether this run met them.
#
# usage: bench/run.sh [BUILD_DIR [WORK_DIR]]
#   BUILD_DIR  the optimised build with bin/lorvane-convert and
#              bin/generate-nmea-log (default: build-bench)
#   WORK_DIR   where logs and documents go (default: $TMPDIR/lorvane-bench);
#              the logs are kept there between runs, documents are removed
# Environment: RUNS (default 5) runs per measurement; EPOCHS (default
# "20000 80000 200000") the log sizes.
set -euo pipefail

build_dir=${1:-build-bench}
work_dir=${2:-${TMPDIR:-/tmp}/lorvane-bench}
runs=${RUNS:-5}
read -r -a epoch_counts <<<"${EPOCHS:-20000 80000 200000}"

converter="$build_dir/bin/lorvane-convert"
generator="$build_dir/bin/generate-nmea-log"
for program in "$converter" "$generator" /usr/bin/time gpsbabel; do
  if ! command -v "$program" >/dev/null; then
    echo "run.sh: $program is missing (make bench builds and installs what is needed)" >&2
    exit 1
  fi
done
mkdir -p "$work_dir"

# Runs a command once after removing its output and letting the disk settle;
# prints "seconds peak_kilobytes". The seconds are taken around the command,
# finer than GNU time's hundredths; GNU time gives the peak resident memory.
measure_once() {
  local output=$1
  shift
  rm -f "$output"
  sync
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$work_dir/time.out" "$@" >/dev/null 2>"$work_dir/stderr.out" || {
    echo "run.sh: failed: $*" >&2
    cat "$work_dir/stderr.out" >&2
    exit 1
  }
  end=$(date +%s%N)
  local peak
  peak=$(tail -n 1 "$work_dir/time.out")
  awk -v ns=$((end - start)) -v kb="$peak" 'BEGIN { printf "%.4f %d\n", ns / 1e9, kb }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
maximum() { sort -g | tail -n 1; }

cpu_model=$(grep -m 1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
echo "Machine: $(nproc) cores, ${cpu_model:-unknown CPU}, $(uname -sr)"
echo "Load at start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Runs per measurement: $runs (median time, highest peak memory)"
echo

declare -A lorvane_seconds
rows=()
for epochs in "${epoch_counts[@]}"; do
  log="$work_dir/drive-$epochs.nmea"
  if [[ ! -s "$log" ]]; then
    "$generator" --epochs "$epochs" --seed 1 "$log"
  fi
  log_bytes=$(stat -c %s "$log")
  lorvane_out="$log.kml"
  babel_out="$work_dir/drive-$epochs.gpsbabel.kml"
  floor_out="$work_dir/drive-$epochs.floor"

  : >"$work_dir/lorvane.txt"
  : >"$work_dir/gpsbabel.txt"
  : >"$work_dir/floor.txt"
  document_bytes=0
  # The three are interleaved run by run, so that a change of load on the
  # machine touches all of them alike.
  for ((run = 1; run <= runs; run++)); do
    measure_once "$lorvane_out" "$converter" --defaults --quiet "$log" >>"$work_dir/lorvane.txt"
    document_bytes=$(stat -c %s "$lorvane_out")
    measure_once "$babel_out" gpsbabel -i nmea -f "$log" -o kml -F "$babel_out" \
      >>"$work_dir/gpsbabel.txt"
    babel_bytes=$(stat -c %s "$babel_out")
    measure_once "$floor_out" sh -c \
      "cat \"\$1\" >/dev/null && dd if=/dev/zero of=\"\$2\" bs=256K count=$document_bytes iflag=count_bytes status=none" \
      floor "$log" "$floor_out" >>"$work_dir/floor.txt"
  done
  rm -f "$lorvane_out" "$babel_out" "$floor_out"

  l_sec=$(cut -d' ' -f1 "$work_dir/lorvane.txt" | median)
  l_kb=$(cut -d' ' -f2 "$work_dir/lorvane.txt" | maximum)
  g_sec=$(cut -d' ' -f1 "$work_dir/gpsbabel.txt" | median)
  g_kb=$(cut -d' ' -f2 "$work_dir/gpsbabel.txt" | maximum)
  f_sec=$(cut -d' ' -f1 "$work_dir/floor.txt" | median)
  lorvane_seconds[$epochs]=$l_sec
  rows+=("$(awk -v e="$epochs" -v lb="$log_bytes" -v ls="$l_sec" -v lk="$l_kb" -v ld="$document_bytes" \
    -v gs="$g_sec" -v gk="$g_kb" -v gd="$babel_bytes" -v fs="$f_sec" 'BEGIN {
      printf "| %d | %.1f | %.3f | %.0f | %.1f | %.1f | %.3f | %.0f | %.1f | %.1f | %.1f | %.3f | %.2f |\n",
        e, lb / 1e6, ls, lb / 1e6 / ls, lk / 1024, ld / 1e6, gs, lb / 1e6 / gs, gk / 1024, gd / 1e6,
        gs / ls, fs, ls / fs }')")
  # Every run, so that a reader can see how noisy the machine was.
  echo "$epochs epochs, seconds of each run: Lorvane $(cut -d' ' -f1 "$work_dir/lorvane.txt" | xargs)," \
    "gpsbabel $(cut -d' ' -f1 "$work_dir/gpsbabel.txt" | xargs)," \
    "floor $(cut -d' ' -f1 "$work_dir/floor.txt" | xargs)"
  # Kept for the target checks below.
  printf '%s %s %s %s %s\n' "$epochs" "$l_sec" "$l_kb" "$g_sec" "$f_sec" >>"$work_dir/summary.$$"
done

echo "| Epochs | Log MB | Lorvane s | Lorvane MB/s | Lorvane peak MiB | Lorvane output MB | gpsbabel s | gpsbabel MB/s | gpsbabel peak MiB | gpsbabel output MB | gpsbabel / Lorvane | Floor s | Lorvane / floor |"
echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
printf '%s\n' "${rows[@]}"
echo
echo "Load at end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# The targets: each line says what was measured and whether it was met.
verdict() { if awk "BEGIN { exit !($1) }"; then echo "met"; else echo "MISSED"; fi; }
largest=${epoch_counts[${#epoch_counts[@]} - 1]}
smallest=${epoch_counts[0]}
while read -r epochs l_sec l_kb g_sec f_sec; do
  if [[ $epochs == "$largest" ]]; then
    ratio=$(awk -v g="$g_sec" -v l="$l_sec" 'BEGIN { printf "%.1f", g / l }')
    echo "Target: $epochs epochs at least 20x faster than gpsbabel: ${ratio}x, $(verdict "$ratio >= 20")"
  fi
  multiple=$(awk -v l="$l_sec" -v f="$f_sec" 'BEGIN { printf "%.2f", l / f }')
  echo "Target: $epochs epochs at most 4x the floor: ${multiple}x, $(verdict "$multiple <= 4")"
  peak=$(awk -v k="$l_kb" 'BEGIN { printf "%.1f", k / 1024 }')
  echo "Target: $epochs epochs peak memory under 32 MiB: $peak MiB, $(verdict "$peak < 32")"
done <"$work_dir/summary.$$"
rm -f "$work_dir/summary.$$" "$work_dir/time.out" "$work_dir/stderr.out" \
  "$work_dir/lorvane.txt" "$work_dir/gpsbabel.txt" "$work_dir/floor.txt"

# Time in the document: the largest log with time stamps and a position for
# every fix, beside the same log with them off, run in turn.
time_log="$work_dir/drive-$largest.nmea"
time_out="$time_log.kml"
: >"$work_dir/time-off.txt"
: >"$work_dir/time-on.txt"
for ((run = 1; run <= runs; run++)); do
  measure_once "$time_out" "$converter" --defaults --quiet "$time_log" >>"$work_dir/time-off.txt"
  off_bytes=$(stat -c %s "$time_out")
  measure_once "$time_out" "$converter" --defaults --quiet --option TimeStamps=on \
    --option SubSecondPositions=on "$time_log" >>"$work_dir/time-on.txt"
  on_bytes=$(stat -c %s "$time_out")
done
rm -f "$time_out"
time_log_bytes=$(stat -c %s "$time_log")
echo
echo "$largest epochs, time stamps and sub-second positions, seconds of each run:" \
  "off $(cut -d' ' -f1 "$work_dir/time-off.txt" | xargs), on $(cut -d' ' -f1 "$work_dir/time-on.txt" | xargs)"
echo "| Epochs | Options | Lorvane s | Lorvane MB/s | Lorvane peak MiB | Lorvane output MB |"
echo "|---:|---|---:|---:|---:|---:|"
for state in off on; do
  t_sec=$(cut -d' ' -f1 "$work_dir/time-$state.txt" | median)
  t_kb=$(cut -d' ' -f2 "$work_dir/time-$state.txt" | maximum)
  t_bytes=$off_bytes
  [[ $state == on ]] && t_bytes=$on_bytes
  awk -v e="$largest" -v o="$state" -v lb="$time_log_bytes" -v s="$t_sec" -v k="$t_kb" -v d="$t_bytes" \
    'BEGIN { printf "| %d | TimeStamps, SubSecondPositions %s | %.3f | %.0f | %.1f | %.1f |\n",
      e, o, s, lb / 1e6 / s, k / 1024, d / 1e6 }'
  printf '%s %s\n' "$t_sec" "$t_kb" >"$work_dir/time-$state.summary"
done
read -r off_sec off_kb <"$work_dir/time-off.summary"
read -r on_sec on_kb <"$work_dir/time-on.summary"
time_ratio=$(awk -v a="$on_sec" -v b="$off_sec" 'BEGIN { printf "%.2f", a / b }')
on_peak=$(awk -v k="$on_kb" 'BEGIN { printf "%.1f", k / 1024 }')
echo "Target: $largest epochs with time stamps and sub-second positions at most 1.3x the time without: ${time_ratio}x, $(verdict "$time_ratio <= 1.3")"
echo "Target: $largest epochs with time stamps and sub-second positions peak memory under 32 MiB: $on_peak MiB, $(verdict "$on_peak < 32")"
rm -f "$work_dir"/time-off.* "$work_dir"/time-on.* "$work_dir/time.out" "$work_dir/stderr.out"
echo

# The window, when this build has it: its conversion of the 80,000-epoch log
# through the command-line start, on a virtual display.
window="$build_dir/bin/lorvane"
window_log="$work_dir/drive-80000.nmea"
if [[ -x $window && -s $window_log && -n ${lorvane_seconds[80000]:-} ]] &&
  command -v xvfb-run >/dev/null; then
  small_log="$work_dir/drive-3.nmea"
  [[ -s $small_log ]] || "$generator" --epochs 3 --seed 1 "$small_log"
  window_seconds=$(xvfb-run -a -s "-screen 0 1280x800x24" \
    bash "$(dirname "$0")/window-runs.sh" "$window" "$window_log" "$small_log" "$runs" "$work_dir")
  window_ratio=$(awk -v w="$window_seconds" -v l="${lorvane_seconds[80000]}" 'BEGIN { printf "%.2f", w / l }')
  echo "Window: 80000 epochs converted in $window_seconds s, lorvane-convert in ${lorvane_seconds[80000]} s"
  echo "Target: the window's conversion at most 1.2x the command-line tool's: ${window_ratio}x, $(verdict "$window_ratio <= 1.2")"
else
  echo "Window: not measured (no $window in this build, no 80000-epoch log, or no xvfb-run)"
fi
if [[ $largest != "$smallest" ]]; then
  growth=$(awk -v a="${lorvane_seconds[$largest]}" -v b="${lorvane_seconds[$smallest]}" \
    'BEGIN { printf "%.1f", a / b }')
  echo "Target: $largest epochs at most 11x the time of $smallest: ${growth}x, $(verdict "$growth <= 11")"
fi
