#!/usr/bin/env bash
# The web site's benchmark: lorvane-web on the loopback, beside Debian's
# nginx serving the same PNG from a file, in the same run.
#  - throughput: wrk with 64 connections for 30 seconds each on the sky-plot
#    picture (50 distinct lists, as a document's pop-ups ask for them), on
#    nginx's copy of one of them, and on the map layer (50 distinct views);
#    then, shorter, pictures of lists never asked before, each one drawn;
#  - many connections: wrk with 400 connections on the pictures and on
#    nginx's copy;
#  - crowds that hold connections (bench/web-crowd.cpp): 400 clients that
#    send a byte of a request every two seconds and 400 that send nothing,
#    then 100 keep-alive clients with a GET every four seconds, while a
#    fresh client asks for /health and a new sky plot (from nginx: /health
#    and the PNG) once a second;
#  - crowds past the connection limit: 11,000 silent connections, then
#    11,000 slow ones, from 550 loopback addresses (20 each), while a fresh
#    client asks for /health and a new sky plot once a second, 50 requests;
#  - memory: a server of its own with --cache-mb 16, then one with 64,
#    under new pictures at 64 connections for five minutes, its resident
#    memory sampled every second;
#  - the cache's size: 8,000 distinct lists asked over and over, from a
#    server with --cache-mb 8 (which cannot hold them) and with 200.
# lorvane-web's resident memory is sampled every second. Prints each run, a
# table and whether each target was met.
#
# usage: bench/web-run.sh [BUILD_DIR]   (default build-bench)
# Environment: SECONDS_PER_RUN (default 30), CONNECTIONS (default 64),
# CROWD_SECONDS (default 20), FULL_CROWD (default 11000), MEMORY_SECONDS
# (default 300).
set -euo pipefail

build_dir=${1:-build-bench}
duration=${SECONDS_PER_RUN:-30}
connections=${CONNECTIONS:-64}
crowd_seconds=${CROWD_SECONDS:-20}
full_crowd=${FULL_CROWD:-11000}
memory_seconds=${MEMORY_SECONDS:-300}
here=$(cd "$(dirname "$0")" && pwd)
server="$build_dir/bin/lorvane-web"
crowd="$build_dir/bin/web-crowd"
nginx=/usr/sbin/nginx
for program in "$server" "$crowd" "$nginx" wrk curl; do
  if ! command -v "$program" >/dev/null; then
    echo "web-run.sh: $program is missing (make bench builds and installs what is needed)" >&2
    exit 1
  fi
done

# nginx's configuration, pid, logs and files live here, under the build folder.
work=$(cd "$build_dir" && pwd)/web-bench
rm -rf "$work"
mkdir -p "$work/nginx/www" "$work/nginx/temp"
server_pid=""
nginx_pid=""
sampler_pid=""
other_pid=""
stop() {
  touch "$work/stop"
  if [[ -n $sampler_pid ]]; then wait "$sampler_pid" 2>/dev/null || true; fi
  for pid in $server_pid $nginx_pid $other_pid; do
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap stop EXIT

# Starts lorvane-web with `arguments` and waits until it listens: its pid
# in started_pid, its port in started_port.
start_server() {
  local name=$1
  shift
  "$server" --quiet --listen 127.0.0.1:0 "$@" >"$work/$name.out" 2>"$work/$name.err" &
  started_pid=$!
  started_port=""
  for _ in $(seq 1 100); do
    started_port=$(sed -n 's|.*serving http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$work/$name.err")
    [[ -n $started_port ]] && break
    sleep 0.1
  done
  if [[ -z $started_port ]]; then
    echo "web-run.sh: lorvane-web did not start:" >&2
    cat "$work/$name.err" >&2
    exit 1
  fi
}

# The crowds and wrk -c400 come from 127.0.0.1 alone: the limit of
# connections per client address is raised above them.
start_server server --per-client 2000
server_pid=$started_pid
port=$started_port
origin="http://127.0.0.1:$port"

# A port of the loopback that nothing listens on.
free_port() {
  local candidate
  while true; do
    candidate=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
      echo "$candidate"
      return
    fi
  done
}

# nginx as a site in front of the public would run it: one worker per
# processor, keep-alive, files with sendfile, no access log (as lorvane-web
# runs --quiet here).
picture_path="/lorvane/satviewimage.php4?Sat=1,1,20,29,21,0,3,33,60,22,1,5,46,91,23,1,7,59,122,24,0,9,72,153,25,1,11,85,184,26,1,13,8,215,27,0,15,21,246,28,1,17,34,277,29,1,19,47,308,30,0,21,60,339,31,1,23,73,10,32,"
curl -sf -o "$work/nginx/www/skyplot.png" "$origin$picture_path"
nginx_port=$(free_port)
nginx_origin="http://127.0.0.1:$nginx_port"
cat >"$work/nginx/nginx.conf" <<CONF
daemon off;
worker_processes auto;
worker_rlimit_nofile 8192;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  client_body_temp_path $work/nginx/temp/body;
  proxy_temp_path $work/nginx/temp/proxy;
  fastcgi_temp_path $work/nginx/temp/fastcgi;
  uwsgi_temp_path $work/nginx/temp/uwsgi;
  scgi_temp_path $work/nginx/temp/scgi;
  types { image/png png; }
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/nginx/www;
    location = /health { default_type text/plain; return 200 "ok\n"; }
  }
}
CONF
# Its workers run as nobody when the benchmark runs as root: they must read
# the file.
chmod -R a+rX "$work/nginx/www"
"$nginx" -p "$work/nginx" -c "$work/nginx/nginx.conf" -e "$work/nginx/error.log" &
nginx_pid=$!
for _ in $(seq 1 100); do
  curl -sf -o /dev/null "$nginx_origin/skyplot.png" && break
  sleep 0.1
