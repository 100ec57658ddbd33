#!/usr/bin/env python3
"""The calls of the three tools and what each answered, as one transcript.

    transcript.py --bin DIR --version VERSION --golden FILE [--update]

Runs tarnwell-export, tarnwell-merge and tarnwell-thumbnail from DIR with every option, every
usage error, --help, --version and ordinary work on small maps, and writes for each call its
command line, standard output, standard error, exit status and the files it made or changed.
Each call runs in a fresh folder of fixture files, which is also its home, with the plain C
locale and nothing of a desktop. The folder is shown as <tmp>, DIR as <bin> and the version
as <version>, so that the transcript is the same in every build tree. It must equal FILE byte
for byte; --update writes it to FILE instead.
"""

import argparse
import difflib
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

CLEAR = bytes(900)
LONG = bytes([1]) + bytes(899) + b"tail"
SHORT = bytes(899)


def map_bytes(*cells):
    data = bytearray(900)
    for cell in cells:
        data[cell] = 1
    return bytes(data)


# The fixture files of every call, by name; a name ending in "/" is a folder.
FIXTURES = {
    "a.twl": map_bytes(0, 31, 899),
    "b.twl": map_bytes(450),
    "clear.twl": CLEAR,
    "long.twl": LONG,
    "short.twl": SHORT,
    "empty.twl": b"",
    "out/": None,
    "maps/": None,
    "maps/c.twl": map_bytes(29, 870),
    "list": b"a.twl\n\nmaps/c.twl\n",
    "list0": b"a.twl\0maps/c.twl\0\0",
    "nul-list": b"a.twl\0b.twl\n",
    "base.twl": map_bytes(1),
    "ours.twl": map_bytes(1, 2),
    "theirs.twl": map_bytes(3),
    "evil\n.twl": SHORT,
    "\udcff.twl": map_bytes(5),
}

EXPORT = "tarnwell-export"
MERGE = "tarnwell-merge"
THUMBNAIL = "tarnwell-thumbnail"


def common_calls(program):
    """What every tool answers alike: help, version and the usage errors of the core."""
    return [
        (program, ["--help"]),
        (program, ["-h"]),
        (program, ["--version"]),
        (program, ["--version", "--help"]),
        (program, ["--help=yes"]),
        (program, ["--version=1"]),
        (program, ["-x"]),
        (program, ["--bogus"]),
        (program, ["--bogus", "--help"]),
        (program, ["--help", "--bogus"]),
        (program, ["-hx"]),
        (program, ["--", "--help"]),
    ]


EXPORT_CALLS = [
    [],
    ["-o"],
    ["--output"],
    ["a.twl", "-o"],
    ["-o", "", "a.twl"],
    ["--output=", "a.twl"],
    ["--files-from"],
    ["--files-from="],
    ["--force=yes", "a.twl"],
    ["-fx", "a.twl"],
    ["--out", "x", "a.twl"],
    ["-0"],
    ["-f", "--"],
    ["-t", "a.twl", "b.twl"],
    ["-t"],
    ["-t", "-o", "out", "a.twl"],
    ["--text", "-f", "a.twl"],
    ["--textconv", "a.twl", "--files-from", "list"],
    ["-t", "a.twl", "--files-from", "-"],
    ["a.twl"],
    ["a.twl", "b.twl", "maps/c.twl"],
    ["-f", "a.twl"],
    ["-o", "out", "a.twl", "maps/c.twl"],
    ["-oout", "a.twl"],
    ["--output=out", "--force", "a.twl"],
    ["-fo", "out", "a.twl"],
    ["-fodir", "a.twl"],
    ["-o", "missing", "a.twl"],
    ["-o", "a.twl", "b.twl"],
    ["short.twl", "a.twl", "missing.twl"],
    ["empty.twl", "long.twl"],
    ["maps"],
    ["a.twl", "./a.twl"],
    ["-f", "a.twl", "maps/../a.twl"],
    ["-o", "out", "a.twl", "a.twl"],
    ["-f", "-o", ".", "a.twl", "a.twl"],
    ["evil\n.twl", "\udcff.twl"],
    ["--", "-f"],
    ["-"],
    ["--files-from", "list"],
    ["--files-from=list", "b.twl", "-o", "out"],
    ["-0", "--files-from", "list0"],
    ["--null", "--files-from", "list", "b.twl"],
    ["--files-from", "nul-list"],
    ["--files-from", "missing-list", "a.twl"],
    ["--files-from", "maps", "a.twl"],
    ["--files-from", "-"],
    ["-0", "--files-from", "-"],
    ["--text", "a.twl"],
    ["-t", "long.twl"],
    ["-t", "empty.twl"],
    ["--text", "short.twl"],
    ["--text", "missing.twl"],
    ["--text", "maps"],
    ["--textconv", "short.twl"],
    ["--textconv", "missing.twl"],
    ["--textconv", "long.twl"],
    ["--textconv", "--", "evil\n.twl"],
]

