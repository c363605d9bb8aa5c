#!/usr/bin/env bash
# Runs each fuzz target of a fuzzing build for a bounded time, seeded with the
# tests' own fixtures (for the site's queries, web-seeds/).
# Usage: run-fuzzers.sh BUILD_DIR SECONDS [MAX_LEN]
# New inputs stay in BUILD_DIR/fuzz-corpus/<target>; a finding is written to
# BUILD_DIR/fuzz-findings/ and makes the script fail.
set -euo pipefail
build=$1
seconds=$2
max_len=${3:-16384}
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../tests/data"
# The logs and documents of each run live in a memory file system where
# there is one: the fuzzer writes them thousands of times a second.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi

run() {
  local target=$1 dict=$2
  shift 2
  local corpus="$build/fuzz-corpus/$target" seeds="$build/fuzz-seeds/$target"
  local findings="$build/fuzz-findings"
  mkdir -p "$corpus" "$findings"
  rm -rf "$seeds" && mkdir -p "$seeds"
  local seed
  for seed in "$@"; do
    if [[ -f $seed ]]; then cp "$seed" "$seeds/"; fi
  done
  echo "fuzz: $target for ${seconds}s"
  local log="$build/fuzz-$target.log" rc=0
  # Sanitizer reports stop the target at once; libFuzzer then exits non-zero.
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
  return $rc
}

shopt -s nullglob
status=0
run fuzz_nmea_conversion nmea.dict "$data"/*.nmea || status=1
run fuzz_navilog_conversion navilog.dict "$data"/*.navi.log || status=1
run fuzz_web_queries web.dict "$here"/web-seeds/* || status=1
if ((status != 0)); then
  echo "fuzz: a target found a fault; its input is in $build/fuzz-findings/" >&2
fi
exit $status