done
if ! curl -sf -o /dev/null "$nginx_origin/skyplot.png"; then
  echo "web-run.sh: nginx did not start:" >&2
  cat "$work/nginx/error.log" >&2
  exit 1
fi

rss_kib() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/${1:-$server_pid}/status"; }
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
echo "$("$nginx" -v 2>&1) on $nginx_origin, serving the same PNG ($(stat -c %s "$work/nginx/www/skyplot.png") bytes) from a file"
echo

# Runs wrk and prints "requests_per_second p99_ms timeouts"; its whole report
# goes to the screen (stderr) as well. A script of bench/ asks for the
# addresses, else the URL given.
measure() {
  local name=$1 script=$2 seconds=$3 clients=$4 url=$5
  local arguments=(-t2 -c"$clients" -d"${seconds}s" --latency)
  if [[ -n $script ]]; then arguments+=(-s "$here/$script"); fi
  echo "== $name: wrk ${arguments[*]} $url" >&2
  wrk "${arguments[@]}" "$url" | tee "$work/$name.txt" >&2
  local rate p99 timeouts
  rate=$(awk '/^Requests\/sec:/ { print $2 }' "$work/$name.txt")
  p99=$(awk '$1 == "99%" { v = $2; if (v ~ /us$/) { sub(/us$/, "", v); v /= 1000 } else if (v ~ /ms$/) { sub(/ms$/, "", v) } else if (v ~ /s$/) { sub(/s$/, "", v); v *= 1000 } print v }' "$work/$name.txt")
  timeouts=$(awk '/Socket errors:/ { for (i = 1; i <= NF; i++) if ($i == "timeout") { v = $(i - 1); gsub(/,/, "", v) } } END { print v + 0 }' "$work/$name.txt")
  local errors
  errors=$(awk '/Non-2xx|Socket errors/' "$work/$name.txt")
  if [[ -n $errors ]]; then echo "   $errors" >&2; fi
  echo "$rate $p99 $timeouts"
}

# Runs a crowd against a server and prints the fresh client's "median p99
# slowest failed requests"; its line goes to the screen (stderr) as well.
# CROWD_ADDRESSES spreads the crowd over that many loopback addresses.
crowd_run() {
  local name=$1 target_port=$2 slow=$3 silent=$4 kept=$5
  shift 5
  local spread=()
  if [[ -n ${CROWD_ADDRESSES:-} ]]; then spread=(--addresses "$CROWD_ADDRESSES"); fi
  echo "== $name: web-crowd ${spread[*]}, $slow slow, $silent silent, $kept kept, ${crowd_seconds}s" >&2
  "$crowd" "${spread[@]}" "$target_port" "$crowd_seconds" "$slow" "$silent" "$kept" /health /health "$@" |
    tee "$work/$name.txt" >&2
  sed -n 's/.*fresh: \([0-9]*\) requests, \([0-9]*\) failed, median \([0-9.]*\) ms, p99 \([0-9.]*\) ms, slowest \([0-9.]*\) ms.*/\3 \4 \5 \2 \1/p' "$work/$name.txt"
}

