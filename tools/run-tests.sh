#!/usr/bin/env bash
# Sets up a fresh Debian/Ubuntu machine, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -C cmake/TestBuild.cmake
cmake --build build -j"$(nproc)"

clang-format --dry-run --Werror $(git ls-files '*.cpp' '*.h' | grep -E '^(source|tests|bench|tools)/')

xvfb-run -a ctest --test-dir build --output-on-failure --no-tests=error -j"$(nproc)"

# Steinberg's validator and pluginval on the Linux module, where $VST3_VALIDATOR and $PLUGINVAL
# name them (the Windows validator runs with the Windows tests below).
tools/run-conformance.sh

# The whole suite under ASan with UBSan, the races against processBlock under TSan, and the two
# state fuzzers for about a minute each.
tools/run-sanitizers.sh
tools/run-fuzzers.sh

# The Windows x64 module, cross-built with MinGW-w64 and tested under Wine.
tools/run-windows-tests.sh
