#!/usr/bin/env bash
# Cross-builds the Windows x64 VST3 and its tests (tools/build-windows.sh) and runs the test
# programs under Wine: the unit tests, and the host tests that load the built module; then
# Steinberg's validator for Windows on the module when $VST3_VALIDATOR_WINDOWS names it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-windows"

# The Windows test programs, each run once under Wine (gtest prints its own summary).
programs=(tests/MorveltaTests.exe tests/host/MorveltaHostTests.exe)
targets=(MORVELTA_VST3)
for program in "${programs[@]}"; do
    targets+=("$(basename "$program" .exe)")
done

MORVELTA_TEST_BUILD=1 tools/build-windows.sh --target "${targets[@]}"

# Steinberg's validator for Windows, when $VST3_VALIDATOR_WINDOWS names it, checks the module too.
validator=""
if [ -z "${VST3_VALIDATOR_WINDOWS:-}" ]; then
    echo "skipped: VST3_VALIDATOR_WINDOWS is not set (no validator run on the Windows module)"
elif [ ! -f "$VST3_VALIDATOR_WINDOWS" ]; then
    echo "skipped: VST3_VALIDATOR_WINDOWS=$VST3_VALIDATOR_WINDOWS does not exist (no validator run on the Windows module)"
else
    validator=$VST3_VALIDATOR_WINDOWS
fi
module="$build/MORVELTA_artefacts/Release/VST3/MORVELTA.vst3"

# A prefix of our own inside the build folder.
source tools/windows/wine-env.sh
export WINEPREFIX="$build/wineprefix"
export WINE="$wine" WINESERVER="$wineserver" BUILD="$build" PROGRAMS="${programs[*]}"
export VALIDATOR="$validator" MODULE="Z:${module//\//\\}"

# One display for every Wine call: a Wine session started without one is reused by later calls.
xvfb-run -a bash -c '
    set -u
    if ! "$WINE" wineboot -i > "$BUILD/wineboot.log" 2>&1; then
        cat "$BUILD/wineboot.log"
        exit 1
    fi

    status=0
    for program in $PROGRAMS; do
        echo "== $program (Windows x64, Wine)"
        (cd "$BUILD/$(dirname "$program")" && timeout 300 "$WINE" "$(basename "$program")" --gtest_brief=1) || status=1
    done

    if [ -n "$VALIDATOR" ]; then
        echo "== VST3 validator (Windows x64 module, Wine)"
        log="$BUILD/vst3-validator.log"
        code=0
        timeout -k 10 300 "$WINE" "$VALIDATOR" -e "$MODULE" > "$log" 2>&1 || code=$?
        timeout 60 "$WINESERVER" -w || true
        if ! tools/check-validator-log.sh "$log" "$code"; then
            echo "validator failed (exit $code); full output in $log"
            status=1
        fi
    fi

    "$WINESERVER" -k 2> /dev/null || true
    exit $status
'
