#!/usr/bin/env bash
# Cross-builds the Windows x64 VST3 module and the Windows test programs in build-windows/ with
# Debian's MinGW-w64, from the same sources and CMakeLists.txt as the Linux build.
# Result: build-windows/MORVELTA_artefacts/Release/VST3/MORVELTA.vst3
# Extra arguments go to `cmake --build` (e.g. --target MORVELTA_VST3).
# MORVELTA_SKIP_SETUP=1 skips installing packages (when tools/windows/setup.sh already ran).
# MORVELTA_TEST_BUILD=1 configures the tree as the tests need it (cmake/TestBuild.cmake); without
# it the module gets the shipped settings.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-windows"
deps="$build/deps"

if [ "${MORVELTA_SKIP_SETUP:-0}" != 1 ]; then
    tools/windows/setup.sh
fi

tools/windows/build-deps.sh "$deps"

# The cross search roots skip the build machine's JUCE package, so it is named directly; its
# juceaide runs natively during the build, and so does our picture embedder (cmake/Images.cmake).
# Benchmarks stay on Linux: Debian has no Windows build of Google Benchmark.
juce_config=$(ls /usr/lib/*/cmake/JUCE-*/JUCEConfig.cmake 2> /dev/null | head -n 1)
if [ -z "$juce_config" ]; then
    echo "JUCE's CMake package is missing (Debian package juce-modules-source)" >&2
    exit 1
fi

settings=(-U MORVELTA_SERVICE_BASE_URL)
if [ "${MORVELTA_TEST_BUILD:-0}" = 1 ]; then
    settings=(-C "$root/cmake/TestBuild.cmake")
fi

mingw=/usr/x86_64-w64-mingw32
cmake -S . -B "$build" -G Ninja "${settings[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DMORVELTA_BUILD_BENCHMARKS=OFF \
    -DJUCE_DIR="$(dirname "$juce_config")" \
    -DCMAKE_FIND_ROOT_PATH="$deps" \
    -DCMAKE_PREFIX_PATH="$deps" \
    -DZLIB_LIBRARY="$mingw/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$mingw/include"
cmake --build "$build" -j"$(nproc)" "$@"

echo "Windows VST3: $build/MORVELTA_artefacts/Release/VST3/MORVELTA.vst3"
