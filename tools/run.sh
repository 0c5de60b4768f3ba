#!/usr/bin/env bash
# The run command: installs what is missing, builds, starts the stand-in
# service on a free loopback port, prepares the Wine prefix whose Internet
# settings point at it, and starts the program.
#   With a display: the program opens on it; closing it stops the service.
#   Without one: the program runs on Xvfb, a sample search is made, and a
#   screenshot is saved and its path printed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
tools/install-packages.sh
tools/build.sh >/dev/null

run_dir=$root/build/run
mkdir -p "$run_dir"
service_host=$(sed -n 's/^TUNEVOLT_SERVICE_HOST:STRING=//p' build/windows/CMakeCache.txt)
home_host=$(sed -n 's/^TUNEVOLT_HOME_HOST:STRING=//p' build/windows/CMakeCache.txt)
exe=$root/build/windows/src/tunevolt.exe

pids=()
cleanup() {
  WINEPREFIX=$run_dir/wineprefix wineserver -k 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

wait_for_file() {
  for _ in $(seq 200); do [ -s "$1" ] && return 0; sleep 0.1; done
  echo "run: $2 did not start" >&2
  exit 1
}

rm -f "$run_dir/port"
build/host/service/tunevolt-service --port 0 --port-file "$run_dir/port" \
  --service-host "$service_host" --home-host "$home_host" \
  >"$run_dir/service.log" 2>&1 &
pids+=($!)
wait_for_file "$run_dir/port" tunevolt-service
port=$(cat "$run_dir/port")
echo "tunevolt-service listening on 127.0.0.1:$port"

export WINEPREFIX=$run_dir/wineprefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  TUNEVOLT_WINE_DESKTOP=0 tools/wine-prefix.sh "$WINEPREFIX" "$port"
  wine "$exe" >"$run_dir/wine.log" 2>&1
  exit 0
fi

# No display: Xvfb, a sample search driven by the tour program, a screenshot.
TUNEVOLT_WINE_DESKTOP=1 tools/wine-prefix.sh "$WINEPREFIX" "$port"
rm -f "$run_dir/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$run_dir/display" \
  </dev/null >"$run_dir/xvfb.log" 2>&1 &
pids+=($!)
wait_for_file "$run_dir/display" Xvfb
export DISPLAY=:$(tr -d '\n' <"$run_dir/display")

shot=$run_dir/tunevolt-search.png
wine build/windows/tests/tour/tunevolt_tour.exe "$(winepath -w "$exe")" "music" \
  </dev/null >"$run_dir/tour.log" 2>&1 || { cat "$run_dir/tour.log" >&2; exit 1; }
import -window root "$shot"
echo "screenshot: $shot"
