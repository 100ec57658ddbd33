#!/usr/bin/env python3
"""Exporting many maps in one call of tarnwell-export, against copying them with cp.

    export_bench.py --tool <tarnwell-export> [--maps 10000] [--runs 5] [--folder DIR]
                    [--writer]

Makes --maps varied map files in a fresh folder and a list of their names, each ended by
NUL as find -print0 writes them, then times, --runs times each,

- export:  tarnwell-export --null --files-from - -o <new folder> < <the list>
- cp:      xargs -0 -a <the list> cp -t <new folder>
- cp+sync: the same cp, then sync -f <new folder>

each into a folder of its own that exists but is empty, from the maps' folder so that the
names are short. The export takes every map in one call, however many there are; xargs
splits the list for cp where the kernel's limit on arguments requires it. cp creating the
same number of files is the floor of what any export can cost; cp then syncing the file
system is the floor of what any durable copy costs, which the export is. One unmeasured run
of each comes first (file cache, first-run costs), then they alternate. Prints the medians,
the ratios export / cp and export / cp+sync, and the export's peak memory (its maximum
resident set). The outputs of the first export are checked byte for byte against the export
of each map: "<map>", the 900 cell digits separated by commas, "</map>" and a line end.

With --writer, another program writes all the while to a file beside the maps, in the same
file system, without syncing: what a sync of the file system costs when it has to bring
another program's data to the disk as well.
"""

import argparse
import multiprocessing
import os
import random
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


def make_maps(folder, count, list_path):
    """Writes the maps and the NUL-ended list of their names; returns the number of maps."""
    rng = random.Random(20240611)
    width = len(str(count))
    with open(list_path, "wb") as names:
        for n in range(count):
            name = f"map{n:0{width}d}.twl"
            with open(os.path.join(folder, name), "wb") as f:
                f.write(make_map(rng))
            names.write(name.encode() + b"\0")
    return count


def export_of(cells):
    return b"<map>" + b",".join(b"1" if c else b"0" for c in cells[:MAP_BYTES]) + b"</map>\n"


def check_outputs(maps, out):
    """Every output holds the export of its map, byte for byte; returns how many there are."""
    checked = 0
    for entry in os.scandir(maps):
        with open(entry.path, "rb") as f:
            expected = export_of(f.read())
        output = os.path.join(out, entry.name[:-len(".twl")] + ".xml")
        with open(output, "rb") as f:
            if f.read() != expected:
                raise SystemExit(f"{output} is not the export of {entry.path}")
        checked += 1
    return checked


def timed(argv, cwd, stdin=None):
    """The seconds that `argv` took and its peak resident set in KiB.

    GNU time starts the program and reads its peak: a process started by Python itself
    would count Python's own memory as well, which it had before its exec."""
    with tempfile.NamedTemporaryFile(prefix="tarnwell-export-bench-peak-") as peak:
        started = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-q", "-f", "%M", "-o", peak.name, *argv],
                              cwd=cwd, stdin=stdin, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - started
        if done.returncode != 0:
            raise SystemExit(f"{argv[0]} ended with status {done.returncode}:\n"
                             + done.stderr.decode(errors="replace")[:2000])
        return elapsed, int(peak.read().split()[-1])


def one_run(kind, tool, maps, list_path, count, work, index, check=False):
    """The seconds of one run of `kind` and, for the export, its peak memory in KiB."""
    out = os.path.join(work, f"{kind}-{index}")
    os.mkdir(out)
    peak = None
    if kind == "export":
        with open(list_path, "rb") as names:
            elapsed, peak = timed([tool, "--null", "--files-from", "-", "-o", out], maps, names)
    else:
        elapsed, _ = timed(["xargs", "-0", "-a", list_path, "cp", "-t", out], maps)
        if kind == "cp+sync":
            elapsed += timed(["sync", "-f", out], maps)[0]
    written = len(os.listdir(out))
    if written != count:
        raise SystemExit(f"{kind} wrote {written} files of {count}")
    if check and check_outputs(maps, out) != count:
        raise SystemExit(f"not every map of {count} was checked")
    # rm is much quicker than Python at a million files.
    subprocess.run(["rm", "-rf", "--", out], check=True)
    return elapsed, peak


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
        list_path = os.path.join(work, "maps.list")
        count = make_maps(maps, args.maps, list_path)
        if args.writer:
            writer = multiprocessing.Process(target=keep_writing,
                                             args=(os.path.join(work, "writer"),), daemon=True)
            writer.start()
        times = {"export": [], "cp": [], "cp+sync": []}
        peaks = []
        for kind in times:
            one_run(kind, tool, maps, list_path, count, work, "warm-up", check=kind == "export")
        for index in range(args.runs):
            for kind in times:
                elapsed, peak = one_run(kind, tool, maps, list_path, count, work, index)
                times[kind].append(elapsed)
                if peak is not None:
                    peaks.append(peak)
    finally:
        if writer is not None:
            writer.terminate()
            writer.join()
        subprocess.run(["rm", "-rf", "--", work])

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
    print(f"  export peak memory: median {statistics.median(peaks) / 1024:.1f} MiB, "
          f"largest {max(peaks) / 1024:.1f} MiB   runs: "
          + " ".join(f"{p / 1024:.1f}" for p in peaks))
    print(f"  every output of the first export checked: {count} files, each the map's export")
    return 0


if __name__ == "__main__":
    sys.exit(main())
