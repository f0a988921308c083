# Sourced by the tests that show windows under Wine (after `build` is set): takes one of the
# build's Wine prefixes for programs with windows (cmake/wine-display-prefix.sh).
source "$(dirname "${BASH_SOURCE[0]}")/../../cmake/wine-display-prefix.sh"
end_wine() { wineserver -k 2>/dev/null || true; }