# A short warm-up, so that the first drawings do not count.
wrk -t1 -c4 -d2s -s "$here/web-pictures.lua" "$origin" >/dev/null
rss_warm=$(rss_kib)
read -r pictures_rate pictures_p99 _ <<<"$(measure pictures web-pictures.lua "$duration" "$connections" "$origin")"
read -r nginx_rate nginx_p99 _ <<<"$(measure nginx-picture "" "$duration" "$connections" "$nginx_origin/skyplot.png")"
rss_after_pictures=$(rss_kib)
read -r layer_rate layer_p99 _ <<<"$(measure map-layer web-map-layer.lua "$duration" "$connections" "$origin")"
rss_after_layer=$(rss_kib)
read -r drawn_rate drawn_p99 _ <<<"$(measure pictures-drawn web-pictures-unique.lua 10 "$connections" "$origin")"
rss_after_drawn=$(rss_kib)
read -r many_rate many_p99 many_timeouts <<<"$(measure pictures-c400 web-pictures.lua 20 400 "$origin")"
read -r nginx_many_rate nginx_many_p99 nginx_many_timeouts <<<"$(measure nginx-picture-c400 "" 20 400 "$nginx_origin/skyplot.png")"

new_picture="/lorvane/satviewimage.php4?Sat=1,5,45,{n},38,0,12,10,300,0,1,7,20,{n}0,44,"
read -r slow_median slow_p99 slow_slowest slow_failed _ <<<"$(crowd_run slow-and-silent "$port" 400 400 0 "$new_picture")"
read -r nginx_slow_median nginx_slow_p99 nginx_slow_slowest nginx_slow_failed _ <<<"$(crowd_run nginx-slow-and-silent "$nginx_port" 400 400 0 /skyplot.png)"
read -r kept_median kept_p99 kept_slowest kept_failed _ <<<"$(crowd_run kept-alive "$port" 0 0 100 "$new_picture")"
read -r nginx_kept_median nginx_kept_p99 nginx_kept_slowest nginx_kept_failed _ <<<"$(crowd_run nginx-kept-alive "$nginx_port" 0 0 100 /skyplot.png)"

# Past the connection limit (10,000 for lorvane-web; nginx holds 2 workers
# times 4,096): 550 addresses, 20 connections each, below the per-address
# limit; 25 seconds of a fresh client's two requests make 50.
full_seconds=25
read -r full_silent_median full_silent_p99 full_silent_slowest full_silent_failed full_silent_count <<<"$(CROWD_ADDRESSES=550 crowd_seconds=$full_seconds crowd_run full-silent "$port" 0 "$full_crowd" 0 "${new_picture}2,11,10,10,30,")"
read -r nginx_full_silent_median nginx_full_silent_p99 nginx_full_silent_slowest nginx_full_silent_failed nginx_full_silent_count <<<"$(CROWD_ADDRESSES=550 crowd_seconds=$full_seconds crowd_run nginx-full-silent "$nginx_port" 0 "$full_crowd" 0 /skyplot.png)"
read -r full_slow_median full_slow_p99 full_slow_slowest full_slow_failed full_slow_count <<<"$(CROWD_ADDRESSES=550 crowd_seconds=$full_seconds crowd_run full-slow "$port" "$full_crowd" 0 0 "${new_picture}2,11,20,20,30,")"
read -r nginx_full_slow_median nginx_full_slow_p99 nginx_full_slow_slowest nginx_full_slow_failed nginx_full_slow_count <<<"$(CROWD_ADDRESSES=550 crowd_seconds=$full_seconds crowd_run nginx-full-slow "$nginx_port" "$full_crowd" 0 0 /skyplot.png)"
rss_end=$(rss_kib)

# A server of its own for one of the runs below, started in that run's
# subshell and stopped when the subshell ends: its port in started_port,
# its pid in other_pid.
start_other_server() {
  start_server "$@"
  other_pid=$started_pid
  trap 'kill -TERM "$other_pid" 2>/dev/null || true' EXIT
}

stop_other_server() {
  kill -TERM "$other_pid" && wait "$other_pid" 2>/dev/null || true
  other_pid=""
}

