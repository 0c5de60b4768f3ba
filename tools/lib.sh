# shellcheck shell=bash
# Shared by the scripts in tools/; sourced, never run.

# The Wine environment every script uses for the project's own 32-bit prefix:
# no Mono or Gecko installs, no debug chatter. The prefix is the caller's.
#   wine_env PREFIX
wine_env() {
  export WINEPREFIX=$1 WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
}

# Waits until FILE has content, up to 20 s: the moment a started helper has
# written its port or display there. On time-out, shows the helper's log if
# one is given, says what did not start and fails.
#   wait_for_file FILE WHAT [LOG]
wait_for_file() {
  for _ in $(seq 200); do [ -s "$1" ] && return 0; sleep 0.1; done
  [ -n "${3:-}" ] && cat "$3" >&2
  echo "$(basename "$0" .sh): $2 did not start" >&2
  return 1
}
