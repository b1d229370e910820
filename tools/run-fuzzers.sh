#!/usr/bin/env bash
# Builds the libFuzzer targets in their own Clang tree (build-fuzz) and runs them all at once
# for a bounded time (MORVELTA_FUZZ_SECONDS, 60 by default), starting from seeds that the fresh
# build writes itself: saved states, and answers of the announcement service's form. A crash,
# hang or broken invariant fails the run; the input that caused it is left in
# build-fuzz/artifacts/ to be added to the normal tests.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian packages, from the same list as the normal build (it names Clang and its runtimes).
tools/setup.sh

seconds="${MORVELTA_FUZZ_SECONDS:-60}"
fuzzers="MorveltaProcessorStateFuzzer MorveltaHostedStateFuzzer MorveltaAnnouncementAnswerFuzzer"

# The two state fuzzers share the saved state's tokens; the answer fuzzer has JSON's.
dictionary_of() {
    case $1 in
        MorveltaAnnouncementAnswerFuzzer) echo tests/fuzz/answer.dict ;;
        *) echo tests/fuzz/state.dict ;;
    esac
}

# -O1 with line tables keeps JUCE's large units quick to compile; reports still name file and line.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    -DMORVELTA_SANITIZER=address -DMORVELTA_FUZZ=ON -DMORVELTA_BUILD_BENCHMARKS=OFF
cmake --build build-fuzz -j"$(nproc)" --target $fuzzers

export ASAN_OPTIONS="abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_fuzzer() {
    local name=$1 program="build-fuzz/tests/fuzz/$1"
    rm -rf "build-fuzz/seeds/$name"
    mkdir -p "build-fuzz/corpus/$name" build-fuzz/artifacts
    MORVELTA_FUZZ_WRITE_SEEDS="build-fuzz/seeds/$name" "$program"

    "$program" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -dict="$(dictionary_of "$name")" -artifact_prefix="build-fuzz/artifacts/$name-" \
        "build-fuzz/corpus/$name" "build-fuzz/seeds/$name" > "build-fuzz/$name.log" 2>&1
}

pids=()
for name in $fuzzers; do
    run_fuzzer "$name" &
    pids+=($!)
done

status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done

for name in $fuzzers; do
    echo "== $name"
    grep -E '^(#[0-9]+\s+DONE|stat::|==[0-9]+==ERROR|SUMMARY|Done [0-9]+ runs)' "build-fuzz/$name.log" || tail -n 40 "build-fuzz/$name.log"
done

if [ "$status" -ne 0 ]; then
    echo "A fuzzer failed; the inputs are in build-fuzz/artifacts/:" >&2
    ls -l build-fuzz/artifacts/ >&2
fi
exit "$status"
