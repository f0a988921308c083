#!/usr/bin/env bash
# Starts its own Xvfb, opens the real kio on a fixture folder, types a length, presses 计算,
# copies the total out of its read-only edit through the clipboard, closes the form with Esc
# and checks the exit status and that the folder is remembered for the next start.
# Usage: compute_total.sh KIO FIXTURE_MAKER
set -euo pipefail
kio=$1
make_fixture=$2

source "$(dirname "$0")/lib.sh"

"$make_fixture" "$work/data"
export XDG_CONFIG_HOME="$work/config"

start_xvfb
start_kio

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
expect_exit_0
remembered=$(cat "$XDG_CONFIG_HOME/kio/last-folder" 2>/dev/null || true)
[ "$remembered" = "$work/data" ] || fail "the data folder remembered is '$remembered', expected $work/data"
echo "PASS: total 15 read back through the clipboard; kio closed with status 0 and remembered its folder"
