#!/usr/bin/env python3
"""Start-up cost of the editor against plain Qt programs, under Xvfb and openbox.

    startup_bench.py --editor <tarnwell> --same-picture <tarnwell_same_picture_window>
                     --minimal <tarnwell_minimal_window> [--runs 7]

The same-picture program shows what the editor's first window shows and does nothing else:
the floor that the editor is compared with. The minimal window (a bare main window with a
black area) shows what the menu, bars and pictures cost Qt itself.

For each start it measures, from the moment just before exec:

- mapped: the first change of the screen, which is the window manager drawing the new
  window's frame once the program has mapped its window;
- painted: the last change of the screen before it stays still for --settle seconds, which
  is the program's first complete picture of its window (later changes would be repaints);
- peak memory at the paint: the program's peak resident set (VmHWM) read at that last
  change, which is the peak up to its first complete picture;
- settled peak memory: VmHWM once the screen has stayed still, which adds what the program
  did in the --settle seconds after its picture (work deferred until after the paint);
- CPU time at the paint and settled: the time that the program's threads have spent on a
  processor (summed from /proc/PID/task/*/schedstat) read at that last change and once the
  screen has stayed still. Wall time on a shared machine swings with the others' load; the
  CPU time that the program itself needs is much steadier, so it still compares there.

The screen is Xvfb's screen file, compared with its previous state every few milliseconds,
so the times are found to within one poll (printed below). The runs go round the three
programs in turn after one unmeasured warm-up start of each (file cache, first-run files),
and the medians are compared as editor / same picture.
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
    def __init__(self, mapped, painted, painted_kib, settled_kib, painted_cpu, settled_cpu,
                 poll):
        self.mapped, self.painted, self.poll = mapped, painted, poll
        self.painted_kib, self.settled_kib = painted_kib, settled_kib
        self.painted_cpu, self.settled_cpu = painted_cpu, settled_cpu


def read_screen(fd, size):
    return os.pread(fd, size, 0)


def peak_resident_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise SessionError(f"no VmHWM for process {pid}")


def cpu_seconds(pid):
    """The time that the threads of process `pid` have spent running, in seconds: the first
    field of each thread's schedstat, in nanoseconds. A thread that has ended is gone from
    the list, and its time with it."""
    total = 0
    task = f"/proc/{pid}/task"
    for tid in os.listdir(task):
        try:
            with open(f"{task}/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9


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
        previous, first, last, painted_kib, painted_cpu = before, None, None, None, None
        while True:
            now_screen = read_screen(fd, size)
            now = time.monotonic()
            polls += 1
            if now_screen != previous:
                previous, last = now_screen, now
                first = first or now
                painted_kib = peak_resident_kib(proc.pid)
                painted_cpu = cpu_seconds(proc.pid)
            if last is not None and now - last >= settle and now_screen != before:
                break
            if proc.poll() is not None:
                raise SessionError(f"{argv[0]} ended with status {proc.returncode}:\n"
                                   + session.log("bench.program.log"))
            if now - started > timeout:
                raise SessionError(f"{argv[0]} showed no settled window within {timeout} s")
        settled_kib = peak_resident_kib(proc.pid)
        settled_cpu = cpu_seconds(proc.pid)
        session.stop(proc)
        # The next start must begin on the empty screen again.
        wait_until("the screen to be empty again", lambda: read_screen(fd, size) == before, 10)
        poll = (now - started) / polls
        return Start(first - started, last - started, painted_kib, settled_kib, painted_cpu,
                     settled_cpu, poll)
    finally:
        os.close(fd)


def main():
    end_on_sigterm()
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--editor", required=True, help="the editor's executable")
    parser.add_argument("--same-picture", required=True,
                        help="the executable of the plain program with the editor's picture")
    parser.add_argument("--minimal", required=True, help="the minimal window's executable")
    parser.add_argument("--runs", type=int, default=7, help="measured starts of each program")
    parser.add_argument("--settle", type=float, default=1.0,
                        help="seconds without a change that end a start")
    parser.add_argument("--timeout", type=float, default=30.0)
    args = parser.parse_args()

    programs = {"editor": [os.path.abspath(args.editor)],
                "same": [os.path.abspath(args.same_picture)],
                "minimal": [os.path.abspath(args.minimal)]}
    results = {name: [] for name in programs}
    load_before = os.getloadavg()[0]
    with XSession() as session:
        for name, argv in programs.items():
            measure(session, argv, args.settle, args.timeout)
        for _ in range(args.runs):
            for name, argv in programs.items():
                results[name].append(measure(session, argv, args.settle, args.timeout))

    print(f"{args.runs} starts each, medians (each start: one screen poll every "
          f"{1000 * statistics.median(s.poll for r in results.values() for s in r):.1f} ms; "
          f"load average {load_before:.1f} before, {os.getloadavg()[0]:.1f} after)")
    print(f"{'':10}{'mapped ms':>12}{'painted ms':>12}{'CPU ms':>9}{'settled CPU':>13}"
          f"{'peak MiB':>10}{'settled MiB':>13}")
    medians = {}
    for name, starts in results.items():
        medians[name] = (statistics.median(s.mapped for s in starts) * 1000,
                         statistics.median(s.painted for s in starts) * 1000,
                         statistics.median(s.painted_cpu for s in starts) * 1000,
                         statistics.median(s.settled_cpu for s in starts) * 1000,
                         statistics.median(s.painted_kib for s in starts) / 1024,
                         statistics.median(s.settled_kib for s in starts) / 1024)
        m = medians[name]
        print(f"{name:10}{m[0]:12.1f}{m[1]:12.1f}{m[2]:9.1f}{m[3]:13.1f}{m[4]:10.1f}{m[5]:13.1f}")
        print(f"{'':10}  painted, each start: "
              + " ".join(f"{s.painted * 1000:.0f}" for s in starts))
        print(f"{'':10}  CPU at the paint, each start: "
              + " ".join(f"{s.painted_cpu * 1000:.0f}" for s in starts))
    for over, under in (("editor", "same"), ("same", "minimal")):
        a, b = medians[over], medians[under]
        print(f"{over} / {under}: start-up (painted) {a[1] / b[1]:.2f}, CPU to the paint "
              f"{a[2] / b[2]:.2f}, settled CPU {a[3] / b[3]:.2f}, peak memory at the paint "
              f"{a[4] / b[4]:.2f}, settled {a[5] / b[5]:.2f}")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except SessionError as e:
        print(f"startup_bench: {e}", file=sys.stderr)
        sys.exit(1)
