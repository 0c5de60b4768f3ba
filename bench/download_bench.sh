#!/usr/bin/env bash
# The download's speed against its floors, measured in one run, interleaved:
# the program's worker, a bare 64 KiB WinInet read loop, the same loop
# writing what it reads to a file (all under Wine, in the same prefix) and
# curl (native, to /dev/null), each fetching the same 100 MB over
# loopback from the stand-in service and from nginx, round after round,
# with the order turned each round. Prints every measurement, then the
# medians and the worker's ratios to its floors, and the longest time
# between two progress reports of the worker on a 20 KB/s link.
#   bench/download_bench.sh [MEGABYTES=100] [ROUNDS=5]
# Needs both builds (tools/build.sh) and nginx and curl
# (tools/install-packages.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
megabytes=${1:-100} rounds=${2:-5}
root=$(pwd)
cache=build/windows/CMakeCache.txt
service_exe=$(sed -n 's/^TUNEVOLT_SERVICE_EXE:FILEPATH=//p' "$cache")
service_host=$(sed -n 's/^TUNEVOLT_SERVICE_HOST:STRING=//p' "$cache")
home_host=$(sed -n 's/^TUNEVOLT_HOME_HOST:STRING=//p' "$cache")
bench_exe=$root/build/windows/bench/download_throughput.exe

work=$(mktemp -d)
state=$work/env
nginx_dir=$work/nginx
cleanup() {
  if [ -f "$nginx_dir/nginx.pid" ]; then
    kill "$(cat "$nginx_dir/nginx.pid")" 2>/dev/null || true
  fi
  tools/test-env.sh down "$state" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

tools/test-env.sh up "$state" "$service_exe" "$service_host" "$home_host" >/dev/null
export TUNEVOLT_TEST_STATE=$state
service_port=$(cat "$state/port")

# nginx on a free loopback port, its own configuration, pid file and logs.
mkdir -p "$nginx_dir/files" "$nginx_dir/temp"
nginx_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
cat >"$nginx_dir/nginx.conf" <<CONF
daemon on;
master_process off;
pid $nginx_dir/nginx.pid;
error_log $nginx_dir/error.log;
events { worker_connections 64; }
http {
  access_log off;
  client_body_temp_path $nginx_dir/temp;
  proxy_temp_path $nginx_dir/temp;
  fastcgi_temp_path $nginx_dir/temp;
  uwsgi_temp_path $nginx_dir/temp;
  scgi_temp_path $nginx_dir/temp;
  server { listen 127.0.0.1:$nginx_port; root $nginx_dir/files; }
}
CONF
head -c "$((megabytes * 1000 * 1000))" /dev/zero | tr '\0' 'Z' >"$nginx_dir/files/large.mp3"
/usr/sbin/nginx -p "$nginx_dir/" -c "$nginx_dir/nginx.conf" -e "$nginx_dir/error.log"

tools/wine-exec.sh "$bench_exe" put /bench/large.mp3 "$megabytes" >/dev/null

service_url="http://files.tunevolt.example/bench/large.mp3"
nginx_url="http://files.peer.example/large.mp3"

results=$work/results
: >"$results"
measure() {  # round server tool
  local round=$1 server=$2 tool=$3 url proxy seconds
  if [ "$server" = service ]; then
    url=$service_url proxy=127.0.0.1:$service_port
  else
    url=$nginx_url proxy=127.0.0.1:$nginx_port
  fi
  if [ "$tool" = curl ]; then
    seconds=$(curl -s -o /dev/null -x "$proxy" -w '%{time_total}' "$url")
  else
    local args=("$bench_exe" "$tool" "$url")
    [ "$server" = nginx ] && args+=("$proxy")
    # wine-exec.sh runs a program twice when Wine itself dies: the last run counts.
    seconds=$(tools/wine-exec.sh "${args[@]}" | sed -n 's/^seconds=\([0-9.]*\).*/\1/p' | tail -n1)
  fi
  printf '%s %s %s %s\n' "$round" "$server" "$tool" "$seconds" | tee -a "$results"
}

tools=(worker bare barefile curl)
for round in $(seq "$rounds"); do
  for server in service nginx; do
    # The order turns each round, so no tool always runs first or last.
    for i in 0 1 2 3; do
      measure "$round" "$server" "${tools[$(((i + round) % 4))]}"
    done
  done
done

slow=$(tools/wine-exec.sh "$bench_exe" slow | grep '^seconds=' | tail -n1)

python3 - "$results" "$megabytes" "$slow" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1]) if len(l.split()) == 4]
mb = float(sys.argv[2])
print()
print(f"{mb:.0f} MB over loopback, medians of {len(rows) // 8} rounds")
for server in ("service", "nginx"):
    by = {}
    for r, s, t, sec in rows:
        if s == server and sec:
            by.setdefault(t, {})[r] = float(sec)
    rate = {t: mb / statistics.median(v.values()) for t, v in by.items()}
    # Ratios within each round, then their median: both floors ran beside it.
    ratio = lambda floor: statistics.median(by[floor][r] / by["worker"][r] for r in by["worker"] if r in by[floor])
    print(f"  {server:8s} worker {rate['worker']:7.1f} MB/s  bare loop {rate['bare']:7.1f} MB/s"
          f"  bare loop saving {rate['barefile']:7.1f} MB/s  curl {rate['curl']:7.1f} MB/s")
    print(f"  {'':8s} worker/bare {ratio('bare'):.2f}  worker/bare saving {ratio('barefile'):.2f}"
          f"  worker/curl {ratio('curl'):.2f}")
slow = dict(kv.split("=") for kv in sys.argv[3].split())
print(f"  20 KB/s link: {slow['reports']} progress reports, at most {float(slow['max_gap_ms']):.0f} ms apart")
PY
