#!/usr/bin/env bash
# Whole-process start-up of kio against the toolkit's floor (bench/QtFloor.cpp): each program
# starts, shows its dialog offscreen, grabs it to a PNG file and quits. They run alternately,
# RUNS times each (default 20) after one warm-up run each, and the medians of wall time and
# peak resident memory are reported with the ratios kio/floor.
# Then the same for one kio-estimate run on the demo job against cat of the two files it reads
# (kio.ini and the selected speed table): kio-estimate/cat.
#
#   bench/startup.sh [BUILD-DIR]      (default: build/default)
#
# Wall time is taken with bash's microsecond clock around each run; peak memory is
# /usr/bin/time's %M (its %e, whole hundredths of a second, is kept in the raw lines).
set -euo pipefail

build=$(realpath "${1:-build/default}")
runs=${RUNS:-20}
kio=$build/app/kio
floor=$build/bench/kio_bench_qt_floor
estimate=$build/tools/kio-estimate
demo=$build/examples
for f in "$kio" "$floor" "$estimate" "$demo/kio.ini"; do
    [ -e "$f" ] || { echo "startup.sh: missing $f (build the default targets first)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "startup.sh: /usr/bin/time is missing (Debian package 'time')" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# kio reads and may create files in its data folder: it gets a copy of the demo folder.
cp -r "$demo" "$work/demo"

# Runs the command once; appends "milliseconds kilobytes" to the named file.
measure() {
    local out=$1
    shift
    local start=$EPOCHREALTIME
    if ! /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>"$work/stderr"; then
        echo "startup.sh: failed: $*" >&2
        cat "$work/stderr" >&2
        exit 1
    fi
    local end=$EPOCHREALTIME
    local ms
    ms=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", (e - s) * 1000 }')
    echo "$ms $(awk '{ print $2 }' "$work/time")   # time: $(cat "$work/time")" >>"$out"
}

run_kio() { measure "$1" "$kio" --screenshot "$work/kio.png" "$work/demo"; }
run_floor() { measure "$1" "$floor" "$work/floor.png"; }

# The README's example job; its text output's first line names the table it read.
job=(--dir "$work/demo" --length 100 --corners 4 --holes 1)
table=$("$estimate" "${job[@]}" | sed -n 's/^table: //p')
[ -f "$work/demo/$table" ] || { echo "startup.sh: kio-estimate named no table of the demo folder" >&2; exit 1; }
run_estimate() { measure "$1" "$estimate" "${job[@]}"; }
run_cat() { measure "$1" cat "$work/demo/kio.ini" "$work/demo/$table"; }

run_kio "$work/warm-up"
run_floor "$work/warm-up"
for ((i = 0; i < runs; i++)); do
    run_kio "$work/kio"
    run_floor "$work/floor"
done
run_estimate "$work/warm-up"
run_cat "$work/warm-up"
for ((i = 0; i < runs; i++)); do
    run_estimate "$work/estimate"
    run_cat "$work/cat"
done

median() { # column of the file
    sort -n -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

kio_ms=$(median "$work/kio" 1)
kio_kb=$(median "$work/kio" 2)
floor_ms=$(median "$work/floor" 1)
floor_kb=$(median "$work/floor" 2)
estimate_ms=$(median "$work/estimate" 1)
estimate_kb=$(median "$work/estimate" 2)
cat_ms=$(median "$work/cat" 1)
cat_kb=$(median "$work/cat" 2)
echo "start-up, $runs runs each, alternately, medians (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-8s %10s %14s\n' "" "wall ms" "peak RSS KiB"
printf '%-8s %10s %14s\n' kio "$kio_ms" "$kio_kb" floor "$floor_ms" "$floor_kb"
awk -v a="$kio_ms" -v b="$floor_ms" -v c="$kio_kb" -v d="$floor_kb" \
    'BEGIN { printf "ratio    %10.2f %14.2f   (kio/floor; goal: at most 1.05)\n", a / b, c / d }'
echo
printf '%-8s %10s %14s\n' estimate "$estimate_ms" "$estimate_kb" cat "$cat_ms" "$cat_kb"
awk -v a="$estimate_ms" -v b="$cat_ms" -v c="$estimate_kb" -v d="$cat_kb" \
    'BEGIN { printf "ratio    %10.2f %14.2f   (kio-estimate/cat; goal: at most 1.2)\n", a / b, c / d }'
