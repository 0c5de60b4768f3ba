#!/usr/bin/env bash
# Installs, with apt-get and without prompts, everything the build, the demo
# and the tests need on a fresh Debian 12 machine. Quiet and quick when all
# of it is already there.
set -euo pipefail

packages=(
  cmake ninja-build pkg-config g++ git
  g++-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
  googletest
  libcpp-httplib-dev libsqlite3-dev libtag1-dev libssl-dev
  libpq-dev postgresql-15 nginx wrk sqlite3
  wine wine32:i386 wine64 fonts-wine
  xvfb x11-utils imagemagick
  espeak-ng lame zip nsis fonts-wqy-microhei
  curl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-packages: missing ${missing[*]}; run as root to install them" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
apt-get update -qq
# The tests start their own nginx and PostgreSQL on free ports; the system's
# daemons that the packages would start at once are not wanted (and a taken
# port 80 would make the install fail), so starting them is refused while
# installing, unless the machine already has a policy of its own.
policy=/usr/sbin/policy-rc.d
own_policy=0
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' >"$policy"
  chmod +x "$policy"
  own_policy=1
fi
status=0
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || status=$?
[ "$own_policy" = 1 ] && rm -f "$policy"
exit "$status"
