#!/usr/bin/env bash
# Runs one Windows program under Wine in the build tree's own Wine prefix, quietly and without a
# display: ctest's and the build's emulator for the windows preset.
set -euo pipefail
build=${KIO_WINE_BUILD_DIR:-$PWD}
while [ "$build" != / ] && [ ! -f "$build/CMakeCache.txt" ]; do build=$(dirname "$build"); done
[ "$build" = / ] && build=${TMPDIR:-/tmp}
export WINEPREFIX=${WINEPREFIX:-$build/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer prompts, no window for the first start.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Programs that show windows run on the display named here (their own Xvfb), never on the
# caller's DISPLAY.
display=${KIO_WINE_DISPLAY:-}
# Wine turns the Unix arguments and environment into UTF-16 by the locale's character set.
export LC_ALL=C.UTF-8
# Programs that show windows get the X server that wine-gui-run.sh started for them.
if [ -n "${KIO_WINE_DISPLAY:-}" ]; then export DISPLAY=$KIO_WINE_DISPLAY; else unset DISPLAY; fi
# The prefix is ready once its first start has ended: a program started while wineboot still
# sets it up can fail to start.
if [ ! -f "$WINEPREFIX/kio-ready" ]; then
    mkdir -p "$WINEPREFIX"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/kio-ready" ]; then
            wine wineboot --init >/dev/null 2>&1 || true
            wineserver -w
            touch "$WINEPREFIX/kio-ready"
        fi
    ) 9>"$build/wine-prefix.lock"
fi
# The prefix's settings: the dialogs' Song faces (宋体, SimSun) and the dialog font are the
# installed Song face, so Chinese texts show whatever fonts the prefix has; and Wine's windows
# are its own, not a window manager's: the test displays have none, and a managed window waits
# two seconds for one whenever it is hidden or shown.
if [ ! -f "$WINEPREFIX/kio-settings" ]; then
    (
        flock 9
        if [ ! -f "$WINEPREFIX/kio-settings" ]; then
            reg=$(mktemp --suffix=.reg)
            {
                printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\n'
                for face in SimSun 宋体 "MS Shell Dlg" "MS Shell Dlg 2"; do
                    printf '"%s"="AR PL UMing CN"\n' "$face"
                done
                printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Managed"="N"\n'
            } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
            wine regedit /S "$(winepath -w "$reg")" >/dev/null 2>&1 || true
            wineserver -w
            rm -f "$reg"
            touch "$WINEPREFIX/kio-settings"
        fi
    ) 9>"$build/wine-prefix.lock"
fi
if [ -n "$display" ]; then
    export DISPLAY=$display
fi
exec wine "$@"
