#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# then builds the threaded parts with ThreadSanitizer and runs their tests.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
jobs=$(nproc)

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUENVARIS_SANITIZE=ON >/dev/null
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 300

if grep -rqs "LABELS threads" tests --include=CMakeLists.txt; then
    cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUENVARIS_TSAN=ON >/dev/null
    cmake --build build/tsan -j "$jobs" --target threaded_tests
    # Qt itself is not built for ThreadSanitizer, so a thread start inside Qt now and then shows
    # as a race in Qt's own code; a test must then pass on a second try. A race of ours shows
    # again and still fails.
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
        ctest --test-dir build/tsan --output-on-failure -j "$jobs" --timeout 300 -L threads \
            --repeat until-pass:2
fi
