#!/usr/bin/env bash
# Runs one Windows program that shows windows under Wine, on an X server of its own: Xvfb picks
# a free display number, which the program alone sees. The test command itself has no display.
# Like the other window tests under Wine, it runs alone in one of the prefixes for programs with
# windows (wine-display-prefix.sh) and ends that prefix's Wine server when done: a Wine server
# keeps the display it started on.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${KIO_WINE_BUILD_DIR:-$PWD}
while [ "$build" != / ] && [ ! -f "$build/CMakeCache.txt" ]; do build=$(dirname "$build"); done
[ "$build" = / ] && build=${TMPDIR:-/tmp}
export KIO_WINE_BUILD_DIR=$build
source "$here/wine-display-prefix.sh"

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_wine_display || exit 1

# Not exec: the X server and the Wine server end with the program.
status=0
"$here/wine-run.sh" "$@" || status=$?
exit "$status"
