#!/usr/bin/env bash
# CTest's emulator for Windows test executables: runs one under Wine in the
# test run's own prefix and display (see test-env.sh). Wine's helper
# processes inherit the output pipe and would keep CTest waiting, so Wine
# writes to a file that is printed afterwards.
set -u
# shellcheck source=tools/lib.sh
. "$(dirname "$0")/lib.sh"
state=${TUNEVOLT_TEST_STATE:-}
if [ -n "$state" ] && [ -f "$state/env" ]; then
  # shellcheck source=/dev/null
  . "$state/env"
fi
: "${WINEPREFIX:?WINEPREFIX is not set: run the Windows tests through ctest (the env_up fixture)}"
wine_env "$WINEPREFIX"
export DISPLAY TUNEVOLT_SERVICE_PORT TUNEVOLT_SERVICE_HOST TUNEVOLT_HOME_HOST TUNEVOLT_SHELL_LOG 2>/dev/null

out=$(mktemp)
trap 'rm -f "$out"' EXIT
wine "$@" </dev/null >"$out" 2>&1
rc=$?
# A status above 128 means a signal ended Wine's own loader, not the Windows
# program (whose failures, crashes included, end with a Windows status). That
# happens rarely under load on this Wine; the test gets one more run, and
# both runs are shown.
if [ $rc -gt 128 ]; then
  echo "wine-exec: Wine itself died by signal $((rc - 128)); running the test once more:"
  cat "$out"
  wine "$@" </dev/null >"$out" 2>&1
  rc=$?
fi
cat "$out"
exit $rc
