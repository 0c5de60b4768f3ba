#!/usr/bin/env bash
# The run command: installs what is missing, builds, makes the demo music
# library (once), starts the stand-in service with it on a free loopback
# port, prepares the Wine prefix whose Internet settings point at the
# service, and starts the program.
#   With a display: the program opens on it; closing it stops the service.
#   Without one: the program runs on Xvfb, searches the demo library,
#   downloads the top result, and two screenshots are saved (the results,
#   the finished download) and their paths printed.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/lib.sh
. tools/lib.sh
root=$(pwd)
run_dir=$root/build/run
tools/install-packages.sh
mkdir -p "$run_dir"
if ! tools/build.sh >"$run_dir/build.log" 2>&1; then
  tail -n 30 "$run_dir/build.log" >&2
  echo "run: the build failed; the whole log is $run_dir/build.log" >&2
  exit 1
fi
library=$root/$(tools/make-demo-library.sh)

service_host=$(sed -n 's/^TUNEVOLT_SERVICE_HOST:STRING=//p' build/windows/CMakeCache.txt)
home_host=$(sed -n 's/^TUNEVOLT_HOME_HOST:STRING=//p' build/windows/CMakeCache.txt)
# The program downloads into a folder beside itself, so it runs from a copy
# here: the downloads land in build/run/app/download, not in the build tree.
app_dir=$run_dir/app
mkdir -p "$app_dir"
cp build/windows/src/tunevolt.exe "$app_dir/"
exe=$app_dir/tunevolt.exe

pids=()
cleanup() {
  WINEPREFIX=$run_dir/wineprefix wineserver -k 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

rm -f "$run_dir/port"
build/host/service/tunevolt-service --port 0 --port-file "$run_dir/port" \
  --service-host "$service_host" --home-host "$home_host" \
  --library "$library" --db "$run_dir/library.sqlite" --log "$run_dir/requests.log" \
  >"$run_dir/service.log" 2>&1 &
pids+=($!)
wait_for_file "$run_dir/port" tunevolt-service "$run_dir/service.log"
port=$(cat "$run_dir/port")
sed -n 's/^tunevolt-service: //p' "$run_dir/service.log"

wine_env "$run_dir/wineprefix"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  TUNEVOLT_WINE_DESKTOP=0 tools/wine-prefix.sh "$WINEPREFIX" "$port"
  wine "$exe" >"$run_dir/wine.log" 2>&1
  exit 0
fi

# No display: Xvfb, and a tour in steps with a screenshot after each.
TUNEVOLT_WINE_DESKTOP=1 tools/wine-prefix.sh "$WINEPREFIX" "$port"
rm -f "$run_dir/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$run_dir/display" \
  </dev/null >"$run_dir/xvfb.log" 2>&1 &
pids+=($!)
wait_for_file "$run_dir/display" Xvfb
export DISPLAY=:$(tr -d '\n' <"$run_dir/display")

tour=build/windows/tests/tour/tunevolt_tour.exe
tour_step() {  # step, arguments...: its output goes to build/run/tour-STEP.log
  local log=$run_dir/tour-$1.log
  if ! wine "$tour" "$@" </dev/null >"$log" 2>&1; then
    cat "$log" >&2
    echo "run: the tour's $1 step failed" >&2
    exit 1
  fi
  cat "$log"
}

# What the tour printed after NAME on a line of its own ("pid N",
# "main-window left top width height").
tour_value() {  # log, name
  sed -n "s/^$2 //p" "$1" | tr -d '\r'
}
# The screen cut to the smallest rectangle around the given ones; the Wine
# desktop fills the screen from its top-left corner, so window coordinates
# are screen coordinates.
screenshot() {  # file, rectangles...
  local file=$1 left=100000 top=100000 right=0 bottom=0
  shift
  for r in "$@"; do
    read -r x y w h <<<"$r"
    ((x < left)) && left=$x
    ((y < top)) && top=$y
    ((x + w > right)) && right=$((x + w))
    ((y + h > bottom)) && bottom=$((y + h))
  done
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$file"
}

rm -rf "$app_dir/download"
tour_step search "$(winepath -w "$exe")" river
main_rect=$(tour_value "$run_dir/tour-search.log" main-window)
results_shot=$run_dir/tunevolt-results.png
screenshot "$results_shot" "$main_rect"

pid=$(tour_value "$run_dir/tour-search.log" pid)
tour_step download "$pid"
download_shot=$run_dir/tunevolt-download.png
screenshot "$download_shot" "$main_rect" "$(tour_value "$run_dir/tour-download.log" download-window)"

# Titles in other scripts: the demo library has Cyrillic and Japanese ones.
tour_step search-again "$pid" "кино"
script_shot=$run_dir/tunevolt-cyrillic.png
screenshot "$script_shot" "$main_rect"
tour_step search-again "$pid" "日本"
japanese_shot=$run_dir/tunevolt-japanese.png
screenshot "$japanese_shot" "$main_rect"

echo "downloaded: $(ls "$app_dir/download"/* 2>/dev/null | head -n1)"
echo "screenshot of the results: $results_shot"
echo "screenshot of the finished download: $download_shot"
echo "screenshots of searches in other scripts: $script_shot $japanese_shot"
