#!/usr/bin/env bash
# Runs each fuzz target of a fuzzing build for a bounded time, seeded with the
# small corpus of its own in fuzz/corpus/. Usage:
# run-fuzzers.sh BUILD_DIR SECONDS [MAX_LEN]
# New inputs stay in BUILD_DIR/fuzz-corpus/<target>; a finding is written to
# BUILD_DIR/fuzz-findings/ and makes the script fail. The last lines give the
# runs per second of each target.
set -euo pipefail
build=$1
seconds=$2
max_len=${3:-16384}
here=$(cd "$(dirname "$0")" && pwd)
# The logs and documents of each run live in a memory file system where
# there is one: the fuzzer writes them thousands of times a second.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi

rates=()

run() {
  local target=$1 dict=$2 seeds=$3
  local corpus="$build/fuzz-corpus/$target" findings="$build/fuzz-findings"
  mkdir -p "$corpus" "$findings"
  echo "fuzz: $target for ${seconds}s"
  local log="$build/fuzz-$target.log" rc=0
  # Sanitizer reports stop the target at once; libFuzzer then exits non-zero.
  # New inputs go into the first folder only: the seeds stay as they are.
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$build/fuzz/$target" "$corpus" "$seeds" -dict="$here/$dict" \
      -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/$target-" -print_final_stats=1 >"$log" 2>&1 || rc=$?
  if ((rc != 0)); then
    tail -n 60 "$log"
  else
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)|INITED' "$log" || true
  fi
  # "Done N runs in S second(s)"
  local rate
  rate=$(awk '/^Done [0-9]+ runs in [0-9]+ second/ { if ($5 > 0) printf "%d", $2 / $5 }' "$log")
  rates+=("$target ${rate:-unknown}")
  return $rc
}

status=0
run fuzz_nmea_conversion nmea.dict "$here/corpus/nmea" || status=1
run fuzz_navilog_conversion navilog.dict "$here/corpus/navilog" || status=1
run fuzz_web_queries web.dict "$here/corpus/web" || status=1
if ((status != 0)); then
  echo "fuzz: a target found a fault; its input is in $build/fuzz-findings/" >&2
fi
echo "fuzz: runs per second over ${seconds}s:"
for rate in "${rates[@]}"; do
  echo "  ${rate% *}: ${rate##* }"
done
exit $status
