#!/usr/bin/env python3
"""Exporting many maps in one call of tarnwell-export, against copying them with cp.

    export_bench.py --tool <tarnwell-export> [--maps 10000] [--runs 5] [--folder DIR]
                    [--writer]

Makes --maps varied map files in a fresh folder, then times, --runs times each,

- export:  tarnwell-export -o <new folder> <every map>
- cp:      cp <every map> <new folder>
- cp+sync: the same cp, then sync -f <new folder>

each into a folder of its own that exists but is empty, from the maps' folder so that the
arguments are short names. cp creating the same number of files is the floor of what any
export can cost; cp then syncing the file system is the floor of what any durable copy
costs, which the export is. One unmeasured run of each comes first (file cache, first-run
costs), then they alternate. Prints the medians and the ratios export / cp and
export / cp+sync.

With --writer, another program writes all the while to a file beside the maps, in the same
file system, without syncing: what a sync of the file system costs when it has to bring
another program's data to the disk as well.
"""

import argparse
import multiprocessing
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MAP_SIZE = 30
MAP_BYTES = MAP_SIZE * MAP_SIZE


def make_map(rng):
    """A 900-byte map: a border ring, random interior cells of a random density, now and
    then a few bytes other than 1 (any non-zero byte is a set cell)."""
    density = rng.random()
    cells = bytearray(MAP_BYTES)
    for row in range(MAP_SIZE):
        for col in range(MAP_SIZE):
            edge = row in (0, MAP_SIZE - 1) or col in (0, MAP_SIZE - 1)
            if edge or rng.random() < density:
                cells[row * MAP_SIZE + col] = 1 if rng.random() < 0.95 else rng.randrange(2, 256)
    return bytes(cells)


def make_maps(folder, count):
    rng = random.Random(20240611)
    width = len(str(count))
    names = []
    for n in range(count):
        name = f"map{n:0{width}d}.twl"
        with open(os.path.join(folder, name), "wb") as f:
            f.write(make_map(rng))
        names.append(name)
    return names


def timed(argv, cwd):
    started = time.perf_counter()
    done = subprocess.run(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - started
    if done.returncode != 0:
        raise SystemExit(f"{argv[0]} ended with status {done.returncode}:\n"
                         + done.stderr.decode(errors="replace")[:2000])
    return elapsed


def one_run(kind, tool, maps, names, work, index):
    out = os.path.join(work, f"{kind}-{index}")
    os.mkdir(out)
    if kind == "export":
        elapsed = timed([tool, "-o", out, *names], maps)
    else:
        elapsed = timed(["cp", *names, out], maps)
        if kind == "cp+sync":
            elapsed += timed(["sync", "-f", out], maps)
    written = len(os.listdir(out))
    if written != len(names):
        raise SystemExit(f"{kind} wrote {written} files of {len(names)}")
    shutil.rmtree(out)
    return elapsed


def keep_writing(path):
    """Writes 64 MiB at a time over and over, never syncing: data waiting for the disk."""
    block = os.urandom(1 << 20)
    while True:
        with open(path, "wb") as f:
            for _ in range(64):
                f.write(block)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tool", required=True, help="the tarnwell-export program")
    parser.add_argument("--maps", type=int, default=10000, help="map files per call")
    parser.add_argument("--runs", type=int, default=5, help="measured runs of each")
    parser.add_argument("--folder", default=None,
                        help="where the temporary folder goes (default: the system's)")
    parser.add_argument("--writer", action="store_true",
                        help="another program writes to the same file system meanwhile")
    args = parser.parse_args()
    if args.maps < 1 or args.runs < 1:
        parser.error("--maps and --runs must be at least 1")

    # The programs run from the maps' folder.
    tool = os.path.abspath(args.tool)
    work = tempfile.mkdtemp(prefix="tarnwell-export-bench-", dir=args.folder)
    writer = None
    try:
        maps = os.path.join(work, "maps")
        os.mkdir(maps)
        names = make_maps(maps, args.maps)
        if args.writer:
            writer = multiprocessing.Process(target=keep_writing,
                                             args=(os.path.join(work, "writer"),), daemon=True)
            writer.start()
        times = {"export": [], "cp": [], "cp+sync": []}
        for kind in times:
            one_run(kind, tool, maps, names, work, "warm-up")
        for index in range(args.runs):
            for kind in times:
                times[kind].append(one_run(kind, tool, maps, names, work, index))
    finally:
        if writer is not None:
            writer.terminate()
            writer.join()
        shutil.rmtree(work, ignore_errors=True)

    writing = ", another program writing meanwhile" if args.writer else ""
    print(f"{args.maps} maps per call, {args.runs} runs each, in {os.path.dirname(work)}"
          + writing)
    medians = {kind: statistics.median(values) for kind, values in times.items()}
    for kind, values in times.items():
        runs = " ".join(f"{v:.3f}" for v in values)
        median = medians[kind]
        print(f"{kind:>7}: median {median:.3f} s ({median / args.maps * 1e6:.1f} µs per file)"
              f"   runs: {runs}")
    print(f"  ratio: export / cp = {medians['export'] / medians['cp']:.2f}")
    print(f"  ratio: export / cp+sync = {medians['export'] / medians['cp+sync']:.2f}"
          " (the durable floor)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
