#!/usr/bin/env bash
# The web site's benchmark: wrk against lorvane-web on the loopback, 64
# connections for 30 seconds each, on the sky-plot picture (50 distinct
# lists, as a document's pop-ups ask for them) and on the map layer (50
# distinct views); then, shorter, pictures of lists never asked before, to
# show the cost of drawing itself. The server's resident memory is sampled
# every second. Prints each run, a table and whether each target was met.
#
# usage: bench/web-run.sh [BUILD_DIR]   (default build-bench)
# Environment: SECONDS_PER_RUN (default 30), CONNECTIONS (default 64).
set -euo pipefail

build_dir=${1:-build-bench}
duration=${SECONDS_PER_RUN:-30}
connections=${CONNECTIONS:-64}
here=$(cd "$(dirname "$0")" && pwd)
server="$build_dir/bin/lorvane-web"
for program in "$server" wrk; do
  if ! command -v "$program" >/dev/null; then
    echo "web-run.sh: $program is missing (make bench builds and installs what is needed)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
server_pid=""
sampler_pid=""
stop() {
  touch "$work/stop"
  if [[ -n $sampler_pid ]]; then wait "$sampler_pid" 2>/dev/null || true; fi
  if [[ -n $server_pid ]]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop EXIT

"$server" --quiet --listen 127.0.0.1:0 2>"$work/server.err" &
server_pid=$!
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's|.*serving http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$work/server.err")
  [[ -n $port ]] && break
  sleep 0.1
done
if [[ -z $port ]]; then
  echo "web-run.sh: lorvane-web did not start:" >&2
  cat "$work/server.err" >&2
  exit 1
fi
origin="http://127.0.0.1:$port"

rss_kib() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$server_pid/status"; }
# One sample a second, "seconds-since-start kib", for the whole benchmark.
(start=$(date +%s); while [[ ! -e $work/stop ]] && kill -0 "$server_pid" 2>/dev/null; do
  echo "$(($(date +%s) - start)) $(rss_kib)"
  sleep 1
done) >"$work/rss.txt" &
sampler_pid=$!

cpu_model=$(grep -m 1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
echo "Machine: $(nproc) cores, ${cpu_model:-unknown CPU}, $(uname -sr)"
echo "Load at start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "lorvane-web on $origin, resident memory at start: $(rss_kib) KiB"
echo

# Runs wrk and prints "requests_per_second p99_ms"; its whole report goes to
# the screen (stderr) as well.
measure() {
  local name=$1 script=$2 seconds=$3
  echo "== $name: wrk -t2 -c$connections -d${seconds}s" >&2
  wrk -t2 -c"$connections" -d"${seconds}s" --latency -s "$here/$script" "$origin" | tee "$work/$name.txt" >&2
  local rate p99
  rate=$(awk '/^Requests\/sec:/ { print $2 }' "$work/$name.txt")
  p99=$(awk '$1 == "99%" { v = $2; if (v ~ /us$/) { sub(/us$/, "", v); v /= 1000 } else if (v ~ /ms$/) { sub(/ms$/, "", v) } else if (v ~ /s$/) { sub(/s$/, "", v); v *= 1000 } print v }' "$work/$name.txt")
  local errors
  errors=$(awk '/Non-2xx|Socket errors/' "$work/$name.txt")
  if [[ -n $errors ]]; then echo "   $errors" >&2; fi
  echo "$rate $p99"
}

# A short warm-up, so that the first drawings do not count.
wrk -t1 -c4 -d2s -s "$here/web-pictures.lua" "$origin" >/dev/null
rss_warm=$(rss_kib)
result=$(measure pictures web-pictures.lua "$duration")
read -r pictures_rate pictures_p99 <<<"$result"
rss_after_pictures=$(rss_kib)
result=$(measure map-layer web-map-layer.lua "$duration")
read -r layer_rate layer_p99 <<<"$result"
rss_after_layer=$(rss_kib)
result=$(measure pictures-drawn web-pictures-unique.lua 10)
read -r drawn_rate drawn_p99 <<<"$result"
rss_end=$(rss_kib)
rss_peak=$(awk -v last="$rss_end" '$2 > max { max = $2 } END { print (last > max ? last : max) }' "$work/rss.txt")

echo
echo "Load at end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| Address | Requests/s | p99 latency ms |"
echo "|---|---:|---:|"
printf '| sky plot, 50 lists (kept after the first drawing) | %.0f | %.2f |\n' "$pictures_rate" "$pictures_p99"
printf '| map layer, 50 views | %.0f | %.2f |\n' "$layer_rate" "$layer_p99"
printf '| sky plot, every list new (each one drawn) | %.0f | %.2f |\n' "$drawn_rate" "$drawn_p99"
echo
echo "Resident memory, KiB: $rss_warm after the warm-up, $rss_after_pictures after the pictures," \
  "$rss_after_layer after the map layer, $rss_end after the new lists; highest $rss_peak"
echo

verdict() { if awk "BEGIN { exit !($1) }"; then echo "met"; else echo "MISSED"; fi; }
echo "Target: at least 5,000 sky-plot pictures a second: $(printf '%.0f' "$pictures_rate"), $(verdict "$pictures_rate >= 5000")"
echo "Target: at least 20,000 map-layer documents a second: $(printf '%.0f' "$layer_rate"), $(verdict "$layer_rate >= 20000")"
echo "Target: p99 latency under 20 ms: pictures $pictures_p99 ms, map layer $layer_p99 ms," \
  "$(verdict "$pictures_p99 < 20 && $layer_p99 < 20")"
growth=$(awk -v a="$rss_after_layer" -v b="$rss_warm" 'BEGIN { printf "%.0f", (a - b) / 1024 }')
echo "Target: resident memory flat over the 50-list and map-layer runs: grew by $growth MiB," \
  "$(verdict "$growth <= 8")"
