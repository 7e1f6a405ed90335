#!/usr/bin/env bash
# The host checks' bounded calls (bounded-calls.sh) on a JACK server that stops answering: a JACK tool that
# stands is ended at its bound with a report of what stood, which names the stopped server; once the server
# answers again the call is tried again and succeeds; a server that answers no one fails the check at the
# third stand, and a host that does not end fails it at the first.
set -uo pipefail
scratch="$(mktemp -d "${TMPDIR:-/tmp}/selkirt-bounded-calls.XXXXXX")"
fail() { echo "bounded-calls-check: $*" >&2; exit 1; }
. "$(dirname "$0")/bounded-calls.sh"
export JACK_DEFAULT_SERVER="selkirt-bounded-$$" JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1
jackd -d dummy -r 44100 -p 512 > "$scratch/jackd.log" 2>&1 &
jack_pid=$!
examined_pids=$jack_pid
trap 'kill -CONT $jack_pid; kill -TERM $jack_pid; wait $jack_pid; rm -rf "$scratch"' EXIT
until [ "$(jack_wait -c 2> /dev/null)" = running ]; do kill -0 $jack_pid || fail "jackd did not start"; sleep 0.05; done
check() { [ "$1" = "$2" ] || { echo "bounded-calls-check: $3: $1, expected $2" >&2; exit 1; }; }

kill -STOP $jack_pid
status=0
bounded 2 jack_lsp > "$scratch/ports" 2> /dev/null 9> "$scratch/shown" || status=$?
check $status 124 "a call on a stopped server answered"
grep -q "^bounded-calls-check: jack_lsp stood past its bound" "$scratch/shown" || fail "the report was not shown"
grep -q "^jack_lsp stood past its bound" "$scratch/stood-1.txt" || fail "the report does not say what stood"
grep -q "^--- process $jack_pid: jackd" "$scratch/stood-1.txt" || fail "the report does not show the server"
grep -q "^thread $jack_pid: T " "$scratch/stood-1.txt" || fail "the report does not show the server stopped"

kill -CONT $jack_pid
status=0
bounded 10 jack_lsp > "$scratch/ports" 2> /dev/null || status=$?
check $status 0 "a call tried again once the server answered"
grep -qxF system:playback_1 "$scratch/ports" || fail "the call tried again listed no ports"

kill -STOP $jack_pid
status=0
bounded 2 jack_lsp > /dev/null 2>&1 9> /dev/null || status=$?
check $status 124 "a second stand"
status=0
(bounded 2 jack_lsp > /dev/null 2>&1) 9> "$scratch/third" || status=$?
check $status 1 "a third stand"
grep -q "^bounded-calls-check: JACK's tools stood three times" "$scratch/third" || fail "a third stand did not say why it failed"
kill -CONT $jack_pid

sleep 30 &
sleeper=$!
status=0
{ (await $sleeper 1 "the host") 9> "$scratch/host"; } 2> /dev/null || status=$?
check $status 1 "a host that did not end"
grep -q "^bounded-calls-check: the host did not end within" "$scratch/host" || fail "a host that did not end did not say so"
status=0
wait $sleeper 2> /dev/null || status=$?
check $status 137 "the host that did not end"
echo "bounded-calls-check: all checks passed"
