#!/usr/bin/env bash
# Builds (Release) and starts QuenvarisStudio, or QuenvarisLauncher on a project:
#   ./run.sh                    the studio
#   ./run.sh FILE.IoT           the launcher on a project
#   ./run.sh launcher [FILE]    the launcher (its open dialog without a file)
set -euo pipefail
# Files named from where the user stands, before moving to the source folder.
args=()
for arg in "$@"; do
    if [ -e "$arg" ]; then args+=("$(realpath "$arg")"); else args+=("$arg"); fi
done
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENVARIS_TESTS=OFF >/dev/null
cmake --build build/release
exec ./scripts/start-program.sh build/release/bin "${args[@]}"
