#!/usr/bin/env bash
# Starts its own Xvfb and drives the real kio with keys only: Ctrl+P opens the quote again right
# after Esc closed it; a thickness typed into its combo
# box is what 计算 (F5) uses; Ctrl+S takes the password typed straight away; Esc with a typed
# speed, and with a stored but unsaved change, asks, Esc on the question keeps the form, and 保存
# there saves and closes;
# choosing a machine whose table file is missing shows a notice.
# Usage: form_behaviour.sh KIO FIXTURE_MAKER
set -euo pipefail
kio=$1
make_fixture=$2

source "$(dirname "$0")/lib.sh"

"$make_fixture" "$work/data"
printf '123\n123\n' | "$kio" --set-admin-password "$work/data" >/dev/null || fail "cannot set the password"
table="$work/data/E1钢0.20.dat"

start_xvfb

backtabs() { for _ in $(seq "$1"); do press shift+Tab; done; }
# Windows titled exactly "kio": the form, and a message box over it (it has the same caption).
kio_windows() { xdotool search --onlyvisible --name '^kio$' 2>/dev/null | wc -l; }
kio_windows_are() { [ "$(kio_windows)" -eq "$1" ]; }
password_dialog_shown() { xdotool search --onlyvisible --name '^关于 kio$' >/dev/null 2>&1; }
# Speed of pass 1 of record (trim 2, "open U", thickness 6) in the table file.
saved_speed() {
    /usr/bin/python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(); print("%g" % struct.unpack_from("<d", d, (((2*3+1)*20+6)*9)*8)[0])' "$table"
}
saved_speed_is() { [ "$(saved_speed)" = "$1" ]; }
copy_total() { # from the thickness combo: on to the total, copy it
    tabs 22
    press ctrl+a ctrl+c
}
clipboard_is() { [ "$(xclip -o -selection clipboard 2>/dev/null || true)" = "$1" ]; }

start_kio
# Ctrl+P opens the quote, Esc closes it, and Ctrl+P works again at once: the form is active again.
quote_shown() { xdotool search --onlyvisible --name '^报价$' >/dev/null 2>&1; }
quote_gone() { ! quote_shown; }
for _ in 1 2; do
    press ctrl+p
    wait_for "Ctrl+P did not open the quote" quote_shown
    press Escape
    wait_for "Esc did not close the quote" quote_gone
done
# Machine, wire, material, corners, holes, trim, length: type 100, then on to the thickness.
tabs 6
press ctrl+a
xdotool type --delay 40 100
tabs 1
# Thickness 70 typed, not picked; F5 computes with its record: 100 / 20 + 100 / 40 = 7.5.
press ctrl+a
xdotool type --delay 40 70
press F5
copy_total
wait_for "the total with the typed thickness is not 7.5" clipboard_is 7.5

# Back to speed 1; 25 there, stored with 导入数据库 (Enter on the button clicks it).
backtabs 21
press ctrl+a
xdotool type --delay 40 25
tabs 23
press Return
# Ctrl+S: the password goes straight into the prompt.
press ctrl+s
wait_for "Ctrl+S opened no password prompt" password_dialog_shown
xdotool type --delay 40 123
press Return
wait_for "Ctrl+S did not save speed 25" saved_speed_is 25

# Speed 1 typed as 35, never stored: Esc asks as well; Esc on the question keeps the form.
backtabs 23
press ctrl+a
xdotool type --delay 40 35
press Escape
wait_for "Esc with a typed speed asked nothing" kio_windows_are 2
press Escape
wait_for "Esc on the question did not close it" kio_windows_are 1
sleep 0.3
kill -0 "$kio_pid" 2>/dev/null || fail "Esc on the question about a typed speed closed the form"

# Speed 1 (the focus is back there) to 30, stored, not saved: Esc asks; Esc on the question
# keeps the form.
press ctrl+a
xdotool type --delay 40 30
tabs 23
press Return
press Escape
wait_for "Esc with an unsaved change asked nothing" kio_windows_are 2
press Escape
wait_for "Esc on the question did not close it" kio_windows_are 1
sleep 0.3
kill -0 "$kio_pid" 2>/dev/null || fail "Esc on the question closed the form"
# Esc again, then Enter on the question (保存 is its default), then the password.
press Escape
wait_for "the question did not come again" kio_windows_are 2
press Return
wait_for "保存 on the question opened no password prompt" password_dialog_shown
xdotool type --delay 40 123
press Return
expect_exit_0
saved_speed_is 30 || fail "保存 on the question did not save speed 30 (file has $(saved_speed))"

# A machine whose table file is missing: typed into the machine combo, taken on Tab.
start_kio
press ctrl+a
xdotool type --delay 40 E2
press Tab
wait_for "no notice of the missing table file" kio_windows_are 2
[ -f "$work/data/E2钢0.20.dat" ] || fail "the missing table file was not created"
press Return
wait_for "the notice did not close" kio_windows_are 1
press Escape
expect_exit_0
echo "PASS: typed thickness, F5, Ctrl+S with the password typed at once, Esc's question, missing-table notice"
