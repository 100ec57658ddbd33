#!/usr/bin/env python3
"""Start-up cost of the editor against a minimal Qt main window, under Xvfb and openbox.

    startup_bench.py --editor <tarnwell> --minimal <tarnwell_minimal_window> [--runs 7]

For each start it measures, from the moment just before exec:

- mapped: the first change of the screen, which is the window manager drawing the new
  window's frame once the program has mapped its window;
- painted: the last change of the screen before it stays still for --settle seconds, which
  is the program's first complete picture of its window (later changes would be repaints);
- peak memory: the program's peak resident set (VmHWM) once its window is painted.

The screen is Xvfb's screen file, compared with its previous state every few milliseconds,
so the times are found to within one poll (printed below). The runs alternate between the
two programs after one unmeasured warm-up start of each (file cache, first-run files), and
the medians are compared as editor / minimal.
"""

import argparse
import os
import statistics
import sys
import time

# Run from the source tree: leave no byte-code beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "e2e"))
from xsession import SessionError, XSession, end_on_sigterm, wait_until  # noqa: E402


class Start:
    def __init__(self, mapped, painted, peak_kib, poll):
        self.mapped, self.painted, self.peak_kib, self.poll = mapped, painted, peak_kib, poll


def read_screen(fd, size):
    return os.pread(fd, size, 0)


def peak_resident_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise SessionError(f"no VmHWM for process {pid}")


def measure(session, argv, settle, timeout):
    """One start of `argv`: the times to mapped and painted, and the peak memory."""
    session.park_pointer()
    fd = os.open(session.screen_file, os.O_RDONLY)
    try:
        size = os.fstat(fd).st_size
        before = read_screen(fd, size)
        polls = 0
        started = time.monotonic()
        proc = session.start(argv, log="bench.program.log")
        previous, first, last = before, None, None
        while True:
            now_screen = read_screen(fd, size)
            now = time.monotonic()
            polls += 1
            if now_screen != previous:
                previous, last = now_screen, now
                first = first or now
            if last is not None and now - last >= settle and now_screen != before:
                break
            if proc.poll() is not None:
                raise SessionError(f"{argv[0]} ended with status {proc.returncode}:\n"
                                   + session.log("bench.program.log"))
            if now - started > timeout:
                raise SessionError(f"{argv[0]} showed no settled window within {timeout} s")
        peak = peak_resident_kib(proc.pid)
        session.stop(proc)
        # The next start must begin on the empty screen again.
        wait_until("the screen to be empty again", lambda: read_screen(fd, size) == before, 10)
        poll = (now - started) / polls
        return Start(first - started, last - started, peak, poll)
    finally:
        os.close(fd)


def main():
    end_on_sigterm()
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--editor", required=True, help="the editor's executable")
    parser.add_argument("--minimal", required=True, help="the minimal window's executable")
    parser.add_argument("--runs", type=int, default=7, help="measured starts of each program")
    parser.add_argument("--settle", type=float, default=1.0,
                        help="seconds without a change that end a start")
    parser.add_argument("--timeout", type=float, default=30.0)
    args = parser.parse_args()

    programs = {"editor": [os.path.abspath(args.editor)],
                "minimal": [os.path.abspath(args.minimal)]}
    results = {name: [] for name in programs}
    with XSession() as session:
        for name, argv in programs.items():
            measure(session, argv, args.settle, args.timeout)
        for _ in range(args.runs):
            for name, argv in programs.items():
                results[name].append(measure(session, argv, args.settle, args.timeout))

    print(f"{args.runs} starts each, medians (each start: one screen poll every "
          f"{1000 * statistics.median(s.poll for r in results.values() for s in r):.1f} ms)")
    print(f"{'':10}{'mapped ms':>12}{'painted ms':>12}{'peak RSS MiB':>14}")
    medians = {}
    for name, starts in results.items():
        medians[name] = (statistics.median(s.mapped for s in starts) * 1000,
                         statistics.median(s.painted for s in starts) * 1000,
                         statistics.median(s.peak_kib for s in starts) / 1024)
        print(f"{name:10}{medians[name][0]:12.1f}{medians[name][1]:12.1f}"
              f"{medians[name][2]:14.1f}")
        print(f"{'':10}  painted, each start: "
              + " ".join(f"{s.painted * 1000:.0f}" for s in starts))
    editor, minimal = medians["editor"], medians["minimal"]
    print(f"editor / minimal: start-up (painted) {editor[1] / minimal[1]:.2f}, "
          f"peak memory {editor[2] / minimal[2]:.2f}")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except SessionError as e:
        print(f"startup_bench: {e}", file=sys.stderr)
        sys.exit(1)
