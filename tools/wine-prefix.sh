#!/usr/bin/env bash
# Makes (once) a 32-bit Wine prefix of the project's own and applies the
# settings the program and its tests rely on. Never touches ~/.wine.
#   wine-prefix.sh PREFIX [PROXY_PORT]
# With PROXY_PORT the prefix's system Internet settings send every request
# through the stand-in service listening on 127.0.0.1:PROXY_PORT.
set -euo pipefail
# shellcheck source=tools/lib.sh
. "$(dirname "$0")/lib.sh"

prefix=$1
proxy_port=${2:-}

wine_env "$prefix"
unset DISPLAY

if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi

# Wine does not find its own fonts without this; dialogs then use wrong glyphs.
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
for f in /usr/share/wine/fonts/*; do
  [ -e "$fonts/$(basename "$f")" ] || ln -s "$f" "$fonts/"
done
# A CJK font, which the font linking behind the dialog font reaches, so
# Japanese and Chinese titles show as glyphs rather than boxes, as they do on
# Windows.
cjk_font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
[ -e "$fonts/wqy-microhei.ttc" ] || ln -s "$cjk_font" "$fonts/"

reg_file=$(mktemp --suffix=.reg)
trap 'rm -f "$reg_file"' EXIT
{
  printf 'REGEDIT4\n\n'
  # A virtual desktop: message boxes without the 2 s stall, drawn title bars,
  # and a fixed 1024x768 screen for layout. On a user's own display the
  # window manager does that job and windows are better left to it.
  if [ "${TUNEVOLT_WINE_DESKTOP:-1}" = 1 ]; then
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\n"Desktop"="Default"\n\n'
  else
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\n"Desktop"=-\n\n'
  fi
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\n"Default"="1024x768"\n\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\n"ShowCrashDialog"=dword:00000000\n\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\n"Audio"=""\n\n'
  # Wine links its dialog fonts to the usual CJK faces; the CJK font stands
  # in for them.
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\n'
  for face in "MS UI Gothic" "SimSun" "PMingLiU" "Gulim"; do
    printf '"%s"="WenQuanYi Micro Hei"\n' "$face"
  done
  printf '\n'
  if [ -n "$proxy_port" ]; then
    printf '[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings]\n'
    printf '"ProxyEnable"=dword:00000001\n"ProxyServer"="127.0.0.1:%s"\n"ProxyOverride"=""\n\n' "$proxy_port"
  fi
} > "$reg_file"
wine regedit /S "$(winepath -w "$reg_file")" >/dev/null 2>&1
wineserver -w
