# Sourced (after `build` is set): takes one of the build's Wine prefixes for programs with
# windows and holds it, through file descriptor 8, until the shell ends. A Wine server keeps
# the display it started on and its prefix is one desktop, so a prefix serves one test at a
# time; there are as many prefixes as tests that ctest runs at once (-j2).
take_display_prefix() {
    local slot
    while :; do
        for slot in 0 1; do
            exec 8>"$build/wine-prefix-display-$slot.lock"
            if flock -n 8; then
                export WINEPREFIX=$build/wine-prefix-display-$slot
                return
            fi
        done
        sleep 0.2
    done
}
take_display_prefix

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# Starts an X server of its own for the window programs in `work`: sets xvfb_pid and exports
# KIO_WINE_DISPLAY.
start_wine_display() {
    xvfb_start 1280x1024x24 || { echo "Xvfb did not start" >&2; return 1; }
    export KIO_WINE_DISPLAY=$xvfb_display
}
