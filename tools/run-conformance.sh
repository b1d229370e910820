#!/usr/bin/env bash
# Runs the two standard conformance tools on the built Linux module:
#   $VST3_VALIDATOR  Steinberg's VST3 validator, extensive tests (-e)
#   $PLUGINVAL       pluginval at strictness 10, in-process, editor tests on, under xvfb-run
# A tool whose variable is unset or whose file is missing is skipped, saying so; a tool that
# runs must pass, or the script fails.
# Usage: tools/run-conformance.sh [path/to/MORVELTA.vst3]   (default: the build/ module)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

module=${1:-$root/build/MORVELTA_artefacts/Release/VST3/MORVELTA.vst3}
logs="$root/build/conformance"
mkdir -p "$logs"

# True when the variable named $1 names an existing file; otherwise says why it is skipped.
have_tool()
{
    local variable=$1 path=${!1:-}
    if [ -z "$path" ]; then
        echo "skipped: $variable is not set"
        return 1
    fi
    if [ ! -f "$path" ]; then
        echo "skipped: $variable=$path does not exist"
        return 1
    fi
}

need_module()
{
    if [ ! -d "$module" ]; then
        echo "no module at $module (build the MORVELTA_VST3 target first)" >&2
        exit 1
    fi
}

# Both tools run even when the first fails; the script fails at the end.
status=0

echo "== VST3 validator (Linux module)"
if have_tool VST3_VALIDATOR; then
    need_module
    log="$logs/vst3-validator.log"
    code=0
    timeout -k 10 300 "$VST3_VALIDATOR" -e "$module" > "$log" 2>&1 || code=$?
    if ! tools/check-validator-log.sh "$log" "$code"; then
        echo "validator failed (exit $code); full output in $log" >&2
        status=1
    fi
fi

echo "== pluginval, strictness 10 (Linux module)"
if have_tool PLUGINVAL; then
    need_module
    log="$logs/pluginval.log"
    code=0
    # pluginval also reads its options from the environment; none of those may switch tests off.
    env -u SKIP_GUI_TESTS -u DISABLED_TESTS -u VST3VALIDATOR -u SAMPLE_RATES -u BLOCK_SIZES \
        -u REPEAT -u RANDOMISE -u DATA_FILE \
        xvfb-run -a timeout -k 10 900 "$PLUGINVAL" --strictness-level 10 --validate-in-process \
        --timeout-ms 60000 --validate "$module" > "$log" 2>&1 || code=$?
    result=$(grep -v '^\s*$' "$log" | tail -n 1 || true)
    if [ "$code" -ne 0 ] || [ "$result" != SUCCESS ]; then
        # The first failed checks of each test group, then how the output ended.
        awk 'function more() { if (shown > 5) print "    (" shown - 5 " more)" }
             /^Starting tests in: / { more(); group = $0; shown = 0 }
             /^!!! / { if (! shown) print group; if (++shown <= 5) print }
             END { more() }' "$log" >&2
        tail -n 15 "$log" >&2
        echo "pluginval failed (exit $code, last line \"$result\"); full output in $log" >&2
        status=1
    else
        echo "pluginval: SUCCESS ($(grep -c '^Starting tests in: ' "$log") test groups, $(grep -m 1 '^Random seed:' "$log"))"
    fi
fi

exit $status
