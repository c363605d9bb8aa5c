#!/usr/bin/env bash
# Times the window's conversion of one log through its command-line start,
# on the X display that xvfb-run provides; called by bench/run.sh.
#
# usage: bench/window-runs.sh WINDOW LOG SMALL_LOG RUNS WORK_DIR
# Prints "seconds": the median, over pairs of runs, of the window's time for
# LOG less its time for SMALL_LOG (a log of a few positions) in the run just
# before, which leaves out what the window costs apart from the conversion:
# starting, the 150 ms before a command-line log is converted, ending. The
# start of a window varies by more than the conversion of LOG takes, so at
# least nine pairs are run whatever RUNS says.
set -euo pipefail
window=$1 log=$2 small_log=$3 runs=$4 work_dir=$5

# The documents are handed to the desktop: a stand-in opener keeps viewers
# from starting, and a store of its own keeps the user's options untouched.
mkdir -p "$work_dir/window-bin"
printf '#!/bin/sh\nexit 0\n' >"$work_dir/window-bin/xdg-open"
chmod +x "$work_dir/window-bin/xdg-open"
export PATH="$work_dir/window-bin:$PATH"
export LORVANE_REGISTRY_FILE="$work_dir/window-registry.reg"
rm -f "$LORVANE_REGISTRY_FILE"

seconds_of() {
  rm -f "$1.kml"
  sync
  local start end
  start=$(date +%s%N)
  "$window" "$1" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $((end - start))
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$work_dir/window-pairs.txt"
pairs=$((runs < 9 ? 9 : runs))
for ((run = 1; run <= pairs; run++)); do
  small=$(seconds_of "$small_log")
  large=$(seconds_of "$log")
  echo $((large - small)) >>"$work_dir/window-pairs.txt"
done
awk -v d="$(median <"$work_dir/window-pairs.txt")" 'BEGIN { printf "%.4f\n", d / 1e9 }'
rm -f "$log.kml" "$small_log.kml" "$work_dir/window-pairs.txt"
