#!/usr/bin/env bash
# Runs the whole test suite under AddressSanitizer with UndefinedBehaviorSanitizer (build-asan),
# then the tests that race threads against processBlock, the announcement fetch threads and
# their cancelling, and the controls' parameter updates from other threads, under
# ThreadSanitizer (build-tsan).
# Each tree is configured here and builds only the test programs it runs.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian packages, from the same list as the normal build (GCC brings the sanitizer runtimes).
tools/setup.sh

jobs=$(nproc)

# Every program of a configured tree (benchmarks are left out of these trees): the test
# programs and the tools that tests run; the module they load comes with them.
test_programs() {
    ninja -C "$1" -t targets all | sed -n 's|^\([^:]*\): CXX_EXECUTABLE_LINKER.*|\1|p'
}

# Kernels that randomise mmap over more bits than GCC 12's sanitizer runtimes expect make them
# fail at start-up ("unexpected memory mapping"); without address randomisation they run.
# Some containers forbid turning it off, and then the tests run as they are.
norandom=""
if setarch "$(uname -m)" -R true 2>/dev/null; then norandom="setarch $(uname -m) -R"; fi

# -O1 with line tables: half the compile time of -O2 -g on JUCE's large units, and the reports
# still name file and line.
config=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -C cmake/TestBuild.cmake -DMORVELTA_BUILD_BENCHMARKS=OFF
        "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: every test"
cmake -S . -B build-asan "${config[@]}" -DMORVELTA_SANITIZER=address
cmake --build build-asan -j"$jobs" --target $(test_programs build-asan)

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
$norandom xvfb-run -a ctest --test-dir build-asan --output-on-failure --no-tests=error -j"$jobs"

echo "== ThreadSanitizer: the races against processBlock, the fetch threads, the controls' cross-thread updates"
cmake -S . -B build-tsan "${config[@]}" -DMORVELTA_SANITIZER=thread
cmake --build build-tsan -j"$jobs" --target MorveltaTests

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
$norandom xvfb-run -a ctest --test-dir build-tsan --output-on-failure --no-tests=error -j"$jobs" \
    -R '^(Concurrency\.|StatePersistence\.RestoringWhileProcessingIsSafe$|AnnouncementFetches\.|AnnouncementRequests\.|AnnouncementChain\.|CustomDropdown\.(AutomationFromAnotherThreadReachesTheBoxOnTheMessageThreadOnly|UpdatePostedForADeletedBoxDoesNothing)$|ModeToggle\.(AutomationFromAnotherThreadReachesTheToggleOnTheMessageThreadOnly|UpdatePostedForADeletedToggleDoesNothing)$)'
