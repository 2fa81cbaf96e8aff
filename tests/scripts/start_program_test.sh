#!/usr/bin/env bash
# Which program run.sh starts for which command line, with stand-ins for the two programs that
# print their name and arguments.
set -uo pipefail
script=$1
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
for program in QuenvarisStudio QuenvarisLauncher; do
    printf '#!/usr/bin/env bash\nIFS="|"; echo "%s $#: $*"\n' "$program" >"$bin/$program"
    chmod +x "$bin/$program"
done

failures=0
# expect STATUS OUTPUT ARGS...: the script's exit status and what it printed (stdout and
# stderr); an OUTPUT ending in "..." is the beginning of what it printed.
expect() {
    local status=$1 output=$2
    shift 2
    local got
    got=$("$script" "$bin" "$@" 2>&1)
    local code=$?
    local same=0
    if [[ "$output" == *... ]]; then
        [ "${got:0:${#output}-3}" = "${output%...}" ] && same=1
    else
        [ "$got" = "$output" ] && same=1
    fi
    if [ "$code" != "$status" ] || [ "$same" = 0 ]; then
        echo "FAILED: start-program.sh $*"
        echo "  expected status $status and output matching: $output"
        echo "  got status $code and output: $got"
        failures=$((failures + 1))
    fi
}

expect 0 'QuenvarisStudio 0: '
expect 0 'QuenvarisLauncher 1: /p/Tracker.IoT' /p/Tracker.IoT
expect 0 'QuenvarisLauncher 1: /my projects/a.iot' '/my projects/a.iot'
expect 0 'QuenvarisLauncher 1: /p/Tracker.IoT' launcher /p/Tracker.IoT
expect 0 'QuenvarisLauncher 0: ' launcher
expect 2 "run.sh: '/p/Unit1.pascal' is not a project..." /p/Unit1.pascal
expect 2 "run.sh: '--help' is not a project..." --help
rm "$bin/QuenvarisStudio"
expect 0 'QuenvarisLauncher 0: '

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "start-program.sh: all cases pass"