# Memory under an endless stream of new pictures, with a server of its own
# for each cache size: "start highest last" in KiB, sampled every second
# after a warm-up of ten seconds.
memory_run() {
  local cache_mb=$1
  start_other_server "memory-$cache_mb" --cache-mb "$cache_mb"
  local memory_port=$started_port
  echo "== memory, --cache-mb $cache_mb: wrk -t2 -c$connections -d${memory_seconds}s new pictures" >&2
  wrk -t2 -c"$connections" -d"${memory_seconds}s" -s "$here/web-pictures-unique.lua" \
    "http://127.0.0.1:$memory_port" >"$work/memory-$cache_mb.txt" &
  local wrk_pid=$!
  sleep 10
  local start
  start=$(rss_kib "$other_pid")
  while kill -0 "$wrk_pid" 2>/dev/null; do
    rss_kib "$other_pid" >>"$work/memory-$cache_mb.rss"
    sleep 1
  done
  wait "$wrk_pid" || true
  cat "$work/memory-$cache_mb.txt" >&2
  stop_other_server
  awk -v start="$start" '{ if ($1 > max) max = $1; last = $1 } END { print start, max, last }' "$work/memory-$cache_mb.rss"
}
read -r memory16_start memory16_max memory16_last <<<"$(memory_run 16)"
read -r memory64_start memory64_max memory64_last <<<"$(memory_run 64)"

# The cache as large as asked: 8,000 lists in turn, more than 8 MiB holds
# (about 500 pictures) and fewer than 200 MiB (about 12,000). After a pass
# that draws them all, 20 seconds are measured.
cache_run() {
  local cache_mb=$1
  start_other_server "cache-$cache_mb" --cache-mb "$cache_mb"
  local cache_port=$started_port
  wrk -t2 -c"$connections" -d10s -s "$here/web-pictures-repeating.lua" "http://127.0.0.1:$cache_port" >/dev/null
  local rate
  read -r rate _ <<<"$(measure "cache-$cache_mb" web-pictures-repeating.lua 20 "$connections" "http://127.0.0.1:$cache_port")"
  stop_other_server
  echo "$rate"
}
cache8_rate=$(cache_run 8)
cache200_rate=$(cache_run 200)
rss_peak=$(awk -v last="$rss_end" '$2 > max { max = $2 } END { print (last > max ? last : max) }' "$work/rss.txt")

echo
echo "Load at end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| Address | Connections | Requests/s | p99 latency ms | Time-outs |"
echo "|---|---:|---:|---:|---:|"
printf '| sky plot, 50 lists (kept after the first drawing) | %d | %.0f | %.2f | |\n' "$connections" "$pictures_rate" "$pictures_p99"
printf '| nginx, the same PNG from a file | %d | %.0f | %.2f | |\n' "$connections" "$nginx_rate" "$nginx_p99"
printf '| map layer, 50 views | %d | %.0f | %.2f | |\n' "$connections" "$layer_rate" "$layer_p99"
printf '| sky plot, every list new (each one drawn) | %d | %.0f | %.2f | |\n' "$connections" "$drawn_rate" "$drawn_p99"
printf '| sky plot, 50 lists | 400 | %.0f | %.2f | %d |\n' "$many_rate" "$many_p99" "$many_timeouts"
printf '| nginx, the same PNG from a file | 400 | %.0f | %.2f | %d |\n' "$nginx_many_rate" "$nginx_many_p99" "$nginx_many_timeouts"
echo
echo "A fresh client's requests (/health and a new sky plot; from nginx /health and the PNG), once a second for ${crowd_seconds} s, ms:"
echo
echo "| Crowd holding connections | Server | Median | p99 | Slowest | Failed |"
echo "|---|---|---:|---:|---:|---:|"
printf '| 400 slow clients (a byte every 2 s) and 400 silent ones | lorvane-web | %.1f | %.1f | %.1f | %d |\n' "$slow_median" "$slow_p99" "$slow_slowest" "$slow_failed"
printf '| | nginx | %.1f | %.1f | %.1f | %d |\n' "$nginx_slow_median" "$nginx_slow_p99" "$nginx_slow_slowest" "$nginx_slow_failed"
printf '| 100 keep-alive clients, a GET every 4 s each | lorvane-web | %.1f | %.1f | %.1f | %d |\n' "$kept_median" "$kept_p99" "$kept_slowest" "$kept_failed"
printf '| | nginx | %.1f | %.1f | %.1f | %d |\n' "$nginx_kept_median" "$nginx_kept_p99" "$nginx_kept_slowest" "$nginx_kept_failed"
printf '| %d silent connections from 550 addresses | lorvane-web | %.1f | %.1f | %.1f | %d of %d |\n' "$full_crowd" "$full_silent_median" "$full_silent_p99" "$full_silent_slowest" "$full_silent_failed" "$full_silent_count"
printf '| | nginx | %.1f | %.1f | %.1f | %d of %d |\n' "$nginx_full_silent_median" "$nginx_full_silent_p99" "$nginx_full_silent_slowest" "$nginx_full_silent_failed" "$nginx_full_silent_count"
printf '| %d slow connections from 550 addresses | lorvane-web | %.1f | %.1f | %.1f | %d of %d |\n' "$full_crowd" "$full_slow_median" "$full_slow_p99" "$full_slow_slowest" "$full_slow_failed" "$full_slow_count"
printf '| | nginx | %.1f | %.1f | %.1f | %d of %d |\n' "$nginx_full_slow_median" "$nginx_full_slow_p99" "$nginx_full_slow_slowest" "$nginx_full_slow_failed" "$nginx_full_slow_count"
echo
echo "Resident memory under new pictures for ${memory_seconds} s, MiB (after 10 s, highest, last; margin: highest above the cache):"
echo
echo "| --cache-mb | After 10 s | Highest | Last | Margin |"
echo "|---:|---:|---:|---:|---:|"
for size in 16 64; do
  start_var=memory${size}_start max_var=memory${size}_max last_var=memory${size}_last
  awk -v c="$size" -v a="${!start_var}" -v m="${!max_var}" -v l="${!last_var}" \
    'BEGIN { printf "| %d | %.1f | %.1f | %.1f | %.1f |\n", c, a / 1024, m / 1024, l / 1024, m / 1024 - c }'
