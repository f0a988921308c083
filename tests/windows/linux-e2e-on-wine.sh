#!/usr/bin/env bash
# Runs one of the Linux end-to-end scripts (tests/e2e) against kio.exe under Wine: the script's
# Xvfb, keys and checks stay as they are; kio and the fixture maker are the Windows programs.
# Usage: linux-e2e-on-wine.sh BUILD_DIR SCRIPT KIO_EXE FIXTURE_EXE
set -euo pipefail
build=$1 script=$2 kio=$3 fixture=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/display-prefix.sh"
wrappers=$(mktemp -d)
trap 'end_wine; rm -rf "$wrappers"' EXIT
for pair in "kio:$kio" "fixture:$fixture"; do
    # Each on the display the script has started, through the build's Wine runner.
    cat >"$wrappers/${pair%%:*}" <<WRAPPER
#!/usr/bin/env bash
export KIO_WINE_DISPLAY=\${DISPLAY:-} KIO_WINE_BUILD_DIR=$build WINEPREFIX=$WINEPREFIX
exec $here/../../cmake/wine-run.sh ${pair#*:} "\$@"
WRAPPER
    chmod +x "$wrappers/${pair%%:*}"
done
KIO_E2E_KEY_DELAY=120 bash "$script" "$wrappers/kio" "$wrappers/fixture"