MERGE_CALLS = [
    [],
    ["base.twl", "ours.twl"],
    ["base.twl", "ours.twl", "theirs.twl", "a.twl"],
    ["--install", "a.twl"],
    ["--install=yes"],
    ["-x", "base.twl", "ours.twl", "theirs.twl"],
    ["--name"],
    ["base.twl", "ours.twl", "theirs.twl", "--name"],
    ["--name", "base.twl", "ours.twl", "theirs.twl"],
    ["base.twl", "ours.twl", "theirs.twl"],
    ["--name=maps/m.twl", "base.twl", "ours.twl", "theirs.twl"],
    ["--", "base.twl", "ours.twl", "theirs.twl"],
    ["base.twl", "ours.twl", "base.twl"],
    ["empty.twl", "ours.twl", "theirs.twl"],
    ["--name=maps/m.twl", "empty.twl", "ours.twl", "theirs.twl"],
    ["short.twl", "missing.twl", "maps"],
    ["--name=m\x1b.twl", "short.twl", "ours.twl", "missing.twl"],
    ["--name=", "short.twl", "ours.twl", "theirs.twl"],
    ["clear.twl", "long.twl", "a.twl"],
    ["--install"],
]

THUMBNAIL_CALLS = [
    [],
    ["a.twl", "a.png"],
    ["-s"],
    ["--size"],
    ["a.twl", "a.png", "-s"],
    ["-s", "", "a.twl", "a.png"],
    ["--size=", "a.twl", "a.png"],
    ["-s", "0", "a.twl", "a.png"],
    ["-s", "4097", "a.twl", "a.png"],
    ["-s", "+5", "a.twl", "a.png"],
    ["-s", " 5", "a.twl", "a.png"],
    ["-s", "12px", "a.twl", "a.png"],
    ["-s", "99999999999", "a.twl", "a.png"],
    ["--size=5=6", "a.twl", "a.png"],
    ["-s", "16", "a.twl"],
    ["-s", "16", "a.twl", "a.png", "b.png"],
    ["-s", "16", "a.twl", "a.twl"],
    ["-s", "16", "a.twl", "maps/../a.twl"],
    ["-s", "16", "a.twl", "a.png"],
    ["-s16", "a.twl", "a.png"],
    ["--size", "1", "a.twl", "a.png"],
    ["--size=4096", "clear.twl", "a.png"],
    ["-s", "16", "-s", "8", "a.twl", "a.png"],
    ["-s", "8", "--", "a.twl", "-s.png"],
    ["-s", "8", "short.twl", "a.png"],
    ["-s", "8", "missing.twl", "a.png"],
    ["-s", "8", "empty.twl", "a.png"],
    ["-s", "8", "a.twl", "missing/a.png"],
    ["-s", "8", "a.twl", "maps"],
    ["-s", "8", "a.twl", "evil\n.png"],
]


def calls():
    """Every call of the transcript: (program, arguments, stdin, how), `how` a set-up."""
    result = []
    for program, own in ((EXPORT, EXPORT_CALLS), (MERGE, MERGE_CALLS),
                         (THUMBNAIL, THUMBNAIL_CALLS)):
        result += [(p, a, b"", None) for p, a in common_calls(program)]
        result += [(program, a, b"", None) for a in own]
    result += [
        (EXPORT, ["--files-from", "-"], b"b.twl\nmaps/c.twl", None),
        (EXPORT, ["-0", "--files-from", "-", "-o", "out"], b"b.twl\0short.twl\0", None),
        (EXPORT, ["--files-from", "-"], b"b.twl\0", None),
        (EXPORT, ["--textconv", "-"], b"", None),
        (MERGE, ["--install"], b"", "repository"),
        (MERGE, ["--install"], b"", "repository, called by its bare name"),
        (MERGE, ["--install"], b"", "repository, no git on PATH"),
        (MERGE, ["--install"], b"", "repository, no tarnwell-export beside it"),
    ]
    return result


def shown_argument(text):
    """An argument as the transcript shows it: in single quotes, controls escaped."""
    out = []
    for ch in text:
        if ch == "'" or ch == "\\":
            out.append("\\" + ch)
        elif ord(ch) < 0x20 or ord(ch) == 0x7F or 0xDC80 <= ord(ch) <= 0xDCFF:
            out.append("\\x%02x" % (ord(ch) & 0xFF))
        else:
            out.append(ch)
    return "'" + "".join(out) + "'"


