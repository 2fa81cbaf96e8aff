#!/usr/bin/env bash
# Starts the program run.sh was asked for, from the folder of built programs:
#   start-program.sh BIN                       the studio (the launcher where no studio is built)
#   start-program.sh BIN launcher [FILE.IoT]   the launcher, on the project or its open dialog
#   start-program.sh BIN FILE.IoT              the launcher on the project
# The studio opens no file named on its command line: anything else is refused, not dropped.
set -euo pipefail
bin=$1
shift
if [ "${1:-}" = "launcher" ]; then
    shift
    exec "$bin/QuenvarisLauncher" "$@"
fi
if [ $# -gt 0 ]; then
    shopt -s nocasematch
    if [[ "$1" == *.iot ]]; then
        exec "$bin/QuenvarisLauncher" "$@"
    fi
    echo "run.sh: '$1' is not a project (.IoT); the studio opens files from its File menu." >&2
    echo "  ./run.sh                  the studio" >&2
    echo "  ./run.sh FILE.IoT         the launcher on a project" >&2
    exit 2
fi
if [ -x "$bin/QuenvarisStudio" ]; then
    exec "$bin/QuenvarisStudio"
fi
exec "$bin/QuenvarisLauncher"
