# Shared by scripts/test and scripts/run: installs what is missing and configures a build folder.
# shellcheck shell=bash

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

selkirt_setup()
{
    bash "$root/scripts/install-deps"

    export CCACHE_BASEDIR="$root"
    export CCACHE_NOHASHDIR=1
    export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-6G}"
}

# selkirt_configure BUILD_DIR BUILD_TYPE [extra cmake args...]
# A folder that an earlier configure left half-done (a cache but no build file, or a cache that no longer
# configures) is configured again from a fresh cache, so no one has to clean it up by hand.
selkirt_configure()
{
    local dir="$1" type="$2"
    shift 2
    local args=(-S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@")

    if [ -f "$dir/CMakeCache.txt" ] && [ ! -f "$dir/build.ninja" ]; then
        echo "scripts: $dir was left half-configured; configuring it afresh"
        cmake --fresh "${args[@]}"
        return
    fi
    if ! cmake "${args[@]}"; then
        [ -f "$dir/CMakeCache.txt" ] || return 1
        echo "scripts: configuring $dir failed; trying once more from a fresh cache"
        cmake --fresh "${args[@]}"
    fi
}

# selkirt_build_app: configures the build scripts/run uses (Release, no tests, no benchmarks; the folder
# is SELKIRT_RUN_BUILD_DIR, default build/release), builds the application there and prints its path.
selkirt_build_app()
{
    local dir="${SELKIRT_RUN_BUILD_DIR:-}"
    dir="${dir:-$root/build/release}"
    selkirt_configure "$dir" Release -DSELKIRT_BUILD_TESTS=OFF -DSELKIRT_BUILD_BENCHMARKS=OFF >&2
    cmake --build "$dir" --parallel "$(selkirt_jobs)" --target selkirt_app >&2
    echo "$dir/bin/selkirt_app"
}

# Parallel compile jobs (SELKIRT_JOBS when set): one per core, but no more than the memory holds (about 2 GiB a job for
# the larger unity batches and JUCE's modules).
selkirt_jobs()
{
    if [ -n "${SELKIRT_JOBS:-}" ]; then
        echo "$SELKIRT_JOBS"
        return
    fi
    local cores mem_kb by_memory
    cores=$(nproc 2>/dev/null || echo 8)
    mem_kb=$(awk '/MemAvailable/ { print $2 }' /proc/meminfo 2>/dev/null || echo 0)
    by_memory=$(( mem_kb / (2 * 1024 * 1024) ))
    [ "$by_memory" -lt 1 ] && by_memory=1
    [ "$by_memory" -lt "$cores" ] && cores=$by_memory
    echo "$cores"
}

# Runs the command on the present display, or on a virtual one of its own when there is none.
selkirt_with_display()
{
    if [ -n "${DISPLAY:-}" ]; then
        "$@"
    else
        "$root/scripts/own-display" "$@"
    fi
}

# Copies its input, naming the function and source line of each stack frame in one of our own programs
# ("/path/selkirt_x_tests(+0x1f2e)[0x...]", as the test main's fatal-signal report prints them), while the
# build that made them is still there.
selkirt_name_frames()
{
    local line file offset
    while IFS= read -r line; do
        printf '%s\n' "$line"
        if [[ "$line" =~ ^(/[^\(]*/selkirt_[a-z0-9_]+)\((\+0x[0-9a-f]+)\) ]] && command -v addr2line >/dev/null; then
            file="${BASH_REMATCH[1]}" offset="${BASH_REMATCH[2]#+}"
            [ -f "$file" ] && addr2line -f -C -e "$file" "$offset" 2>/dev/null | paste -sd ' ' | sed 's/^/    /'
        fi
    done
}

# selkirt_run_whole_programs BUILD_DIR JOBS: runs every selkirt_*_tests program of the build folder once,
# whole and unfiltered, through scripts/test-environment and scripts/own-display, JOBS at a time (at most
# a few, as each program runs its own threads and display). Prints each failing program's failures; fails
# when any program fails or hangs past SELKIRT_WHOLE_TIMEOUT seconds (default 900).
selkirt_run_whole_programs()
{
    local dir="$1" jobs="$2" logs failed=0
    [ "$jobs" -gt 4 ] && jobs=4
    logs="$(mktemp -d "${TMPDIR:-/tmp}/selkirt-whole.XXXXXX")"
    export SELKIRT_WHOLE_LOGS="$logs" SELKIRT_WHOLE_ROOT="$root"
    export SELKIRT_WHOLE_TIMEOUT="${SELKIRT_WHOLE_TIMEOUT:-900}"
    # The program class's tests start the program as an application, which takes the user's one-instance
    # lock and settings: that program runs alone, after the others.
    local alone="selkirt_application_tests" batch
    for batch in parallel alone; do
        if [ "$batch" = parallel ]; then
            find "$dir" -type f -perm -u+x -name 'selkirt_*_tests' -not -path '*/CMakeFiles/*' -not -name "$alone"
        else
            find "$dir" -type f -perm -u+x -name "$alone" -not -path '*/CMakeFiles/*'
        fi | sort |
        xargs -r -P "$jobs" -I{} bash -c '
            name="$(basename "$1")"
            if timeout "$SELKIRT_WHOLE_TIMEOUT" "$SELKIRT_WHOLE_ROOT/scripts/test-environment" \
                "$SELKIRT_WHOLE_ROOT/scripts/own-display" "$1" >"$SELKIRT_WHOLE_LOGS/$name.log" 2>&1; then
                echo "whole run: $name passed"
            else
                # How it ended, for a program that failed with nothing in its output to say why.
                status=$?
                if [ "$status" -eq 124 ]; then
                    how="stopped at its limit of $SELKIRT_WHOLE_TIMEOUT s"
                elif [ "$status" -gt 128 ]; then
                    how="ended by signal $((status - 128)) ($(kill -l $((status - 128)) 2>/dev/null))"
                else
                    how="exit status $status"
                fi
                echo "whole run: $name FAILED, $how" | tee "$SELKIRT_WHOLE_LOGS/$name.failed"
            fi' _ {}
    done
    for marker in "$logs"/*.failed; do
        [ -e "$marker" ] || continue
        failed=1
        echo "---- $(basename "$marker" .failed), run whole ($(sed 's/^.*FAILED, //' "$marker")): its failures, then the end of its output"
        grep -E -A8 ': Failure$' "${marker%.failed}.log" | head -n 120
        # A sanitizer's report fails a program whose tests all passed: it is shown whole (the first ones).
        grep -E -A80 '^(WARNING: ThreadSanitizer|==[0-9]+==ERROR: (Address|Leak)Sanitizer)|runtime error:' \
            "${marker%.failed}.log" | head -n 400
        # A fatal signal outside a sanitizer: what was printed just before it (the C library names the heap
        # damage it aborts on), the test it hit and the stack of its thread.
        grep -E -B4 -A40 '^\*\*\* SIG[A-Z]+ in ' "${marker%.failed}.log" | head -n 64 | selkirt_name_frames
        tail -n 15 "${marker%.failed}.log"
    done
    rm -rf "$logs"
    return "$failed"
}
