#!/usr/bin/env bash
# Brings the Windows tests' world up and down, as CTest fixtures:
#   test-env.sh up   STATE_DIR SERVICE_EXE SERVICE_HOST HOME_HOST [RECORDER_EXE]
#   test-env.sh down STATE_DIR
# "up" starts Xvfb, the stand-in service with its scripting on, and prepares
# the Wine prefix whose Internet settings point at the service; it writes
# STATE_DIR/env, which wine-exec.sh reads for every test. With RECORDER_EXE,
# the prefix's shell "open" of http URLs and of .mp3 files runs that program,
# which appends what it was given to TUNEVOLT_SHELL_LOG (a Linux path).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/lib.sh
. "$here/lib.sh"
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

# Registers the recorder as the handler of "open" for web pages and MP3
# files, in this prefix only. ShellExecute runs HKCR\http's command for a URL
# (in place of winebrowser) and the command of .mp3's ProgId for a file.
register_shell_recorder() {
  local prefix=$1 recorder=$2 log=$3
  local command reg_file
  # Windows paths on drive Z:, quoted, with the backslashes doubled for .reg.
  command=$(printf '\\"Z:%s\\" \\"Z:%s\\" \\"%%1\\"' "$recorder" "$log" | sed 's|/|\\\\|g')
  reg_file=$(mktemp --suffix=.reg)
  {
    printf 'REGEDIT4\n\n'
    printf '[HKEY_CLASSES_ROOT\\http\\shell\\open\\command]\n@="%s"\n\n' "$command"
    printf '[HKEY_CLASSES_ROOT\\.mp3]\n@="TunevoltTest.mp3file"\n\n'
    printf '[HKEY_CLASSES_ROOT\\TunevoltTest.mp3file\\shell\\open\\command]\n@="%s"\n\n' "$command"
  } >"$reg_file"
  # Without a display, as wine-prefix.sh does; Wine's helpers then complain
  # about having none, hence the silence.
  (
    wine_env "$prefix"
    unset DISPLAY
    wine regedit /S "$(winepath -w "$reg_file")"
    wineserver -w
  ) >/dev/null 2>&1
  rm -f "$reg_file"
}

case "$cmd" in
  up)
    service_exe=$3 service_host=$4 home_host=$5 recorder_exe=${6:-}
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
    wait_for_file "$state/port" tunevolt-service "$state/service.out"
    port=$(cat "$state/port")

    prefix="$state/wineprefix"
    "$here/wine-prefix.sh" "$prefix" "$port"
    shell_log="$state/shell-open.log"
    : >"$shell_log"
    if [ -n "$recorder_exe" ]; then
      register_shell_recorder "$prefix" "$recorder_exe" "$shell_log"
    fi

    cat >"$state/env" <<ENV
DISPLAY=:$(tr -d '\n' <"$state/display")
WINEPREFIX=$prefix
TUNEVOLT_SERVICE_PORT=$port
TUNEVOLT_SERVICE_HOST=$service_host
TUNEVOLT_HOME_HOST=$home_host
TUNEVOLT_SHELL_LOG=$shell_log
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
