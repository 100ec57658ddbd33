#!/usr/bin/env bash
# bench/startup/run.sh [startup_bench.py option...]
# Builds the editor, the plain Qt program that shows the same picture and the bare Qt window
# optimised (in build/bench, or in the folder that TARNWELL_BENCH_BUILD names) and measures
# their start-up under Xvfb and openbox: time to the first painted window, the CPU time of
# the program's threads up to it and once settled, and peak memory; medians of 7 starts
# (--runs N for more), editor / same picture.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${TARNWELL_BENCH_BUILD:-$root/build/bench}
"$root/tools/install-deps" test

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
    -DTARNWELL_BUILD_TESTS=OFF -DTARNWELL_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target tarnwell tarnwell_same_picture_window tarnwell_minimal_window \
    --parallel "$(nproc 2>/dev/null || echo 2)"
exec python3 "$root/bench/startup/startup_bench.py" \
    --editor "$build/bin/tarnwell" \
    --same-picture "$build/bench/startup/tarnwell_same_picture_window" \
    --minimal "$build/bench/startup/tarnwell_minimal_window" "$@"
