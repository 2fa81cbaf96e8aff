#!/usr/bin/env bash
# Runs QuenvarisLauncher on each demo project for a few seconds and saves a picture of the
# demo's form as it shows its values into build/screenshots/<Demo>.png.
#   scripts/screenshots.sh [build folder]     (default build/release; built when needed)
# Uses an X virtual frame buffer (xvfb-run) when there is one, else Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ ! -x "$build/bin/QuenvarisLauncher" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENVARIS_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target QuenvarisLauncher >/dev/null
out=build/screenshots
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for project in projects/demos/*/*.IoT; do
    name=$(basename "$project" .IoT)
    # A copy: a run creates the components' run-time folders beside the project.
    cp -r "$(dirname "$project")" "$scratch/$name"
    run=(env QUENVARIS_TEST_CLOSE_AFTER_MS=6000 QUENVARIS_TEST_GRAB_FILE="$PWD/$out/$name.png"
         "$build/bin/QuenvarisLauncher" "$scratch/$name/$name.IoT")
    if command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1280x900x24" "${run[@]}"
    else
        QT_QPA_PLATFORM=offscreen "${run[@]}"
    fi
    echo "$out/$name.png"
done
