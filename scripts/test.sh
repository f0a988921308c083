#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build with warnings as errors
# (then clang-tidy and the format check on it), the sanitizer build (AddressSanitizer and
# UndefinedBehaviorSanitizer), the fuzz build, then the Windows programs (cross-built with
# mingw-w64, clang-tidy on the Windows-only sources, tested under Wine).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

for preset in ci asan fuzz windows; do
    echo "== build: $preset"
    extra=()
    # The Windows programs are compared with the Linux ones built first.
    [ "$preset" = windows ] && extra=(-DKIO_LINUX_BUILD="$PWD/build/ci")
    cmake --preset "$preset" "${extra[@]}" >/dev/null
    cmake --build --preset "$preset"
    # clang-tidy on the normal build, and on what only the Windows build compiles.
    if [ "$preset" = ci ] || [ "$preset" = windows ]; then
        echo "== tidy: $preset"
        cmake --build --preset "$preset" --target tidy
    fi
    if [ "$preset" = ci ]; then
        echo "== format: $preset"
        cmake --build --preset "$preset" --target format-check
    fi
    echo "== tests: $preset"
    ctest --preset "$preset" -j2
done
