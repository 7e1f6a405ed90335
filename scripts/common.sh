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
