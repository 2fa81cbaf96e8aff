#!/usr/bin/env bash
# Builds (Release) and starts QuenvarisStudio, or QuenvarisLauncher on a project:
#   ./run.sh                    the studio
#   ./run.sh launcher FILE.IoT  the launcher on a project
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENVARIS_TESTS=OFF >/dev/null
cmake --build build/release
bin=build/release/bin
if [ "${1:-}" = "launcher" ]; then
    shift
    exec "$bin/QuenvarisLauncher" "$@"
fi
if [ -x "$bin/QuenvarisStudio" ]; then
    exec "$bin/QuenvarisStudio" "$@"
fi
exec "$bin/QuenvarisLauncher" "$@"
