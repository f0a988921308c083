# Sourced by the tests that show windows: xvfb_start SCREEN starts an X server of the test's own
# in `work` (Xvfb picks a free display number and writes it to file descriptor 3), and sets
# xvfb_pid and xvfb_display (":N"). On failure it prints the server's log and returns 1.
xvfb_start() {
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    xvfb_display=:$(head -n1 "$work/display")
    if [ "$xvfb_display" = : ]; then
        cat "$work/xvfb.log" >&2
        return 1
    fi
}
