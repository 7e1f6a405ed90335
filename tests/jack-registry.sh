#!/usr/bin/env bash
# A JACK server still starts under scripts/test-environment when every slot of JACK's server registry is held
# by a dead server of the project's tests: with a /dev/shm of the test's own, and with the machine's /dev/shm
# (SELKIRT_SHARED_SHM=1), where the dead servers' slots are freed first.
# The registry is filled in a /dev/shm of this check's own (a mount namespace), never in the machine's, which
# other runs share; without one (not root) the check is skipped (77).
#   tests/jack-registry.sh            the check
#   tests/jack-registry.sh --serve N  starts a server named N, answers 0 when it came up, and stops it
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
environment="$here/../scripts/test-environment"
factor="${SELKIRT_TEST_TIME_FACTOR:-1}"
wait_seconds=$(( 15 * ${factor%.*} ))
export JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1

# Starts a server of the name; 0 once it answers, 1 when it ended or did not answer in time. Stopped with
# SIGTERM, so that it frees its slot, unless `kill` is given.
serve() {
    jackd -n "$1" -d dummy -r 48000 -p 256 > /dev/null 2>&1 &
    local pid=$! status=1 deadline=$((SECONDS + wait_seconds))
    while [ $SECONDS -lt $deadline ] && kill -0 $pid 2>/dev/null; do
        [ "$(jack_wait -s "$1" -c 2> /dev/null)" = running ] && { status=0; break; }
        sleep 0.05
    done
    kill -"${2:-TERM}" $pid 2>/dev/null
    wait $pid 2>/dev/null
    return $status
}

if [ "${1:-}" = --serve ]; then
    serve "$2"
    exit
fi

if [ "${JACK_REGISTRY_NAMESPACE:-}" != 1 ]; then
    unshare -m true 2>/dev/null || { echo "jack-registry: skipped: no mount namespace for a /dev/shm of its own"; exit 77; }
    JACK_REGISTRY_NAMESPACE=1 exec unshare -m bash "$0" "$@"
fi
mount -t tmpfs -o mode=1777 tmpfs /dev/shm || { echo "jack-registry: no /dev/shm of its own"; exit 1; }
unset SELKIRT_SHARED_SHM

fill_with_dead_servers() {
    for i in $(seq 8); do
        serve "selkirt-dead-$$-$i" KILL || { echo "jack-registry: server $i of 8 did not start"; exit 1; }
    done
    if serve "selkirt-after-$$"; then
        echo "jack-registry: a server started beside 8 dead ones (JACK has more than 8 slots?)"; exit 1
    fi
}

failed=0
for mode in private shared; do
    fill_with_dead_servers
    if [ "$mode" = shared ]; then
        SELKIRT_SHARED_SHM=1 "$environment" bash "$0" --serve "selkirt-$mode-$$" || status=$?
    else
        "$environment" bash "$0" --serve "selkirt-$mode-$$" || status=$?
    fi
    if [ "${status:-0}" -ne 0 ]; then
        echo "jack-registry: with the $mode /dev/shm, no server started beside 8 dead ones"; failed=1
    fi
    unset status
done
[ $failed -eq 0 ] && echo "jack-registry: a server starts with the registry full of dead servers"
exit $failed
