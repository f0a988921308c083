#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build, then the
# sanitizer build (AddressSanitizer and UndefinedBehaviorSanitizer), then the fuzz build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

for preset in default asan fuzz; do
    echo "== build: $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    echo "== tests: $preset"
    ctest --preset "$preset" -j2
done
