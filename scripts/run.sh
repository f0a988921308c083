#!/usr/bin/env bash
# Installs what is missing, builds kio and the demo data it opens (nothing else: no tests, no
# benchmarks) and opens it on the demo data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target kio kio-demo-data kio-demo-password

demo=build/default/examples
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display here. For a picture of the window instead: build/default/app/kio --screenshot kio.png $demo"
    exit 1
fi
exec build/default/app/kio "$demo"
