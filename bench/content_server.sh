#!/usr/bin/env bash
# The content server's benchmark: resolves and decompresses every embedded file many times and
# prints the throughput beside the Brotli library's own decoder on the same streams (the floor),
# the ratio between them (goal: at least 0.9) and the cost of a look-up. It only prints: a missed
# goal does not fail it. Build the folder with optimisation (the Makefile's build does).
#
# Usage: bench/content_server.sh [build-dir]     (BENCH_ROUNDS rounds over every file, default 20)
set -euo pipefail

build="$(cd "${1:-build}" && pwd)"

cmake --build "$build" --target content_server_bench >/dev/null || {
    echo "content_server.sh: could not build content_server_bench in $build" >&2
    exit 1
}

build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
echo "Content server benchmark (build type: ${build_type:-none, so unoptimised})"
"$build/bench/content_server_bench" "${BENCH_ROUNDS:-20}"
