#!/usr/bin/env bash
# The Windows programs, run under Wine, must print what the Linux programs print, byte for byte
# (CR LF aside), on the demo data, a GBK data folder, Chinese part names and batches; and the
# tables that kio-make-demo and kio-table import write on Windows must be the Linux bytes.
#   same-as-linux.sh LINUX_BUILD WINDOWS_BUILD SOURCE_DIR
set -euo pipefail
linux=$1 windows=$2 source=$3
wine_run=$source/cmake/wine-run.sh
export KIO_WINE_BUILD_DIR=$windows
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Runs one program of both builds in the given folders with the same arguments and compares
# standard output, standard error (with the program's name made alike) and the exit status.
same() {
    local program=$1 linux_dir=$2 windows_dir=$3
    shift 3
    local l=$work/linux.out w=$work/windows.out lstatus=0 wstatus=0 at=tools
    [ "$program" = kio-table ] && at=tools/table
    (cd "$linux_dir" && "$linux/$at/$program" "$@") >"$l" 2>"$l.err" || lstatus=$?
    (cd "$windows_dir" && "$wine_run" "$windows/$at/$program.exe" "$@") >"$w" 2>"$w.err" || wstatus=$?
    sed -i 's/\r$//' "$w" "$w.err"
    if [ "$lstatus" != "$wstatus" ]; then
        fail "$program $*: exit $lstatus on Linux, $wstatus on Windows"
    elif ! cmp -s "$l" "$w"; then
        fail "$program $*: output differs"
        diff "$l" "$w" | head -10 >&2
    elif ! cmp -s "$l.err" "$w.err"; then
        fail "$program $*: standard error differs"
        diff "$l.err" "$w.err" | head -10 >&2
    fi
}

# The demo tables made by each build are the same bytes.
for table in "$linux"/examples/*.dat; do
    cmp -s "$table" "$windows/examples/$(basename "$table")" || fail "demo table $(basename "$table") differs"
done

# A data folder for each build with a Chinese name, a part of a Chinese name and a batch.
folder_name='演示 数据'
for side in linux windows; do
    dir=$work/$side/$folder_name
    mkdir -p "$dir/零件"
    cp "$linux"/examples/kio.ini "$linux"/examples/*.dat "$dir/"
    printf 'G92 X0 Y0\nG90 G01 X10. Y0\nX10. Y10.\nX0 Y10.\nX0 Y0\nM30\n' >"$dir/零件/方块.nc"
    printf 'machine,material,length,corners,holes,part\nDK-A,铝,120,4,1,\nDK-A,钢,,,,零件/方块.nc\nDK-A,铜,5,0,0,\nDK-B,钢,12,5,0,\n' \
        >"$dir/作业.csv"
done
L=$work/linux/$folder_name W=$work/windows/$folder_name
same kio-estimate "$L" "$W" --length 100 --corners 4 --holes 1
same kio-estimate "$L" "$W" --material 铝 --wire 0.20 --thickness 60 --length 250.5 --hours --json
same kio-estimate "$L" "$W" --part 零件/方块.nc --material 硬质合金
same kio-estimate "$L" "$W" --part 零件/方块.nc --contours
same kio-estimate "$L" "$W" --batch 作业.csv
same kio-estimate "$L" "$W" --material 铜 --length 5
same kio-estimate /tmp /tmp --dir "$L" --length 1 # a folder as an argument, from elsewhere
same kio-table "$L" "$W" check DK-A钢0.18.dat
same kio-table "$L" "$W" export DK-A铝0.15.dat --format json
same kio-table "$L" "$W" diff DK-A钢0.18.dat DK-A铝0.18.dat

# A GBK kio.ini carried over from an older installation: on Linux its tables are named with the
# GBK bytes, on Windows with the decoded text. Both find them and print the same.
for side in linux windows; do
    dir=$work/$side/gbk
    mkdir -p "$dir"
    iconv -f UTF-8 -t GBK "$linux/examples/kio.ini" >"$dir/kio.ini"
    for table in "$linux"/examples/*.dat; do
        name=$(basename "$table")
        [ "$side" = linux ] && name=$(printf '%s' "$name" | iconv -f UTF-8 -t GBK)
        cp "$table" "$dir/$name"
    done
done
same kio-estimate "$work/linux/gbk" "$work/windows/gbk" --material 铝 --length 100
same kio-estimate "$work/linux/gbk" "$work/windows/gbk" --material '#2' --length 100 --json

# kio-table import writes the same bytes on both (the password comes from standard input).
"$linux/tools/table/kio-table" export "$L/DK-A钢0.18.dat" >"$work/table.csv"
sed -i '2s/,[0-9.]*$/,123.4/' "$work/table.csv"
for side in linux windows; do
    dir=$work/$side/import
    mkdir -p "$dir"
    cp "$linux/examples/kio.ini" "$dir/"
done
printf 'pw\npw\n' | "$linux/tools/table/kio-table" set-password "$work/linux/import" >/dev/null
cp "$work/linux/import/kio-admin.conf" "$work/windows/import/"
(cd "$work/linux/import" && printf 'pw\n' | "$linux/tools/table/kio-table" import "$work/table.csv" t.dat --password-stdin) ||
    fail "kio-table import on Linux"
(cd "$work/windows/import" && printf 'pw\n' | "$wine_run" "$windows/tools/table/kio-table.exe" import "$work/table.csv" t.dat --password-stdin) ||
    fail "kio-table import on Windows"
cmp -s "$work/linux/import/t.dat" "$work/windows/import/t.dat" || fail "imported tables differ"

[ "$failures" -eq 0 ] && echo "the Windows programs print and write what the Linux ones do"
exit $((failures > 0))
