# shellcheck shell=bash
# What the checks of the project's scripts (tests/own-display.sh, tests/with-avahi.sh) share, sourced by
# them: a folder of the check's own ($work), removed as it ends, and a wait for a state within a deadline
# that the build's time factor scales.
factor="${SELKIRT_TEST_TIME_FACTOR:-1}"
wait_seconds=$(( 15 * ${factor%.*} ))
work="$(mktemp -d "${TMPDIR:-/tmp}/selkirt-script-check.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Waits until the command succeeds, for at most wait_seconds.
wait_for() {
    local deadline=$((SECONDS + wait_seconds))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}
# Whether the file has a first line.
has_line() { [ -n "$(head -n 1 "$1" 2>/dev/null)" ]; }
