#!/usr/bin/env bash
# Starts its own Xvfb and the real kio in a folder without kio.ini, with nothing remembered:
# the folder chooser opens; a folder without kio.ini is named in a message and the chooser
# comes back; the fixture folder opens the form and is remembered for the next start.
# Usage: choose_folder.sh KIO FIXTURE_MAKER
set -euo pipefail
kio=$1
make_fixture=$2

source "$(dirname "$0")/lib.sh"

"$make_fixture" "$work/data"
mkdir "$work/empty"
export XDG_CONFIG_HOME="$work/config"

start_xvfb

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

press Escape
expect_exit_0
echo "PASS: the chooser refused a folder without kio.ini, opened the fixture folder and remembered it"
