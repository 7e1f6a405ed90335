#!/usr/bin/env bash
# The LV2 bundle in the system's LV2 hosts: lv2ls lists it, its description carries the 44 parameters with
# their labels and defaults in order, and jalv under JACK's dummy driver
# loads it, starts the program after 4 seconds and shuts it down cleanly when it quits.
# (lv2apply cannot run it: it refuses plug-ins with atom ports, and the plug-in's MIDI in and out are.)
# Its audio output, recorded on the test's JACK server, is finite.
# Then, in a home where the application's first start installed and showed the default pack, jalv plays the
# first pad from a JACK sequencer's note 1 on channel 1 with JACK's transport stopped (as jalv leaves it).
# A busy machine that keeps the host and the recorder from some of the JACK server's cycles leaves the
# recording skipping where the two missed different ones (the recorder takes nothing in a cycle it
# misses): a recording that skips while the server lost cycles is made again, up to twice. With
# "lose-cycles" as its fifth argument the check holds the host and its recorder while the pad first plays
# with the transport rolling, as a busy machine does, and fails unless that recording was made again.
# Arguments: the folder holding the bundle, the plug-in's URI, a scratch folder, the application[,
# lose-cycles]. In a sanitizer build the hosts, built without the sanitizers, get their run-times preloaded
# (SELKIRT_HOST_PRELOAD) to load the bundle.
# Every call of a JACK tool and every wait for a host is bounded (bounded-calls.sh): a server that stops
# answering fails the check with what each of its processes was doing, never silently at the test's limit.
set -euo pipefail
lv2_dir="$1"; uri="$2"; scratch="$3"; app="$4"; lose_cycles="${5:-}"
rm -rf "$scratch"; mkdir -p "$scratch/home"
export LV2_PATH="$lv2_dir" HOME="$scratch/home"
fail() { echo "lv2-hosts: $*" >&2; exit 1; }
. "$(dirname "$0")/bounded-calls.sh"
run_host() { LD_PRELOAD="${SELKIRT_HOST_PRELOAD:-}" "$@"; }

run_host lv2ls | grep -qxF "$uri" || fail "lv2ls does not list $uri"

# The parameters' labels and defaults, in the description's order.
serdi -i turtle -o ntriples "$lv2_dir/selkirt_au.lv2/dsp.ttl" > "$scratch/dsp.nt"
labels=$(grep -c 'rdf-schema#label> "' "$scratch/dsp.nt" || true)
[ "$(grep -c 'lv2core#Parameter>' "$scratch/dsp.nt")" -eq 44 ] || fail "not 44 lv2:Parameter"
first=$(grep -o '#label> "[^"]*"' "$scratch/dsp.nt" | head -3 | tr '\n' '|')
[ "$first" = '#label> "Master Volume"|#label> "Volume 1"|#label> "Eq Hi 1"|' ] || fail "labels out of order: $first"
grep -q '/selkirt_au:videoFxOnOff> <http://lv2plug.in/ns/lv2core#default> "0"' "$scratch/dsp.nt" \
    || grep -q 'videoFxOnOff> <http://lv2plug.in/ns/lv2core#default> "0' "$scratch/dsp.nt" || fail "videoFxOnOff's default"
grep -q 'masterVolume> <http://lv2plug.in/ns/lv2core#default> "1' "$scratch/dsp.nt" || fail "masterVolume's default"
[ "$labels" -ge 44 ] || fail "labels missing"
# No empty mailbox (it would name the description itself), and the preset has a label.
! grep -q 'foaf:mbox <>' "$lv2_dir/selkirt_au.lv2/dsp.ttl" || fail "an empty foaf:mbox"
serdi -i turtle -o ntriples "$lv2_dir/selkirt_au.lv2/manifest.ttl" > "$scratch/manifest.nt"
grep -q 'selkirt_au:preset1> <http://www.w3.org/2000/01/rdf-schema#label> "Default"' "$scratch/manifest.nt" \
    || fail "the preset has no label"

