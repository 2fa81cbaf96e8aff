#!/bin/sh
# Runs a test program on a virtual X display of its own, where windows really stack. Without
# xvfb-run the program runs as it is, and its tests that need a display skip themselves.
if command -v xvfb-run >/dev/null 2>&1; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$@"
fi
exec "$@"
