#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# then builds the threaded tests with ThreadSanitizer and runs them.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
jobs=$(nproc)

# ccache keeps what was compiled between runs and between the two builds' common tools. The
# precompiled headers are cached too when ccache may ignore their defines and time macros.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
fi

# The benchmarks are built too (not run) so that they keep building.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUENVARIS_SANITIZE=ON -DQUENVARIS_BENCH=ON \
    "${launcher[@]}" >/dev/null
./scripts/check-library-graph.sh build/asan
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 300

if grep -rqs "LABELS threads" tests --include=CMakeLists.txt; then
    cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUENVARIS_TSAN=ON \
        "${launcher[@]}" >/dev/null
    cmake --build build/tsan -j "$jobs" --target threaded_tests
    # Qt is not built for ThreadSanitizer: what Qt does under its own locks is left out
    # (ignore_noninstrumented_modules and tests/tsan.supp); every hand-over of ours goes
    # through a lock the checker sees, so a race of ours fails on its first run.
    tsan="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1"
    TSAN_OPTIONS="$tsan:suppressions=$PWD/tests/tsan.supp" \
        ctest --test-dir build/tsan --output-on-failure -j "$jobs" --timeout 300 -L threads
fi
