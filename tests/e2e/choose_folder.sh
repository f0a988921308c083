#!/usr/bin/env bash
# Starts its own Xvfb and the real kio in a folder without kio.ini, with nothing remembered:
# the folder chooser opens; a folder without kio.ini is named in a message and the chooser
# comes back; the fixture folder opens the form and is remembered for the next start.
# Usage: choose_folder.sh KIO FIXTURE_MAKER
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
mkdir "$work/empty"
export XDG_CONFIG_HOME="$work/config"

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

(cd "$work/empty" && exec "$kio") >"$work/kio.log" 2>&1 &
kio_pid=$!

# Waits for a visible window whose title matches, focuses it and prints its id.
focus_window() {
    local window
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n1) || true
    [ -n "$window" ] || fail "no window named '$1'"
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    sleep 0.5
    echo "$window"
}
choose() {
    focus_window '^选择 kio 数据文件夹' >/dev/null
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key --clearmodifiers Return
}

choose "$work/empty"
# The message box about the missing kio.ini (titled kio), then the chooser again.
focus_window '^kio$' >/dev/null
xdotool key --clearmodifiers Return
choose "$work/data"

focus_window '^kio$' >/dev/null
for _ in $(seq 50); do
    [ -s "$XDG_CONFIG_HOME/kio/last-folder" ] && break
    sleep 0.1
done
remembered=$(cat "$XDG_CONFIG_HOME/kio/last-folder" 2>/dev/null || true)
[ "$remembered" = "$work/data" ] || fail "the data folder remembered is '$remembered', expected $work/data"
[ ! -e "$work/empty/kio-admin.conf" ] && [ -z "$(ls -A "$work/empty")" ] || fail "files were made in the current folder"

xdotool key --clearmodifiers Escape
for _ in $(seq 100); do
    kill -0 "$kio_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$kio_pid" 2>/dev/null && fail "kio did not close on Esc"
status=0
wait "$kio_pid" || status=$?
kio_pid=
[ "$status" -eq 0 ] || fail "kio ended with status $status"
echo "PASS: the chooser refused a folder without kio.ini, opened the fixture folder and remembered it"
