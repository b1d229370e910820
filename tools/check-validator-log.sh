#!/usr/bin/env bash
# Judges one run of Steinberg's VST3 validator from its full output and exit code.
# Usage: tools/check-validator-log.sh LOG EXIT_CODE
# Passes when every test passed (exit 0), or when the one failed test is "Scan Programs" with
# one program list of one program and nothing but the report that this program has no name:
# getProgramName answers an empty text on purpose; the validator then exits 255. Any other failed test, any other error line
# (in a passed test too), a summary that does not match the tests counted, an exit code that
# does not match the verdicts, or output cut short (crash, timeout) fails.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 LOG EXIT_CODE" >&2
    exit 2
fi
log=$1
code=$2

# Windows builds print CRLF line ends; awk reads the text without them.
tr -d '\r' < "$log" | awk -v code="$code" '
    BEGIN {
        tolerated_test = "Scan Programs"
        tolerated_error = "ERROR: Programlist 000->Program 000: has no name!!!"
        open_test = ""; passed = 0; failed = 0; tolerated = 0; bad = 0; summaries = 0
    }
    function fail(why) { print "validator: " why; bad = 1 }

    # A test opens with its name in brackets and closes with its verdict.
    /^\[Succeeded\]$/ {
        if (open_test == "") fail("verdict outside a test at line " NR)
        if (errors > 0) fail("test \"" open_test "\" passed with errors")
        passed++; open_test = ""; next
    }
    /^\[XXXXXXX Failed\]$/ {
        if (open_test == "") fail("verdict outside a test at line " NR)
        failed++
        if (open_test == tolerated_test && errors == 1 && tolerated_seen && lists == 1 && single)
            tolerated++
        else if (open_test == tolerated_test && tolerated_seen && ! (lists == 1 && single))
            fail("test \"" open_test "\" failed: the nameless program is not the only one")
        else
            fail("test \"" open_test "\" failed")
        open_test = ""; next
    }
    /^\[.*\]$/ {
        if (open_test != "") fail("test \"" open_test "\" has no verdict")
        open_test = substr ($0, 2, length ($0) - 2)
        errors = 0; tolerated_seen = 0; lists = 0; single = 0; next
    }
    # The validator stops at the first program without a name: the report stands for the
    # whole list only when the list holds that one program.
    /^Info: +Programlist [0-9]+ \(id=/ {
        lists++
        if ($0 ~ /^Info: +Programlist 000 \(id=-?[0-9]+\): +".*" \(1 programs\)\.$/) single = 1
        next
    }
    /^Result: / {
        summaries++
        if (open_test != "") fail("test \"" open_test "\" has no verdict")
        if (match ($0, /^Result: [0-9]+ tests passed, [0-9]+ tests failed$/)) {
            split ($0, words, " ")
            reported_passed = words[2] + 0; reported_failed = words[5] + 0
        } else {
            fail("unreadable summary: " $0)
        }
        after_summary = 1; next
    }
    /ERROR/ {
        if (open_test == "") { fail("error outside a test: " $0); next }
        errors++
        if ($0 == tolerated_error) tolerated_seen = 1
        else print "validator: in \"" open_test "\": " $0
        next
    }
    # Only the summary frame may follow the summary.
    after_summary && ! /^-*$/ { fail("output after the summary: " $0) }

    END {
        if (open_test != "") fail("test \"" open_test "\" has no verdict (output cut short?)")
        if (summaries != 1) fail("expected one summary line, found " summaries)
        else if (reported_passed != passed || reported_failed != failed)
            fail("summary says " reported_passed " passed, " reported_failed " failed; counted " passed " passed, " failed " failed")
        if (passed == 0) fail("no test passed")
        if (failed != tolerated) fail((failed - tolerated) " test(s) failed")
        if (tolerated > 1) fail("the program name report came " tolerated " times")
        if (failed == 0 && code != 0) fail("exit code " code " with no failed test")
        if (failed > 0 && code != 255) fail("exit code " code ", expected 255 for the tolerated failure")
        if (bad) exit 1
        if (tolerated) print "validator: " passed " tests passed; the one tolerated failure: \"" tolerated_test "\": " tolerated_error
        else print "validator: " passed " tests passed"
    }
'