# jalv under JACK's dummy driver: the program starts after the shell's 4 seconds and quits cleanly.
export JACK_DEFAULT_SERVER="selkirt-lv2-$$" JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1
jackd -d dummy -r 44100 -p 512 > "$scratch/jackd.log" 2>&1 &
jack_pid=$!
examined_pids=$jack_pid
# At the end the other processes go first, then the JACK server with SIGTERM, waited for: a server that is
# killed keeps its slot in JACK's registry, which the whole machine shares.
finish() {
    [ -z "${holder_pid:-}" ] || { kill $holder_pid; kill -CONT ${jalv2_pid:-} ${rec_pid:-}; } 2>/dev/null || true
    kill ${jalv2_pid:-} ${jalv3_pid:-} ${seq_pid:-} 2>/dev/null || true
    kill -TERM $jack_pid 2>/dev/null || return 0
    (sleep 20; kill -KILL $jack_pid) > /dev/null 2>&1 &
    local watchdog=$!
    wait $jack_pid 2>/dev/null || true
    kill $watchdog 2>/dev/null || true
}
trap finish EXIT
# Whether JACK says the port is connected to the recorder.
connected_to_recorder() { bounded 10 jack_lsp -c "$1" > "$scratch/ports" 2>/dev/null && grep -q "jackrec:" "$scratch/ports"; }
for _ in $(seq 100); do bounded 10 jack_lsp > /dev/null 2>&1 && break; sleep 0.1; done
bounded 10 jack_lsp > /dev/null 2>&1 || fail "jackd did not start"

mkfifo "$scratch/commands"
run_host jalv -n selkirt "$uri" < "$scratch/commands" > "$scratch/jalv.log" 2>&1 &
jalv_pid=$!
examined_pids="$jack_pid $jalv_pid"
launched=$(date +%s%N)
exec 3> "$scratch/commands"
# The program's library appears when the Session is built: after the shell's 4 seconds, not at load.
library="$scratch/home/Videos/Halvorn/selkirt.torvanedb"
started=""
for _ in $(seq 300); do
    if [ -f "$library" ]; then started=$(date +%s%N); break; fi
    kill -0 $jalv_pid 2>/dev/null || break
    sleep 0.05
done
[ -n "$started" ] || { cat "$scratch/jalv.log" >&2; fail "the program did not start inside jalv"; }
waited_ms=$(( (started - launched) / 1000000 ))
[ "$waited_ms" -ge 3500 ] || fail "the program started after ${waited_ms} ms, before the shell's 4 s"

# The plug-in's audio output on the test's JACK server: connected to a recorder for two seconds, and every
# sample finite. jack_rec writes 32-bit integers, where a NaN or an infinity becomes the most negative one.
jack_rec -f "$scratch/out.wav" -d 2 -b 32 selkirt:audio_out_1 selkirt:audio_out_2 > "$scratch/jack_rec.log" 2>&1 &
rec_pid=$!
connected=""
for _ in $(seq 600); do
    connected_to_recorder selkirt:audio_out_2 && { connected=1; break; }
    sleep 0.05
done
if [ -z "$connected" ]; then
    bounded 10 jack_lsp -c > "$scratch/ports" 2>&1 || true
    fail "jalv's audio outputs did not connect to the recorder: $(cat "$scratch/ports")"
fi
await $rec_pid 30 "jack_rec" || fail "jack_rec failed: $(cat "$scratch/jack_rec.log")"
python3 - "$scratch/out.wav" <<'CHECK' || fail "jalv's audio output is not what the plug-in should give"
import array, sys, wave
with wave.open(sys.argv[1]) as recording:
    assert recording.getsampwidth() == 4 and recording.getnchannels() == 2, "not 32-bit stereo"
    frames, rate = recording.getnframes(), recording.getframerate()
    samples = array.array("i", recording.readframes(frames))
assert frames >= rate, "only %d frames recorded" % frames
bad = sum(1 for sample in samples if sample == -2 ** 31)
assert bad == 0, "%d samples are not finite" % bad
CHECK
kill -0 $jalv_pid 2>/dev/null || { cat "$scratch/jalv.log" >&2; fail "jalv ended while the program ran"; }
kill -INT $jalv_pid
exec 3>&-
status=0
await $jalv_pid 60 "jalv asked to quit" || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 130 ] || { cat "$scratch/jalv.log" >&2; fail "jalv ended with $status"; }
# A clean shut-down saved the program's settings.
[ -f "$scratch/home/.config/Halvorn/selkirt.settings" ] || fail "the program's settings were not saved at shut-down"

