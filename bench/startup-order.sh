#!/usr/bin/env bash
# Writes app/startup-order.txt: the functions of kio that its start-up runs, sorted by name so
# that the list changes only when the code does, for the linker to lay out side by side. Run it on a build of the
# default preset after changes to the start-up path, then rebuild kio; a list that no longer
# matches the code costs only memory, never behaviour.
#
#   bench/startup-order.sh [BUILD-DIR]      (default: build/default)
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-build/default}")
kio=$build/app/kio
[ -x "$kio" ] && [ -e "$build/examples/kio.ini" ] || {
    echo "startup-order.sh: missing $kio or its demo folder (build the kio and kio-demo-data targets first)" >&2
    exit 1
}
command -v valgrind >/dev/null || { echo "startup-order.sh: valgrind is missing (Debian package 'valgrind')" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/examples" "$work/demo"
QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --demangle=no --compress-strings=no \
    --callgrind-out-file="$work/callgrind.out" "$kio" --screenshot "$work/kio.png" "$work/demo" \
    >/dev/null 2>"$work/valgrind.log" || { cat "$work/valgrind.log" >&2; exit 1; }

list=$source_dir/app/startup-order.txt
{
    echo "# kio's start-up functions, for the linker (written by bench/startup-order.sh)."
    awk -v program="$kio" '
        /^ob=/ { object = substr($0, 4) }
        /^fn=/ { name = substr($0, 4)
                 if (object == program && name !~ /^0x/) print name }
    ' "$work/callgrind.out" | LC_ALL=C sort -u
} >"$list"
echo "startup-order.sh: $(($(wc -l <"$list") - 1)) functions written to $list"
