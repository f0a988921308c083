#!/bin/sh
# Draws docs/images/part-length-corners-holes.png, the user guide's picture of what kio reads
# from a part, and writes the part as docs/images/plate.dxf, with the small Qt program beside
# this script (Qt 6 development files, as the build needs them).
# Usage: docs/images/make-part-picture.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046 # pkg-config's flags are separate words
g++ -std=c++20 -fPIC -O1 -o "$work/part-picture" "$here/PartPicture.cpp" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/part-picture" "$here/part-length-corners-holes.png" "$here/plate.dxf"
echo "wrote $here/part-length-corners-holes.png and $here/plate.dxf"
