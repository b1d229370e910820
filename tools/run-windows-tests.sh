#!/usr/bin/env bash
# Cross-builds the Windows x64 VST3 and its tests (tools/build-windows.sh) and runs the test
# programs under Wine: the unit tests, and the host tests that load the built module.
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

tools/build-windows.sh --target "${targets[@]}"

# A prefix of our own inside the build folder.
source tools/windows/wine-env.sh
export WINEPREFIX="$build/wineprefix"
export WINE="$wine" WINESERVER="$wineserver" BUILD="$build" PROGRAMS="${programs[*]}"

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

    "$WINESERVER" -k 2> /dev/null || true
    exit $status
'
