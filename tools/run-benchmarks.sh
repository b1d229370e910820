#!/usr/bin/env bash
# Builds the benchmarks in a Release tree and runs them; extra arguments go to Google Benchmark,
# for example --benchmark_filter='processBlock/rate:48000/block:512/'.
# The build tree is ./build unless MORVELTA_BENCH_BUILD_DIR names another one.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${MORVELTA_BENCH_BUILD_DIR:-build}"

tools/setup.sh

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVELTA_BUILD_BENCHMARKS=ON
cmake --build "$build_dir" --target MorveltaBench -j"$(nproc)"

"$build_dir/bench/MorveltaBench" --benchmark_counters_tabular=true "$@"
