# shellcheck shell=bash
# Bounded calls for the host checks, sourced by them: a JACK tool or a host that stands (a server that no
# longer answers, a host that does not quit) is ended at its bound, with what each process of the check was
# doing written to the scratch folder and shown, so that the check never waits silently to the test's limit.
# The sourcing script sets $scratch and defines fail; it names the processes worth examining in
# $examined_pids. Bounds are in seconds, scaled by the build's time factor.
factor="${SELKIRT_TEST_TIME_FACTOR:-1}"
factor=${factor%.*}
stands=0
examined_pids=""
# The check's own standard error, where reports and failures go even from a call whose errors are discarded,
# and the name its reports' lines begin with.
exec 9>&2
reporter="$(basename "$0" .sh)"

# Writes what stood and the state of its process, of the check's other processes and of the JACK server to
# a report in the scratch folder, shows it, and ends the process that stood.
stood() {  # what, its process
    stands=$((stands + 1))
    local report="$scratch/stood-$stands.txt" pid task
    {
        echo "$1 stood past its bound (process $2)"
        for pid in $2 $examined_pids; do
            [ -d "/proc/$pid" ] || continue
            echo "--- process $pid: $(tr '\0' ' ' < "/proc/$pid/cmdline")"
            for task in /proc/"$pid"/task/*; do
                echo "thread ${task##*/}: $(cut -d' ' -f3 "$task/stat" 2>/dev/null) $(cat "$task/wchan" 2>/dev/null)"
            done
            if command -v gdb > /dev/null; then
                timeout 60 gdb -p "$pid" -batch -ex "thread apply all bt" 2>&1 | grep -E '^(Thread|#)'
            fi
        done
        echo "--- the JACK server's log"
        cat "$scratch/jackd.log" 2>/dev/null
    } > "$report" 2>&1
    sed "s/^/$reporter: /" "$report" >&9
    kill -KILL "$2" 2>/dev/null
    wait "$2" 2>/dev/null
}

# Whether the process ends within the bound.
ends_within() {  # process, bound
    local deadline=$((SECONDS + $2 * factor))
    while kill -0 "$1" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.02
    done
}

# Waits for the process to end within the bound and answers its status; a process that stands fails the check.
await() {  # process, bound, what it is
    if ! ends_within "$1" "$2"; then
        stood "$3" "$1"
        fail "$3 did not end within $(($2 * factor)) s (see $scratch/stood-$stands.txt)" 2>&9
    fi
    wait "$1"
}

# Runs the command within the bound and answers its status, or 124 when it stood and was ended, reported and
# left to the caller to try again; the third stand fails the check (a server that answers no one).
bounded() {  # bound, command...
    local bound=$1; shift
    "$@" <&0 &
    local pid=$!
    if ! ends_within $pid "$bound"; then
        stood "$*" $pid
        [ $stands -lt 3 ] || fail "JACK's tools stood three times: the server does not answer (see $scratch/stood-*.txt)" 2>&9
        return 124
    fi
    wait $pid
}
