#!/usr/bin/env bash
# The test command: installs what is missing, builds both builds and runs
# every test, host and Windows (under Wine, on Xvfb), then prints one summary.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-packages.sh
tools/build.sh

jobs=$(nproc 2>/dev/null || echo 2)
status=0
log_host=$(mktemp) log_win=$(mktemp)
trap 'rm -f "$log_host" "$log_win"' EXIT

ctest --test-dir build/host -j"$jobs" --output-on-failure 2>&1 | tee "$log_host" || status=1
ctest --test-dir build/windows -j2 --output-on-failure 2>&1 | tee "$log_win" || status=1

# One closing line over both runs.
count() {  # prints "passed failed" from a ctest log
  sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$1" | tail -n1
}
read -r hf ht < <(count "$log_host"; echo "0 0")
read -r wf wt < <(count "$log_win"; echo "0 0")
failed=$((hf + wf)) total=$((ht + wt))
if [ "$total" -eq 0 ]; then
  echo "no tests were run" >&2
  exit 1
fi
echo "$((total - failed)) passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$status" -eq 0 ]