def make_fixtures(folder):
    for name, data in FIXTURES.items():
        path = os.path.join(os.fsencode(folder), os.fsencode(name))
        if data is None:
            os.mkdir(path)
        else:
            with open(path, "wb") as f:
                f.write(data)


def snapshot(folder):
    """Every file under `folder` with its length and the start of its SHA-256."""
    found = {}
    for root, dirs, files in os.walk(os.fsencode(folder)):
        dirs[:] = [d for d in dirs if d != b".git"]
        for name in files:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                data = f.read()
            relative = os.path.relpath(path, os.fsencode(folder))
            found[relative] = "%d bytes %s" % (len(data), hashlib.sha256(data).hexdigest()[:16])
    return found


def git(folder, *words, check=True):
    """Runs git in `folder` as the tools' calls find it; its standard output."""
    return subprocess.run(["git", "-c", "init.defaultBranch=main", *words], cwd=folder,
                          check=check, stdout=subprocess.PIPE,
                          env={"PATH": "/usr/bin:/bin", "HOME": folder,
                               "GIT_CONFIG_NOSYSTEM": "1"}).stdout


def prepare(how, folder, bin_dir, program):
    """The program to run and its PATH for the set-up `how`."""
    path = "/usr/bin:/bin"
    executable = os.path.join(bin_dir, program)
    if how is None:
        return executable, path
    git(folder, "init", "-q", ".")
    if how.endswith("bare name"):
        return program, bin_dir + ":" + path
    if how.endswith("no git on PATH"):
        return executable, "/nonexistent"
    if how.endswith("beside it"):
        solo = os.path.join(folder, "solo")
        os.mkdir(solo)
        shutil.copy2(executable, solo)
        return os.path.join(solo, program), path
    return executable, path


def replaced(data, folder, bin_dir, version):
    for text, placeholder in ((folder, b"<tmp>"), (bin_dir, b"<bin>"),
                              (" " + version + "\n", b" <version>\n")):
        data = data.replace(os.fsencode(text), placeholder)
    return data


def run_call(program, args, stdin, how, bin_dir, version):
    with tempfile.TemporaryDirectory(prefix="tarnwell-transcript.") as folder:
        folder = os.path.realpath(folder)
        make_fixtures(folder)
        executable, path = prepare(how, folder, bin_dir, program)
        before = snapshot(folder)
        argv = [executable] + [os.fsencode(a) for a in args]
        done = subprocess.run(argv, cwd=folder, input=stdin, capture_output=True,
                              env={"PATH": path, "LC_ALL": "C", "HOME": folder,
                                   "GIT_CONFIG_NOSYSTEM": "1",
                                   # git looks for no repository above the call's folder.
                                   "GIT_CEILING_DIRECTORIES": os.path.dirname(folder)})
        after = snapshot(folder)
        changed = ["    %s: %s\n" % (shown_argument(os.fsdecode(name)), after[name])
                   for name in sorted(after) if before.get(name) != after[name]]
        gone = ["    %s: gone\n" % shown_argument(os.fsdecode(name))
                for name in sorted(before) if name not in after]
        config = b""
        if how is not None:
            config = b"git config:\n" + git(folder, "config", "--local", "--get-regexp",
                                             r"^(diff|merge)\.tarnwell\.", check=False)
        heading = "$ " + " ".join([program] + [shown_argument(a) for a in args])
        if how is not None:
            heading += "    # " + how
        if stdin:
            heading += "    # stdin " + shown_argument(stdin.decode("latin-1"))
        text = (heading.encode() + b"\n"
                + b"stdout:\n" + done.stdout + b"\n"
                + b"stderr:\n" + done.stderr + b"\n"
                + b"status: %d\n" % done.returncode
                + b"files:\n" + "".join(changed + gone).encode() + config + b"\n")
        return replaced(text, folder, bin_dir, version)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--golden", required=True)
    parser.add_argument("--update", action="store_true")
    options = parser.parse_args()
    bin_dir = os.path.realpath(options.bin)
    transcript = b"".join(run_call(*call, bin_dir, options.version) for call in calls())
    if options.update:
        with open(options.golden, "wb") as f:
            f.write(transcript)
        return 0
    with open(options.golden, "rb") as f:
        golden = f.read()
    if transcript == golden:
        return 0
    diff = difflib.diff_bytes(difflib.unified_diff, golden.splitlines(True),
                              transcript.splitlines(True), b"golden", b"now")
    sys.stdout.buffer.writelines(diff)
    return 1


if __name__ == "__main__":
    sys.exit(main())
