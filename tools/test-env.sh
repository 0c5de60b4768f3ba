#!/usr/bin/env bash
# Brings the Windows tests' world up and down, as CTest fixtures:
#   test-env.sh up   STATE_DIR SERVICE_EXE SERVICE_HOST HOME_HOST
#   test-env.sh down STATE_DIR
# "up" starts Xvfb, the stand-in service with its scripting on, and prepares
# the Wine prefix whose Internet settings point at the service; it writes
# STATE_DIR/env, which wine-exec.sh reads for every test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cmd=$1 state=$2

stop_pid() {
  local f=$1
  [ -f "$f" ] || return 0
  local pid; pid=$(cat "$f")
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  rm -f "$f"
}

down() {
  if [ -f "$state/env" ]; then
    # shellcheck source=/dev/null
    . "$state/env"
    WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true
  fi
  stop_pid "$state/service.pid"
  stop_pid "$state/xvfb.pid"
  rm -f "$state/env"
}

wait_for_file() {   # waits until the file has content, up to 20 s
  for _ in $(seq 200); do [ -s "$1" ] && return 0; sleep 0.1; done
  echo "test-env: $2 did not start" >&2
  return 1
}

case "$cmd" in
  up)
    service_exe=$3 service_host=$4 home_host=$5
    mkdir -p "$state"
    down
    rm -f "$state/display" "$state/port"

    setsid Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 \
      3>"$state/display" </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    wait_for_file "$state/display" Xvfb

    setsid "$service_exe" --control --port 0 --port-file "$state/port" \
      --service-host "$service_host" --home-host "$home_host" --log "$state/service.log" \
      </dev/null >"$state/service.out" 2>&1 &
    echo $! >"$state/service.pid"
    wait_for_file "$state/port" tunevolt-service
    port=$(cat "$state/port")

    prefix="$state/wineprefix"
    "$here/wine-prefix.sh" "$prefix" "$port"

    cat >"$state/env" <<ENV
DISPLAY=:$(tr -d '\n' <"$state/display")
WINEPREFIX=$prefix
TUNEVOLT_SERVICE_PORT=$port
TUNEVOLT_SERVICE_HOST=$service_host
TUNEVOLT_HOME_HOST=$home_host
ENV
    ;;
  down)
    down
    ;;
  *)
    echo "usage: $0 up|down STATE_DIR ..." >&2
    exit 2
    ;;
esac
