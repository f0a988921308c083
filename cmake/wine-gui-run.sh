#!/usr/bin/env bash
# Runs one Windows program that shows windows under Wine, on an X server of its own: Xvfb picks
# a free display number, which the program alone sees. The test command itself has no display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
display=$(head -n1 "$work/display")
if [ -z "$display" ]; then
    cat "$work/xvfb.log" >&2
    echo "Xvfb did not start" >&2
    exit 1
fi
export KIO_WINE_DISPLAY=":$display"

# Once per prefix: the dialog fonts that Windows has and Wine lacks are the installed Song face,
# so Chinese texts show, and text is not smoothed.
build=${KIO_WINE_BUILD_DIR:-$PWD}
while [ "$build" != / ] && [ ! -f "$build/CMakeCache.txt" ]; do build=$(dirname "$build"); done
[ "$build" = / ] && build=${TMPDIR:-/tmp}
# A prefix of its own: a Wine server keeps the X display it started with, so programs with
# windows take turns (the tests' resource lock) and each one gets a server of its own, ended
# with it, while programs without windows run on beside them in the usual prefix.
export WINEPREFIX=${WINEPREFIX:-$build/wine-prefix-gui}
prefix=$WINEPREFIX
if [ ! -f "$prefix/kio-fonts" ]; then
    (
        flock 9
        if [ ! -f "$prefix/kio-fonts" ]; then
            for face in 宋体 SimSun NSimSun "MS Shell Dlg" "MS Shell Dlg 2"; do
                "$here/wine-run.sh" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ \
                    /d "AR PL UMing CN" /f >/dev/null 2>&1
            done
            # Text without smoothing, as the window layer draws it on every system.
            "$here/wine-run.sh" reg add 'HKCU\Control Panel\Desktop' /v FontSmoothing /t REG_SZ /d 0 /f \
                >/dev/null 2>&1
            touch "$prefix/kio-fonts"
        fi
    ) 9>"$build/wine-fonts.lock"
fi

# Not exec: the X server ends with the program.
status=0
"$here/wine-run.sh" "$@" || status=$?
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
exit "$status"