done
echo
printf 'The cache as asked, 8,000 lists over and over: --cache-mb 8 %.0f pictures/s, --cache-mb 200 %.0f pictures/s (every list new: %.0f)\n' "$cache8_rate" "$cache200_rate" "$drawn_rate"
echo
echo "Resident memory, KiB: $rss_warm after the warm-up, $rss_after_pictures after the pictures," \
  "$rss_after_layer after the map layer, $rss_after_drawn after the new lists, $rss_end at the end; highest $rss_peak"
echo

verdict() { if awk "BEGIN { exit !($1) }"; then echo "met"; else echo "MISSED"; fi; }
echo "Target: at least 25,000 sky-plot pictures a second: $(printf '%.0f' "$pictures_rate"), $(verdict "$pictures_rate >= 25000")"
echo "Target: at least 15,000 map-layer documents a second: $(printf '%.0f' "$layer_rate"), $(verdict "$layer_rate >= 15000")"
echo "Target: at least 3,000 new sky plots a second: $(printf '%.0f' "$drawn_rate"), $(verdict "$drawn_rate >= 3000")"
echo "Target: p99 latency under 20 ms with $connections connections: pictures $pictures_p99 ms, map layer $layer_p99 ms," \
  "$(verdict "$pictures_p99 < 20 && $layer_p99 < 20")"
echo "Target: 400 connections, p99 under 100 ms and no time-outs: $many_p99 ms, $many_timeouts time-outs," \
  "$(verdict "$many_p99 < 100 && $many_timeouts == 0")"
echo "Target: a fresh client answered, p99 under 100 ms, beside the crowds: $slow_p99 ms and $kept_p99 ms," \
  "$((slow_failed + kept_failed)) failed, $(verdict "$slow_p99 < 100 && $kept_p99 < 100 && $slow_failed + $kept_failed == 0")"
growth=$(awk -v a="$rss_after_layer" -v b="$rss_warm" 'BEGIN { printf "%.0f", (a - b) / 1024 }')
echo "Target: resident memory flat over the 50-list and map-layer runs: grew by $growth MiB," \
  "$(verdict "$growth <= 8")"
full_failed=$((full_silent_failed + full_slow_failed))
echo "Target: past the connection limit, 50 of 50 fresh requests answered, p99 under 100 ms:" \
  "$full_silent_p99 ms and $full_slow_p99 ms, $full_failed failed," \
  "$(verdict "$full_silent_p99 < 100 && $full_slow_p99 < 100 && $full_failed == 0 && $full_silent_count >= 50 && $full_slow_count >= 50")"
margin16=$(awk -v m="$memory16_max" 'BEGIN { printf "%.1f", m / 1024 - 16 }')
margin64=$(awk -v m="$memory64_max" 'BEGIN { printf "%.1f", m / 1024 - 64 }')
echo "Target: resident memory within 24 MiB over the cache under new pictures: $margin16 MiB at 16," \
  "$margin64 MiB at 64, $(verdict "$margin16 <= 24 && $margin64 <= 24")"
echo "Target: --cache-mb 8 draws the 8,000 lists (about the new-plot rate), 200 serves them from the cache" \
  "(several times faster): $(printf '%.0f' "$cache8_rate") and $(printf '%.0f' "$cache200_rate") a second," \
  "$(verdict "$cache8_rate < 2 * $drawn_rate && $cache200_rate > 3 * $cache8_rate")"
