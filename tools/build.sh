#!/usr/bin/env bash
# Configures and builds both builds: the host one (stand-in service, host runs
# of the pure logic) and the cross one (tunevolt.exe and its Windows tests).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset host >/dev/null
cmake --build --preset host
cmake --preset windows >/dev/null
cmake --build --preset windows
