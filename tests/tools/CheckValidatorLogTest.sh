#!/usr/bin/env bash
# The validator log check accepts the run with only the nameless-program report and refuses
# everything broader. Logs are built in the validator's own layout: "[Name]" opens a test,
# "[Succeeded]" or "[XXXXXXX Failed]" closes it, and a framed "Result:" line ends the output.
# Usage: CheckValidatorLogTest.sh path/to/tools/check-validator-log.sh
set -uo pipefail

check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

nameless="ERROR: Programlist 000->Program 000: has no name!!!"

test_block() # name verdict [lines...]
{
    local name=$1 verdict=$2
    shift 2
    printf '[%s]\nInfo:  ===%s ====================================\n' "$name" "$name"
    local line
    for line in "$@"; do
        printf '%s\n' "$line"
    done
    if [ "$verdict" = pass ]; then printf '[Succeeded]\n\n'; else printf '[XXXXXXX Failed]\n\n'; fi
}

summary() # passed failed
{
    printf -- '-------------------------------------------------------------\n'
    printf 'Result: %s tests passed, %s tests failed\n' "$1" "$2"
    printf -- '-------------------------------------------------------------\n'
}

header()
{
    printf '* Loading module...\n\n\t/tmp/MORVELTA.vst3\n\n* Running tests...\n\n'
    printf -- '-------------------------------------------------------------\n'
    printf 'TestSuite : General Tests\n'
    printf -- '-------------------------------------------------------------\n\n'
    test_block "Scan Units" pass 'Info:  This component has 1 unit(s).'
}

scan_programs_failing() # extra error lines...
{
    test_block "Scan Programs" fail \
        'Info:  Programlist 000 (id=1886548852):  "Factory Presets" (1 programs).' "$@"
}

tail_tests()
{
    test_block "Terminate/Initialize" pass
    test_block "Accuracy: Sample, All Parameters, Change every1 Samples" pass \
        'Info:  64bit Audio Processing not supported.'
}

# Each case: a name, the expected verdict (0 accepted, 1 refused), the exit code, the log.
failures=0
expect() # name expected exit-code  (log on stdin)
{
    local name=$1 expected=$2 code=$3
    cat > "$work/log"
    "$check" "$work/log" "$code" > "$work/out" 2>&1
    local status=$?
    if [ "$status" -ne "$expected" ]; then
        echo "FAIL: $name: check exited $status, expected $expected"
        sed 's/^/    /' "$work/out"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}

{ header; scan_programs_failing "$nameless"; tail_tests; summary 3 1; } \
    | expect "only the nameless program fails" 0 255

{ header; scan_programs_failing "$nameless"; tail_tests; summary 3 1; } | sed 's/$/\r/' \
    | expect "the same with Windows line ends" 0 255

{ header; test_block "Scan Programs" pass; tail_tests; summary 4 0; } \
    | expect "every test passes" 0 0

{ header; scan_programs_failing "$nameless"; tail_tests; summary 3 1; } \
    | expect "the tolerated failure with exit 0" 1 0

{ header; scan_programs_failing "$nameless"; tail_tests; summary 3 1; } \
    | expect "the tolerated failure killed by the timeout" 1 124

{ header; test_block "Scan Programs" pass; tail_tests; summary 4 0; } \
    | expect "every test passes but the exit code says failure" 1 255

{
    header
    scan_programs_failing "$nameless"
    test_block "Valid State Transition 32bits" fail "ERROR: setState failed"
    tail_tests
    summary 3 2
} | expect "a second test fails" 1 255

{ header; scan_programs_failing "ERROR: Programlist 000->Program 001: has no name!!!"; tail_tests; summary 3 1; } \
    | expect "another program has no name" 1 255

{ header; scan_programs_failing "$nameless (2)"; tail_tests; summary 3 1; } \
    | expect "the report with more text" 1 255

{ header; scan_programs_failing "$nameless" "ERROR: Programlist 000: wrong program count"; tail_tests; summary 3 1; } \
    | expect "the report beside another error in the same test" 1 255

{ header; scan_programs_failing "$nameless"; tail_tests; summary 3 1; } | sed 's/(1 programs)/(2 programs)/' \
    | expect "the nameless program is one of two" 1 255

{
    header
    test_block "Scan Programs" fail \
        'Info:  Programlist 000 (id=1886548852):  "Factory Presets" (1 programs).' \
        'Info:  Programlist 001 (id=1886548853):  "User Presets" (3 programs).' "$nameless"
    tail_tests
    summary 3 1
} | expect "a second program list" 1 255

{ header; scan_programs_failing; tail_tests; summary 3 1; } \
    | expect "Scan Programs fails without the report" 1 255

{ header; test_block "Scan Parameters" fail "$nameless"; tail_tests; summary 3 1; } \
    | expect "the report in another test" 1 255

{
    header
    scan_programs_failing "$nameless"
    scan_programs_failing "$nameless"
    tail_tests
    summary 3 2
} | expect "the report twice" 1 255

{
    header
    scan_programs_failing "$nameless"
    test_block "Process Test" pass "ERROR: silence flags wrong"
    tail_tests
    summary 4 1
} | expect "an error in a test that passed" 1 255

{ header; scan_programs_failing "$nameless"; tail_tests; summary 4 1; } \
    | expect "a summary that counts more tests than ran" 1 255

{ header; scan_programs_failing "$nameless"; tail_tests; summary 3 1; printf 'Segmentation fault\n'; } \
    | expect "output after the summary" 1 255

{ header; scan_programs_failing "$nameless"; printf '[Terminate/Initialize]\nInfo:  ===Terminate/Initialize ===\n'; } \
    | expect "output cut short inside a test" 1 255

{ header; scan_programs_failing "$nameless"; tail_tests; } \
    | expect "no summary" 1 255

printf '' | expect "empty output" 1 255

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"
