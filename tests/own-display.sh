#!/usr/bin/env bash
# The virtual display of scripts/own-display ends with the script however the script ends: its command
# ending, a time-out ending it (GNU timeout signals the command's process group, which the display's session
# is not in), or the script killed outright. The script's own folder (the display's cookies) goes too,
# unless the script was killed outright, and the script ends with its command's status.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
own_display="$here/../scripts/own-display"
command -v Xvfb > /dev/null || { echo "own-display: skipped: no Xvfb"; exit 77; }
# shellcheck source=tests/script-check-support.sh
source "$here/script-check-support.sh"

display_ended() { ! pgrep -f -- "-auth $1/server" > /dev/null; }

failed=0
for way in "its command ends" "a time-out ends it" "it is killed outright"; do
    out="$work/out"
    : > "$out"
    # The command says its pid and the folder of its display's cookies, then waits to be ended.
    waiting=(bash -c 'echo "$$ $(dirname "$XAUTHORITY")"; exec sleep 300')
    case "$way" in
        "its command ends") command=("$own_display" bash -c 'echo "$$ $(dirname "$XAUTHORITY")"; exit 3') ;;
        "a time-out ends it") command=(timeout 600 "$own_display" "${waiting[@]}") ;;
        *) command=("$own_display" "${waiting[@]}") ;;
    esac
    "${command[@]}" > "$out" 2>&1 &
    started=$!
    if ! wait_for has_line "$out"; then
        echo "$way: the command did not start on its display: $(cat "$out")"
        failed=1
        kill -KILL $started 2>/dev/null
        continue
    fi
    read -r pid scratch < "$out"
    case "$way" in
        # timeout passes a SIGTERM of its own to the command's process group, as at its time-out.
        "a time-out ends it") kill -TERM $started ;;
        "it is killed outright") kill -KILL $started ;;
    esac
    wait $started 2>/dev/null
    status=$?
    if [ "$way" = "its command ends" ] && [ $status != 3 ]; then
        echo "$way: the script ended with $status, its command with 3"
        failed=1
    fi
    if ! wait_for display_ended "$scratch"; then
        echo "$way: the display is still running: $(pgrep -a -f -- "-auth $scratch/server")"
        failed=1
        kill -KILL $(pgrep -f -- "-auth $scratch/server") 2>/dev/null
    elif [ "$way" != "it is killed outright" ] && [ -e "$scratch" ]; then
        echo "$way: the display's folder $scratch is left"
        failed=1
    fi
    # Killed outright, the script leaves its command running (a test run's time-out ends both).
    [ "$way" = "it is killed outright" ] && kill -KILL "$pid" 2>/dev/null
    rm -rf "$scratch"
done
[ $failed = 0 ] && echo "own-display: the display ended with the script every way"
exit $failed