# The application's first start in a home of its own: it has installed and shown the default pack once the
# session says so; a SIGTERM then has it quit, which leaves its library to the plug-in.
first="$scratch/first-start"; mkdir -p "$first"
HOME="$first" XDG_RUNTIME_DIR="$first" XDG_CONFIG_HOME="$first" XDG_DATA_HOME="$first" "$app" > "$scratch/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 1200); do grep -qs "Session: pack " "$scratch/app.log" && break; kill -0 $app_pid 2>/dev/null || break; sleep 0.1; done
grep -q "Session: pack " "$scratch/app.log" || { kill $app_pid 2>/dev/null; cat "$scratch/app.log" >&2; fail "the application's first start showed no pack"; }
kill -TERM $app_pid
app_status=0
await $app_pid 60 "the application's quit" || app_status=$?
[ "$app_status" -eq 0 ] || fail "the application ended its first start with $app_status"
# The level of the shown pack's first column, which the program takes as the pack loads (and tells jalv).
column_level=$(python3 - "$first/Videos/Halvorn/selkirt.torvanedb" <<'LEVEL'
import sqlite3, sys
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
print(db.execute("SELECT c.level FROM samplePackColumns c JOIN sampleSessions s ON c.sampleSessionId = s.id"
                 " WHERE s.samplePackId = (SELECT lastLoadedPackId FROM DBInfo) AND c.columnNo = 0"
                 " ORDER BY s.isDefault DESC LIMIT 1").fetchone()[0])
LEVEL
) || fail "the library's first column has no level"

mkfifo "$scratch/commands2"
HOME="$first" run_host jalv -n selkirt2 "$uri" < "$scratch/commands2" > "$scratch/jalv2.log" 2>&1 &
jalv2_pid=$!
examined_pids="$jack_pid $jalv2_pid"
exec 4> "$scratch/commands2"
for _ in $(seq 100); do
    bounded 10 jack_lsp > "$scratch/ports" 2>/dev/null && grep -qxF selkirt2:out "$scratch/ports" && break
    sleep 0.1
done
# The program in jalv says when it has shown the library's pack.
for _ in $(seq 1800); do grep -q "Session: pack " "$scratch/jalv2.log" && break; kill -0 $jalv2_pid 2>/dev/null || break; sleep 0.05; done
grep -q "Session: pack " "$scratch/jalv2.log" || { cat "$scratch/jalv2.log" >&2; fail "the program in jalv showed no pack"; }

