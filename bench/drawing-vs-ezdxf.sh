#!/usr/bin/env bash
# One run: a DXF of N entities (default 100,000) read and chained by kio, against ezdxf reading
# the same file and summing its entity lengths, as a shop's script does today. Both are timed in
# processor time, so a busy machine does not skew the ratio.
# usage: bench/drawing-vs-ezdxf.sh BUILD_DIR [N]
set -euo pipefail
build=${1:?usage: drawing-vs-ezdxf.sh BUILD_DIR [N]}
n=${2:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/kio_bench_drawing" --write "$n" "$work/bench.dxf"
echo "file: $n entities, $(stat -c %s "$work/bench.dxf") bytes"

kio=$("$build/bench/kio_bench_drawing" --file "$work/bench.dxf")
echo "kio:   $kio"
ezdxf=$(/usr/bin/python3 - "$work/bench.dxf" <<'PY'
import math, sys, time
import ezdxf
start = time.process_time()
doc = ezdxf.readfile(sys.argv[1])
total = 0.0
for e in doc.modelspace():
    if e.dxftype() == "LINE":
        total += (e.dxf.end - e.dxf.start).magnitude
    elif e.dxftype() == "ARC":
        total += e.dxf.radius * math.radians((e.dxf.end_angle - e.dxf.start_angle) % 360)
print(f"{time.process_time() - start:.4f} s  length {total:.3f} mm")
PY
)
echo "ezdxf: $ezdxf"
awk -v k="${kio%% s*}" -v e="${ezdxf%% s*}" 'BEGIN { printf "ratio: kio is %.1fx faster\n", e / k }'
