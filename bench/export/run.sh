#!/usr/bin/env bash
# bench/export/run.sh [export_bench.py option...]
# Builds tarnwell-export optimised (in build/bench, or in the folder that
# TARNWELL_BENCH_BUILD names) and times exporting many maps in one call, their names read
# from a NUL-ended list on standard input (--files-from -), against copying the same files
# with cp, and with cp then sync -f: medians of several runs, both ratios and the export's
# peak memory. --maps N goes to a million and more (a million maps take about 8 GiB of disk
# and two million inodes while they run: --folder puts them where there is room).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${TARNWELL_BENCH_BUILD:-$root/build/bench}
"$root/tools/install-deps" test

# The same configuration as the other benchmarks, so that they share the build folder.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
    -DTARNWELL_BUILD_TESTS=OFF -DTARNWELL_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target tarnwell-export --parallel "$(nproc 2>/dev/null || echo 2)"
exec python3 "$root/bench/export/export_bench.py" --tool "$build/bin/tarnwell-export" "$@"