# Fifteen bars at 120 BPM recorded; the sequencer loops six bars, note 1 held for two from the second (the
# pad starts on the next bar of the program's own clock). The bar before the press leaves time for the
# sequencer's connection; a press that still comes before it, or that a busy machine's lost cycle drops, is
# pressed again six bars later, with room left for it in the recording. The argument names JACK's transport
# for the messages.
bar=88200
sample="$(dirname "$app")/../Resources/Sample Packs/Starter Clicks/samples/click-quarters.wav"
# The cycles the JACK server has lost so far: it logs each client that had not finished one.
lost_cycles() { grep -c "was not finished" "$scratch/jackd.log" || true; }
# Holds the host and the recorder for 150 ms every 2 s while the pad first plays (from a second after the
# sequencer's first press to the sequencer's 12th second): the server goes on, and both miss its cycles,
# as when a busy machine leaves them no processor.
hold_while_playing() {  # the recorder
    local hold
    sleep 1
    for hold in 1 2 3 4 5; do
        sleep 2
        kill -STOP $jalv2_pid "$1"; sleep 0.15; kill -CONT $jalv2_pid "$1"
    done 2>/dev/null
    true
}
# Whether the recording is silent.
silent() { python3 - "$1" <<'SILENT'
import array, sys, wave
with wave.open(sys.argv[1]) as recording:
    samples = array.array("i", recording.readframes(recording.getnframes()))
sys.exit(0 if samples and max(abs(x) for x in samples) < 1e-4 * 2 ** 31 else 1)
SILENT
}
# Records the host's output for the duration in seconds.
record() {  # file, duration
    jack_rec -f "$1" -d "$2" -b 32 selkirt2:audio_out_1 selkirt2:audio_out_2 > "$scratch/jack_rec2.log" 2>&1 &
    rec_pid=$!
    for _ in $(seq 600); do connected_to_recorder selkirt2:audio_out_2 && break; sleep 0.05; done
}
recorded_again=""
play_first_pad() {  # JACK's transport, the recording's number
    local recording="$scratch/notes-$1-$2.wav" lost status=0 sequenced left_ms
    lost=$(lost_cycles)
    record "$recording" 30
    jack_midiseq notes $((6 * bar)) $bar 1 $((2 * bar)) > /dev/null 2>&1 &
    seq_pid=$!
    sequenced=$(date +%s%N)
    if [ "$lose_cycles" = lose-cycles ] && [ "$1" = rolling ] && [ "$2" = 1 ]; then
        hold_while_playing $rec_pid &
        holder_pid=$!
    fi
    for _ in $(seq 600); do bounded 10 jack_connect notes:out selkirt2:in 2>/dev/null && break; sleep 0.05; done
    # The sequencer ends a second after its third press's release (the recording ends about then), which
    # leaves the pad stopped and no note held.
    left_ms=$((31000 - ($(date +%s%N) - sequenced) / 1000000))
    [ $left_ms -le 0 ] || sleep "$((left_ms / 1000)).$(printf %03d $((left_ms % 1000)))"
    kill $seq_pid 2>/dev/null || true
    await $seq_pid 10 "jack_midiseq" 2>/dev/null || true
    await $rec_pid 90 "jack_rec" || fail "jack_rec failed: $(cat "$scratch/jack_rec2.log")"
    if [ -n "${holder_pid:-}" ]; then
        await $holder_pid 10 "the holds of the host and the recorder"
        holder_pid=""
    fi
    python3 - "$recording" "$sample" "$scratch/dsp.nt" "$bar" "$column_level" > "$scratch/judged" 2>&1 <<'CHECK' || status=$?
import array, math, re, sys, wave
def frames(path, kind):
    with wave.open(path) as w:
        data = array.array(kind, w.readframes(w.getnframes()))
        scale = float(2 ** (8 * w.getsampwidth() - 1))
        return [abs(x) / scale for x in data], w.getnchannels()
recorded, channels = frames(sys.argv[1], "i")
source, _ = frames(sys.argv[2], "h")
defaults = dict(re.findall(r':(masterVolume)> <http://lv2plug.in/ns/lv2core#default> "([0-9.]+)"', open(sys.argv[3]).read()))
# The pad's file at the column's level (the pack's) and the host's master volume (its default).
expected = max(source) * float(sys.argv[5]) * float(defaults["masterVolume"])
bar = int(sys.argv[4]) * channels
onset = next((i for i, x in enumerate(recorded) if x > 0.5 * expected), None)
assert onset is not None, "no sound in %d frames (peak %g, expected %g)" % (len(recorded) // channels, max(recorded), expected)
peak = max(recorded[onset:onset + 2 * bar])
assert abs(20 * math.log10(peak / expected)) <= 1.0, "peak %g, expected %g" % (peak, expected)
# The pad plays its file on: its clicks come a whole number of the file's spacings apart, never closer (a
# pad put back to its start over and over clicks at every put back) nor a part of one further (a pad that
# skipped: exit status 2, as for clicks too close).
def clicks(data, step, threshold, length):
    found, last = [], None
    for i in range(0, min(len(data), length * step), step):
        if data[i] > threshold and (last is None or i - last > 1000 * step):
            found.append(i // step)
        if data[i] > threshold:
            last = i
    return found
_, source_channels = frames(sys.argv[2], "h")
source_clicks = clicks(source, source_channels, 0.5 * max(source), len(source) // source_channels)
played = clicks(recorded[onset:], channels, 0.5 * expected, 2 * bar // channels)
if len(source_clicks) > 1 and len(played) > 1:
    spacing = min(b - a for a, b in zip(source_clicks, source_clicks[1:]))
    gaps = [b - a for a, b in zip(played, played[1:])]
    skip = lambda gap: abs(gap - spacing * round(gap / spacing)) if gap >= spacing / 2 else gap
    worst = max(gaps, key=skip)
    if skip(worst) > 0.1 * spacing:
        print("clicks %d frames apart, the file's %d: %s" % (worst, spacing, played[:8]))
        sys.exit(2)
# The note is released two bars after it was pressed, which is at most a bar before the onset: a bar after
# the release, silence, until the loop presses it again.
quiet = recorded[onset + 3 * bar:onset + 4 * bar]
assert len(quiet) == bar, "the recording ended %d frames after the onset" % ((len(recorded) - onset) // channels)
assert max(quiet) < 1e-4, "%g three bars after the onset" % max(quiet)
CHECK
    [ $status -ne 0 ] || return 0
    # Skipping while the server lost cycles: made again, up to twice, from silence.
    if [ $status -eq 2 ] && [ "$(lost_cycles)" -gt "$lost" ] && [ "$2" -lt 3 ]; then
        echo "lv2-hosts: with JACK's transport $1 the server lost cycles: $(cat "$scratch/judged"); recorded again" >&2
        recorded_again=1
        record "$scratch/before-$1-$(($2 + 1)).wav" 2
        await $rec_pid 30 "jack_rec" || fail "jack_rec failed: $(cat "$scratch/jack_rec2.log")"
        silent "$scratch/before-$1-$(($2 + 1)).wav" || fail "with JACK's transport $1, the pad still played before it was recorded again"
        play_first_pad "$1" $(($2 + 1))
        return
    fi
    cat "$scratch/judged" >&2
    [ $status -ne 2 ] || [ "$(lost_cycles)" -eq "$lost" ] ||
        fail "with JACK's transport $1, the pad skipped in each of three recordings while the JACK server lost cycles: the machine is too busy to record it in real time"
    fail "with JACK's transport $1, jalv did not play the first pad as the plug-in should"
}
play_first_pad stopped 1
# A rolling transport without a timebase master (no tempo from the host): the pad plays all the same.
bounded 10 jack_transport <<< play > /dev/null 2>&1 || fail "jack_transport could not start JACK's transport"
play_first_pad rolling 1
[ "$lose_cycles" != lose-cycles ] || [ -n "$recorded_again" ] ||
    fail "the cycles lost while the pad played with JACK's transport rolling were not heard as a skip"
kill -INT $jalv2_pid
exec 4>&-
status=0
await $jalv2_pid 60 "jalv asked to quit" || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 130 ] || { cat "$scratch/jalv2.log" >&2; fail "jalv ended with $status"; }

# The same library with its first sound moved away: jalv shows no plug-in window, so the program says the
# file in its log and puts nothing on the display (which has no window manager); jalv asked to quit then
# ends cleanly.
if [ -n "${DISPLAY:-}" ]; then
    python3 - "$first/Videos/Halvorn/selkirt.torvanedb" "$scratch/moved-away.wav" <<'MOVE' || fail "the library's first sound could not be moved"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
assert db.execute("UPDATE sampleTracks SET filePath = ? WHERE id = 1", (sys.argv[2],)).rowcount == 1
db.commit()
MOVE
    mkfifo "$scratch/commands3"
    HOME="$first" run_host jalv -n selkirt3 "$uri" < "$scratch/commands3" > "$scratch/jalv3.log" 2>&1 &
    jalv3_pid=$!
    examined_pids="$jack_pid $jalv3_pid"
    exec 5> "$scratch/commands3"
    said=""
    for _ in $(seq 1800); do
        grep -qF "Missing file: $scratch/moved-away.wav" "$scratch/jalv3.log" && { said=1; break; }
        kill -0 $jalv3_pid 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$said" ] || { cat "$scratch/jalv3.log" >&2; fail "jalv's plug-in did not say the missing file"; }
    ! xwininfo -root -tree 2>/dev/null | grep -qF '"Missing files:"' ||
        fail "the plug-in put its \"Missing files:\" notice on the display without being asked for its editor"
    kill -INT $jalv3_pid
    exec 5>&-
    status=0
    await $jalv3_pid 60 "jalv asked to quit with the file missing" || status=$?
    [ "$status" -eq 0 ] || [ "$status" -eq 130 ] || { cat "$scratch/jalv3.log" >&2; fail "jalv ended with $status with the file missing"; }
fi
echo "lv2-hosts: all checks passed"
