# Shared by the end-to-end scripts: a work folder removed on exit, failure with kio's output,
# an X server of their own, keys, waiting, and the exit of kio. Source it after setting
# `kio` and `make_fixture`.
work=$(mktemp -d)
xvfb_pid=
kio_pid=
cleanup() {
    [ -n "$kio_pid" ] && kill "$kio_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    echo "--- kio's output:"
    cat "$work/kio.log" 2>/dev/null || true
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../../cmake/xvfb.sh"

start_xvfb() {
    xvfb_start 1024x768x24 || fail "Xvfb did not start"
    export DISPLAY=$xvfb_display
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
}

# The real kio on the fixture folder, its form focused.
start_kio() {
    "$kio" "$work/data" >"$work/kio.log" 2>&1 &
    kio_pid=$!
    local window
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^kio$' | head -n1) || true
    [ -n "$window" ] || fail "the kio window did not appear"
    xdotool windowfocus --sync "$window"
    sleep 0.5
}

# Wine takes a little longer between keys than a native program (KIO_E2E_KEY_DELAY, ms).
press() { xdotool key --clearmodifiers --delay "${KIO_E2E_KEY_DELAY:-40}" "$@"; }
tabs() { for _ in $(seq "$1"); do press Tab; done; }

wait_for() { # wait_for DESCRIPTION COMMAND...
    local what=$1
    shift
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    fail "$what"
}

# kio has closed by itself with status 0.
expect_exit_0() {
    wait_for "kio did not close" bash -c "! kill -0 $kio_pid 2>/dev/null"
    local status=0
    wait "$kio_pid" || status=$?
    kio_pid=
    [ "$status" -eq 0 ] || fail "kio ended with status $status"
}
