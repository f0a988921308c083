#!/usr/bin/env bash
# The Linux end-to-end sequence of compute_total.sh against kio.exe under Wine on an Xvfb of its
# own: the same keys (typed length, Tab to 计算, Enter, Tab to the total, Ctrl+A Ctrl+C), the
# total read back through the X clipboard that Wine shares, then Esc ends kio with status 0.
# Usage: compute-on-wine.sh BUILD_DIR KIO_EXE FIXTURE_EXE
set -euo pipefail
build=$1 kio=$2 make_fixture=$3
run=$(cd "$(dirname "$0")/../../cmake" && pwd)/wine-run.sh
source "$(dirname "$0")/display-prefix.sh"
work=$(mktemp -d)
xvfb_pid= kio_pid=
cleanup() {
    [ -n "$kio_pid" ] && kill "$kio_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    end_wine
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_wine_display || fail "Xvfb did not start"
export KIO_WINE_BUILD_DIR=$build

"$run" "$make_fixture" "$work/data" || fail "the fixture could not be made"
"$run" "$kio" "$work/data" >"$work/kio.log" 2>&1 &
kio_pid=$!
export DISPLAY=$KIO_WINE_DISPLAY # for xdotool and xclip only
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^kio$' | head -n1) || true
[ -n "$window" ] || fail "the kio window did not appear"
xdotool windowfocus --sync "$window"
sleep 0.5

press() { xdotool key --clearmodifiers --delay 60 "$@"; }
tabs() { for _ in $(seq "$1"); do press Tab; done; }
tabs 6
press ctrl+a
xdotool type --delay 60 100
tabs 11
press Return
tabs 12
press ctrl+a ctrl+c
total=
for _ in $(seq 50); do
    total=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ -n "$total" ] && break
    sleep 0.1
done
[ "$total" = "15" ] || fail "the total read back is '$total', expected 15"

press Escape
for _ in $(seq 100); do
    kill -0 "$kio_pid" 2>/dev/null || break
    sleep 0.1
done
status=0
wait "$kio_pid" || status=$?
kio_pid=
[ "$status" -eq 0 ] || { cat "$work/kio.log"; fail "kio.exe ended with status $status"; }
echo "ok: total 15 read back through the clipboard; kio.exe closed with status 0"
