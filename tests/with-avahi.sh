#!/usr/bin/env bash
# The daemons of scripts/with-avahi (its D-Bus system bus and its Avahi daemon) end with the script however
# the script ends: its command ending, a test run's time-out (which kills the script and every process
# whose parent it is), or the script killed alone. Needs what with-avahi needs (root, unshare, the
# daemons); skipped (77) without it.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
with_avahi="$here/../scripts/with-avahi"
if ! unshare --net --mount true 2>/dev/null || ! command -v avahi-daemon dbus-daemon > /dev/null; then
    echo "with-avahi: skipped: this machine gives no network namespaces or has no Avahi or D-Bus daemon"
    exit 77
fi
# shellcheck source=tests/script-check-support.sh
source "$here/script-check-support.sh"

# Whether the process runs (a zombie has ended).
running() { [ -e "/proc/$1/stat" ] && [ "$(sed 's/.*) //' "/proc/$1/stat" | cut -d' ' -f1)" != Z ]; }
none_running() {
    local pid
    for pid in "$@"; do
        running "$pid" && return 1
    done
    return 0
}

failed=0
for way in "its command ends" "a time-out kills what it started" "it is killed alone"; do
    out="$work/out"
    : > "$out"
    # The command says its pid and the folder of the daemons' files, then waits to be ended.
    "$with_avahi" bash -c 'echo "$$ $(dirname "${DBUS_SYSTEM_BUS_ADDRESS#unix:path=}")"; exec sleep 300' \
        > "$out" 2> "$work/said" &
    script=$!
    if ! wait_for has_line "$out"; then
        echo "$way: the command did not start: $(cat "$work/said")"
        failed=1
        kill -KILL $script 2>/dev/null
        continue
    fi
    read -r pid folder < "$out"
    # The bus by its configuration file; the Avahi daemon, which names itself anew, by its parent.
    mapfile -t daemons < <(pgrep -f -- "--config-file=$folder/bus.conf"; pgrep -P $script -x avahi-daemon)
    if [ ${#daemons[@]} != 2 ]; then
        echo "$way: found ${#daemons[@]} daemons, not 2: ${daemons[*]}"
        failed=1
    fi
    case "$way" in
        "its command ends") kill -KILL "$pid" ;;
        # As CTest does at a test's time-out: the script stopped, then it and each of its children killed.
        "a time-out kills what it started") kill -STOP $script && kill -KILL $(pgrep -P $script) $script ;;
        *) kill -KILL $script ;;
    esac
    wait $script 2>/dev/null
    if ! wait_for none_running "${daemons[@]}"; then
        echo "$way: still running after the script: $(ps -o pid=,cmd= -p "$(IFS=,; echo "${daemons[*]}")")"
        failed=1
        kill -KILL "${daemons[@]}" 2>/dev/null
    fi
    # Killed alone, the script leaves its command running (a test run's time-out ends both).
    [ "$way" = "it is killed alone" ] && kill -KILL "$pid" 2>/dev/null
    rm -rf "$folder"
done
[ $failed = 0 ] && echo "with-avahi: its daemons ended with the script every way"
exit $failed
