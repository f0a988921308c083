#!/usr/bin/env bash
# Starts its own Xvfb, opens the real kio on a fixture folder, types a length, presses 计算,
# copies the total out of its read-only edit through the clipboard, closes the form with Esc
# and checks the exit status and that the folder is remembered for the next start.
# Usage: compute_total.sh KIO FIXTURE_MAKER
set -euo pipefail
kio=$1
make_fixture=$2

work=$(mktemp -d)
xvfb_pid=
kio_pid=
cleanup() {
    [ -n "$kio_pid" ] && kill "$kio_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    echo "--- kio's output:"
    cat "$work/kio.log" 2>/dev/null || true
    exit 1
}

"$make_fixture" "$work/data"
export XDG_CONFIG_HOME="$work/config"

# Xvfb chooses a free display number and writes it to file descriptor 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
display=$(head -n1 "$work/display")
[ -n "$display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

"$kio" "$work/data" >"$work/kio.log" 2>&1 &
kio_pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^kio$' | head -n1) || true
[ -n "$window" ] || fail "the kio window did not appear"
xdotool windowfocus --sync "$window"
sleep 0.5

press() { xdotool key --clearmodifiers --delay 40 "$@"; }
tabs() { for _ in $(seq "$1"); do press Tab; done; }

# Tab order: machine, wire, material, corners, holes, trim, then the length edit.
tabs 6
press ctrl+a
xdotool type --delay 40 100
# On past the thickness combo and the nine speeds to 计算; Enter on a push button clicks it.
tabs 11
press Return
# On past 确定, 取消 and the nine times to the total; select it and copy it.
tabs 12
press ctrl+a ctrl+c

total=
for _ in $(seq 50); do
    total=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ -n "$total" ] && break
    sleep 0.1
done
# Record (2, 1, 5) has speeds 10 and 20: 100 / 10 + 100 / 20 = 15 minutes.
[ "$total" = "15" ] || fail "the total read back is '$total', expected 15"

press Escape
for _ in $(seq 100); do
    kill -0 "$kio_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$kio_pid" 2>/dev/null && fail "kio did not close on Esc"
status=0
wait "$kio_pid" || status=$?
kio_pid=
[ "$status" -eq 0 ] || fail "kio ended with status $status"
remembered=$(cat "$XDG_CONFIG_HOME/kio/last-folder" 2>/dev/null || true)
[ "$remembered" = "$work/data" ] || fail "the data folder remembered is '$remembered', expected $work/data"
echo "PASS: total 15 read back through the clipboard; kio closed with status 0 and remembered its folder"
