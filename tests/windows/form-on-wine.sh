#!/usr/bin/env bash
# The main form under Wine on an Xvfb of its own: the layout test (controls at the template's
# rectangles, the picture's size), then kio.exe --screenshot on the demo data, whose picture
# must have the same size as the layout test's picture of the same template.
# Usage: form-on-wine.sh BUILD_DIR LAYOUT_TEST_EXE KIO_EXE DEMO_DIR
set -euo pipefail
build=$1 layout=$2 kio=$3 demo=$4
run=$(dirname "$0")/../../cmake/wine-run.sh
source "$(dirname "$0")/display-prefix.sh"
work=$(mktemp -d)
xvfb_pid=
cleanup() {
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

cd "$work"
"$run" "$layout" || fail "the layout test failed"
[ -s ui-form-windows.png ] || fail "the layout test left no picture"

"$run" "$kio" --screenshot form.png "$demo" 2>"$work/kio.err" || { cat "$work/kio.err"; fail "kio.exe --screenshot failed"; }
[ -s form.png ] || fail "kio.exe --screenshot wrote no picture"
size() { od -An -tx1 -j16 -N8 "$1" | tr -d ' \n'; }
[ "$(size form.png)" = "$(size ui-form-windows.png)" ] ||
    fail "the screenshot's size ($(size form.png)) is not the form's ($(size ui-form-windows.png))"

# --part with a Chinese file name: the form opens with what the program gives, and the
# unattended run says on standard error what it read.
printf 'G92 X0 Y0\nG90 G01 X40. Y0\nX40. Y20.\nX0 Y20.\nX0 Y0\nM30\n' >凸模.nc
"$run" "$kio" --part 凸模.nc --screenshot part.png "$demo" 2>"$work/part.err" ||
    { cat "$work/part.err"; fail "kio.exe --part failed"; }
read_text=$(tr -d '\r' <"$work/part.err")
[[ $read_text == *$'线长：120.000 mm\n转角：4\n孔数：1'* ]] ||
    { cat "$work/part.err"; fail "kio.exe --part did not read the program"; }
echo "ok: the form's controls at the template's rectangles; kio.exe --screenshot wrote the form's picture; --part read 凸模.nc"
