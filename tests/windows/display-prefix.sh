# Sourced by the tests that show windows under Wine (after `build` is set). They run one at a
# time in a Wine prefix of their own: a Wine server outlives its last program for a moment and
# keeps the display it started on, so a window test after another, on a new Xvfb, would reach
# the old display; and killing the server must not end other tests' programs.
export WINEPREFIX=$build/wine-prefix-display
exec 8>"$build/wine-prefix-display.lock"
flock 8
end_wine() { wineserver -k 2>/dev/null || true; }
