#!/usr/bin/env python3
"""End-to-end cases for the editor: the real program in a private X session, driven by real
input events (XTEST through xdotool) and checked by what the screen shows and the files it
writes.

    run_e2e.py --exe <tarnwell> [--artifacts <folder>] [case...]
    run_e2e.py --list

Each case runs in its own X session with a clean home. A failing case prints what it saw and
the program's output, and leaves screenshots (PNG) in the artifacts folder. The file cases
also leave there a screenshot of each dialog they open. A session that does not start is
started once more; a case whose session fails twice is reported NOT RUN, not failed (exit
status 3 when nothing failed).
"""

import argparse
import json
import math
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import traceback

# Run from the source tree: leave no byte-code beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import (SCREEN_HEIGHT, SCREEN_WIDTH, SessionError,  # noqa: E402
                      SessionStartError, XSession, end_on_sigterm, wait_until)

MAP_SIZE = 30
CELL_PIXELS = 15
MAP_PIXELS = MAP_SIZE * CELL_PIXELS
MAIN_CAPTION = "Tarnwell - 無題"
PROMPT_CAPTION = "Tarnwell"
SAVE_AS_TITLE = "名前を付けて保存"
OPEN_TITLE = "開く"
APP_ID = "net.tarnwell.Tarnwell"
APP_PATH = "/net/tarnwell/Tarnwell"
MAP_TYPE = "application/x-tarnwell-map"
ABOUT_CAPTION = "バージョン情報 Tarnwell"
BLACK = b"\x00\x00\x00"
WHITE = b"\xff\xff\xff"
EXPORT_BYTES = 5 + 900 + 899 + 6 + 1


# The exit status when no case failed but some could not run: the X session did not start.
NOT_RUN_STATUS = 3


class Failure(Exception):
    """The program did not do what the case expects."""


def expect(condition, message):
    if not condition:
        raise Failure(message)


def export_text(cells):
    """The XML export of a map whose set cells are `cells`, a set of (column, row)."""
    digits = ("1" if (i % MAP_SIZE, i // MAP_SIZE) in cells else "0"
              for i in range(MAP_SIZE * MAP_SIZE))
    return ("<map>" + ",".join(digits) + "</map>\n").encode()


def map_bytes(cells):
    """The 900-byte map file whose set cells are `cells`, a set of (column, row)."""
    return bytes(1 if (i % MAP_SIZE, i // MAP_SIZE) in cells else 0
                 for i in range(MAP_SIZE * MAP_SIZE))


def describe_cells(cells):
    return ", ".join(f"({c}, {r})" for c, r in sorted(cells, key=lambda cr: (cr[1], cr[0]))) \
        or "none"


class Editor:
    """The program running in a session, with its main window and map view found."""

    def __init__(self, session, exe, artifacts, name, cwd, start=None):
        """`start`: what the case starts the program with, else nothing (a new map)."""
        self.session = session
        self.artifacts = artifacts
        self.name = name
        self.cwd = cwd
        self.log_name = f"{name}.program.log"
        start = start or Start()
        # Device pixels per pixel of the view: the map is `scale` times as large on the screen.
        self.scale = start.scale
        # Set by a case that ends the program itself.
        self.ended = False
        env = dict(start.env or {})
        if start.accessible:
            start_accessibility_bus(session)
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.proc = session.start([exe] + start.args, log=self.log_name, cwd=cwd, env=env)
        try:
            self.window = session.find_window(start.caption)
        except SessionError as e:
            raise Failure(f"{e}; the program {self.state()}")
        session.park_pointer()
        self.view = self._locate_view() if start.black_view else None

    def state(self):
        code = self.proc.poll()
        return "is running" if code is None else f"ended with exit status {code}"

    def check_running(self):
        expect(self.proc.poll() is None, f"the program {self.state()}")

    def geometry(self):
        return self.session.geometry(self.window)

    # --- the view on the screen -----------------------------------------------------------

    def _black_blocks(self, screen, g):
        """Rectangles (x, y, width, height), in screen coordinates, of pure black runs at
        least a map wide that repeat with the same start and width on consecutive rows."""
        blocks, open_runs = [], {}
        for y in range(g.y, g.y + g.height):
            row = screen.rgb_row(g.x, y, g.width)
            # One byte per pixel that is zero exactly where the pixel is black.
            lit = (int.from_bytes(row[0::3], "big") | int.from_bytes(row[1::3], "big")
                   | int.from_bytes(row[2::3], "big")).to_bytes(g.width, "big")
            runs = {(m.start(), m.end() - m.start())
                    for m in re.finditer(rb"\x00{%d,}" % (MAP_PIXELS * self.scale), lit)}
            for run, top in list(open_runs.items()):
                if run not in runs:
                    blocks.append((g.x + run[0], top, run[1], y - top))
                    del open_runs[run]
            for run in runs:
                open_runs.setdefault(run, y)
        end = g.y + g.height
        blocks += [(g.x + run[0], top, run[1], end - top) for run, top in open_runs.items()]
        return blocks

    def _black_ring(self, screen, x, y):
        """Whether the map-sized square at (x, y) has its border ring of cells all black."""
        edge, size = CELL_PIXELS * self.scale, MAP_PIXELS * self.scale
        for row in range(y, y + size):
            if row < y + edge or row >= y + size - edge:
                if screen.rgb_row(x, row, size) != BLACK * size:
                    return False
            elif (screen.rgb_row(x, row, edge) != BLACK * edge
                  or screen.rgb_row(x + size - edge, row, edge) != BLACK * edge):
                return False
        return True

    def _locate_view(self):
        """The view's top-left corner on the screen: the one 450 x 450 square in the main
        window's client area whose border ring of cells is black (the border cells are never
        set, and a new map is black all over)."""
        seen = []

        def find():
            g = self.geometry()
            screen = self.session.screen()
            seen[:] = [g, [b for b in self._black_blocks(screen, g)
                           if b[3] >= CELL_PIXELS * self.scale]]
            # On a scaled display the view's edge can add a black line around the map.
            size = MAP_PIXELS * self.scale
            tops = {(x + (w - size) // 2, y + (w - size) // 2) for x, y, w, h in seen[1]
                    if w >= size and (w - size) % 2 == 0}
            found = [t for t in tops if self._black_ring(screen, *t)]
            return found[0] if len(found) == 1 else None

        try:
            return wait_until("the black 450 x 450 map view", find, 10, 0.1)
        except SessionError as e:
            blocks = ", ".join(f"{w} x {h} at ({x}, {y})" for x, y, w, h in seen[1]) or "none"
            raise Failure(f"{e}; main window client area {seen[0]}; black areas at least "
                          f"450 wide and 15 high: {blocks}")

    def screen_point(self, x, y):
        return self.view[0] + x * self.scale, self.view[1] + y * self.scale

    def _cell_states(self, screen):
        """Per cell (column, row): 'white', 'black', or 'mixed' for anything else."""
        edge = CELL_PIXELS * self.scale
        rows = screen.region(self.view[0], self.view[1], MAP_SIZE * edge, MAP_SIZE * edge)
        states = {}
        for r in range(MAP_SIZE):
            for c in range(MAP_SIZE):
                pixels = b"".join(rows[y][3 * edge * c:3 * edge * (c + 1)]
                                  for y in range(edge * r, edge * (r + 1)))
                if pixels == WHITE * (edge * edge):
                    states[(c, r)] = "white"
                elif pixels == BLACK * (edge * edge):
                    states[(c, r)] = "black"
                else:
                    states[(c, r)] = "mixed"
        return states

    def expect_view(self, white_cells, what, timeout=5):
        """Waits until the view shows exactly `white_cells` white and every other pixel black;
        the pointer must be parked off the view."""
        states = {}

        def shows():
            states.clear()
            states.update(self._cell_states(self.session.screen()))
            return all((states[cell] == "white") == (cell in white_cells)
                       and states[cell] != "mixed" for cell in states)

        try:
            wait_until(what, shows, timeout)
        except SessionError:
            white = {c for c, s in states.items() if s == "white"}
            mixed = {c for c, s in states.items() if s == "mixed"}
            shot = self.save_screenshot("view")
            raise Failure(f"after {what}, the view at {self.view} shows white cells "
                          f"{describe_cells(white)}, cells neither white nor black "
                          f"{describe_cells(mixed)}; expected white cells exactly "
                          f"{describe_cells(white_cells)}; screenshot {shot}")

    def expect_caption(self, caption, timeout=5):
        try:
            wait_until(f"the caption '{caption}'",
                       lambda: self.session.window_name(self.window) == caption, timeout)
        except SessionError:
            raise Failure(f"the caption is '{self.session.window_name(self.window)}', "
                          f"expected '{caption}'; screenshot {self.save_screenshot('caption')}")

    def save_screenshot(self, suffix="failure"):
        path = os.path.join(self.artifacts, f"{self.name}.{suffix}.png")
        os.makedirs(self.artifacts, exist_ok=True)
        self.session.screen().write_png(path)
        return path

    # --- input ----------------------------------------------------------------------------

    def press(self, x, y):
        """A left click at view coordinates (x, y); then the pointer is parked."""
        self.press_device(*self.screen_point(x, y))

    def press_device(self, x, y):
        """A left click at screen pixel (x, y); then the pointer is parked."""
        self.session.move_pointer(x, y)
        self.session.xdotool("click", "1")
        self.session.park_pointer()

    def focus(self):
        self.session.activate(self.window)

    def export_xml(self, enter_name):
        """Ctrl+E, then `enter_name(session)` fills in the save dialog's file name, then Enter.
        Waits until the dialog has closed."""
        self.focus()
        self.session.key("ctrl+e")
        def dialog_active():
            window = self.session.active_window()
            return window if window not in (None, self.window) else None

        dialog = wait_until("the export's save dialog to take the focus", dialog_active, 10, 0.1)
        enter_name(self.session)
        self.session.key("Return")
        self.session.wait_window_gone(dialog)


def written_file(path, size, timeout=10):
    """The bytes of `path` once it exists and holds `size` bytes (or after the timeout)."""
    def complete():
        return os.path.exists(path) and os.path.getsize(path) >= size
    try:
        wait_until(f"{path} to be written", complete, timeout)
    except SessionError:
        pass
    expect(os.path.exists(path), f"no file {path}")
    with open(path, "rb") as f:
        return f.read()


def write_map(cwd, name, cells):
    """Writes the map file `name` in `cwd` with `cells` set; its path."""
    path = os.path.join(cwd, name)
    with open(path, "wb") as f:
        f.write(map_bytes(cells))
    return path


def file_bytes(path):
    """The bytes of `path` now; None while it cannot be read."""
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def expect_files(*paths):
    """Fails unless each of `paths` exists within 10 s."""
    for path in paths:
        try:
            wait_until(f"{path} to exist", lambda p=path: os.path.exists(p), 10, 0.1)
        except SessionError as e:
            raise Failure(str(e))


def expect_saved_in_place(editor, name, cells):
    """Ctrl+S in the editor: fails unless the map file `name` of the working folder comes to
    hold the map with `cells` set."""
    editor.focus()
    editor.session.key("ctrl+s")
    path = os.path.join(editor.cwd, name)
    expected = map_bytes(cells)
    try:
        wait_until(f"{name} to be saved", lambda: file_bytes(path) == expected, 10, 0.1)
    except SessionError as e:
        raise Failure(f"Ctrl+S did not save {path}: {e}")


def expect_export(data, cells, path):
    expected = export_text(cells)
    if data == expected:
        return
    got = set()
    text = data.decode(errors="replace")
    if text.startswith("<map>") and text.endswith("</map>\n"):
        values = text[5:-7].split(",")
        got = {(i % MAP_SIZE, i // MAP_SIZE) for i, v in enumerate(values) if v == "1"}
    raise Failure(f"{path} holds {len(data)} bytes, expected {len(expected)}; begins "
                  f"{data[:40]!r}, ends {data[-20:]!r}; set cells in it {describe_cells(got)}, "
                  f"expected {describe_cells(cells)}")


# --- the cases ----------------------------------------------------------------------------

class Start:
    """How a case starts the program: its arguments, the caption to wait for, variables of
    its environment, the device pixels per pixel that those give, whether the view starts
    black (else the case finds the view itself) and whether a screen reader is listening."""

    def __init__(self, args=(), caption=MAIN_CAPTION, env=None, scale=1, black_view=True,
                 accessible=False):
        self.args, self.caption, self.env, self.scale = list(args), caption, env, scale
        self.black_view = black_view
        # The accessibility bus runs before the program starts, which then registers with it.
        self.accessible = accessible


CASES = {}
# Per case, what prepares its start in the working folder and returns a Start.
STARTS = {}
# Per case, the screen's size (width, height) where the case needs more than the default.
SCREENS = {}


def case(function=None, *, start=None, screen=None, name=None):
    """Registers a case under `name` (by default the function's own)."""
    def register(f):
        key = name or f.__name__
        CASES[key] = f
        if start:
            STARTS[key] = start
        if screen:
            SCREENS[key] = screen
        return f
    return register(function) if function else register


def enter_file_name(editor, dialog, name, screenshot):
    """Pastes `name` into a file dialog's focused name field and presses Enter, which
    must close the dialog."""
    editor.session.paste_text(name)
    editor.session.key("Return")
    try:
        editor.session.wait_window_gone(dialog)
    except SessionError as e:
        raise Failure(f"Enter with the name {name!r} did not close the dialog: {e}; "
                      f"screenshot {editor.save_screenshot(screenshot)}")


def dialog_window(session, title):
    try:
        return session.find_window(title, timeout=10)
    except SessionError as e:
        raise Failure(f"no dialog: {e}")


def settle():
    """Gives a just-mapped window time to draw itself before a screenshot."""
    time.sleep(0.4)


@case
def fixed_size(editor):
    """The frame is fixed in size: openbox refuses a resize and offers no maximize."""
    session, before = editor.session, editor.geometry()
    hints = editor.session.size_hints(editor.window)
    size = (before.width, before.height)
    expect(hints.get("minimum") == size and hints.get("maximum") == size,
           f"the size hints do not fix the client size {size}:\n{hints['text']}")
    actions = session.tool("xprop", "-id", str(editor.window), "_NET_WM_ALLOWED_ACTIONS")
    for action in ("_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                   "_NET_WM_ACTION_MAXIMIZE_VERT"):
        expect(action not in actions, f"the window manager allows {action}: {actions.strip()}")

    session.xdotool("windowsize", editor.window, before.width + 200, before.height + 150)
    # A double click on the title bar maximizes a window that may be maximized.
    extents = session.tool("xprop", "-id", str(editor.window), "_NET_FRAME_EXTENTS")
    top = [int(v) for v in re.findall(r"\d+", extents.split("=")[-1])][2]
    session.move_pointer(before.x + before.width // 3, before.y - top // 2)
    session.xdotool("click", "--repeat", "2", "--delay", "80", "1")
    session.park_pointer()
    deadline = time.monotonic() + 1.5
    while time.monotonic() < deadline:
        now = editor.geometry()
        expect(now == before, f"the client area changed from {before} to {now}")
        time.sleep(0.1)
    editor.expect_view(set(), "the refused resize")


@case
def press_flips_cell(editor):
    """A press flips the interior cell under the pointer; a second press flips it back."""
    editor.expect_view(set(), "start-up")
    editor.press(20, 20)
    editor.expect_view({(1, 1)}, "a press at view (20, 20)")
    editor.press(20, 20)
    editor.expect_view(set(), "a second press at view (20, 20)")
    # The border ring never changes; the press just inside it does.
    editor.press(10, 100)
    editor.press(440, 100)
    editor.press(100, 449)
    editor.press(434, 434)
    editor.expect_view({(28, 28)}, "presses at (10, 100), (440, 100), (100, 449), (434, 434)")


@case
def drag_flips_landed_cells(editor):
    """A stroke from (1, 1) flips each further cell the pointer lands in, only interior ones,
    and only where the pointer lands, not the cells it crosses; (7, 1) is entered twice."""
    session = editor.session
    # (view x, view y, what the move does)
    steps = [
        (50, 20, "enters (3, 1)"),
        (52, 22, "stays in (3, 1)"),
        (110, 20, "enters (7, 1)"),
        (110, 5, "enters the border cell (7, 0)"),
        (110, 20, "enters (7, 1) again"),
        (140, 20, "enters (9, 1)"),
        (440, 20, "enters the border cell (29, 1)"),
        (-5, 20, "leaves the view to the left"),
        (200, 20, "enters (13, 1)"),
        (200, -30, "leaves the view upwards"),
    ]
    session.move_pointer(*editor.screen_point(20, 20))
    session.xdotool("mousedown", "1")
    try:
        for x, y, _ in steps:
            session.move_pointer(*editor.screen_point(x, y))
            # Qt merges pointer moves that queue up; each must arrive on its own.
            time.sleep(0.25)
    finally:
        session.xdotool("mouseup", "1")
    # After the release, moves flip nothing.
    session.move_pointer(*editor.screen_point(260, 20))
    time.sleep(0.25)
    session.park_pointer()
    expected = {(1, 1), (3, 1), (9, 1), (13, 1)}
    editor.expect_view(expected, "the stroke " + ", ".join(s[2] for s in steps))

    path = os.path.join(editor.cwd, "stroke.xml")
    editor.export_xml(lambda s: s.type_text("stroke"))
    expect_export(written_file(path, EXPORT_BYTES), expected, path)


@case
def export_xml(editor):
    """Ctrl+E writes the XML export under the typed name with ".xml" added, in the dialog's
    folder (the working folder), for ASCII and Japanese names."""
    editor.press(20, 20)
    editor.press(430, 430)
    cells = {(1, 1), (28, 28)}
    editor.expect_view(cells, "presses at (20, 20) and (430, 430)")

    ascii_path = os.path.join(editor.cwd, "level.xml")
    editor.export_xml(lambda s: s.type_text("level"))
    expect_export(written_file(ascii_path, EXPORT_BYTES), cells, ascii_path)

    editor.press(20, 20)
    cells = {(28, 28)}
    editor.expect_view(cells, "a third press at (20, 20)")
    japanese_path = os.path.join(editor.cwd, "迷路.xml")
    editor.export_xml(lambda s: s.paste_text("迷路"))
    expect_export(written_file(japanese_path, EXPORT_BYTES), cells, japanese_path)

    names = sorted(os.listdir(editor.cwd))
    expect(names == sorted(["level.xml", "迷路.xml"]),
           f"the working folder holds {names}, expected level.xml and 迷路.xml only")
    expect(editor.session.window_name(editor.window) == MAIN_CAPTION,
           f"the caption became '{editor.session.window_name(editor.window)}'")


@case
def about_box(editor):
    """Alt+H, A opens the about box over the main window; it blocks the main window and
    Escape closes it."""
    session = editor.session
    editor.focus()
    session.key("alt+h")
    wait_until("the Help menu to open", session.visible_popup_menus, 10)
    session.key("a")
    about = session.find_window(ABOUT_CAPTION, timeout=10)

    main, box = editor.geometry(), session.geometry(about)
    offset = (box.x + box.width / 2 - (main.x + main.width / 2),
              box.y + box.height / 2 - (main.y + main.height / 2))
    # Qt centres the frames from an estimate of the frame extents made before openbox has
    # framed the box; that leaves up to a title bar's height of error upwards.
    expect(abs(offset[0]) <= 16 and abs(offset[1]) <= 32,
           f"the about box ({box}) is not centred over the main window ({main})")

    # The main window takes no input while the box is open.
    editor.press(20, 20)
    session.activate(about)
    session.key("Escape")
    try:
        session.wait_window_gone(about)
    except SessionError as e:
        raise Failure(f"Escape did not close the about box: {e}")
    editor.expect_view(set(), "a press on the view while the about box was open")


@case
def save_as_new_map(editor):
    """Ctrl+S on a new map opens Save As proposing "無題.twl"; the typed name (Japanese,
    with a space) gets ".twl" and the map's 900 bytes, and the caption follows the file."""
    session = editor.session
    editor.press(20, 20)
    editor.expect_view({(1, 1)}, "a press at (20, 20)")
    editor.focus()
    session.key("ctrl+s")
    dialog = dialog_window(session, SAVE_AS_TITLE)
    session.activate(dialog)
    # The file-name field has the focus: its whole text through the clipboard.
    session.key("ctrl+a")
    session.key("ctrl+c")
    proposed = []
    try:
        wait_until("the proposed name on the clipboard",
                   lambda: proposed.append(session.clipboard()) or proposed[-1] == "無題.twl",
                   5, 0.1)
    except SessionError:
        shot = editor.save_screenshot("save_as_dialog")
        raise Failure(f"the Save As dialog proposes {proposed[-1]!r}, expected '無題.twl'; "
                      f"screenshot {shot}")
    settle()
    editor.save_screenshot("save_as_dialog")

    enter_file_name(editor, dialog, "迷路 1", "save_as_after_enter")
    path = os.path.join(editor.cwd, "迷路 1.twl")
    data = written_file(path, MAP_SIZE * MAP_SIZE)
    expect(data == map_bytes({(1, 1)}),
           f"{path} holds {len(data)} bytes {data[:40]!r}..., expected the 900 bytes of a map "
           f"with (1, 1) set")
    names = sorted(os.listdir(editor.cwd))
    expect(names == ["迷路 1.twl"], f"the working folder holds {names}")
    caption = "Tarnwell - 迷路 1.twl"
    try:
        wait_until(f"the caption '{caption}'",
                   lambda: session.window_name(editor.window) == caption, 5)
    except SessionError:
        raise Failure(f"the caption is '{session.window_name(editor.window)}', expected "
                      f"'{caption}'")


OPENED_CELLS = {(1, 1), (5, 3), (14, 20), (28, 28)}


def start_with_map_file(cwd):
    return Start([write_map(cwd, "迷路 2.twl", OPENED_CELLS)], "Tarnwell - 迷路 2.twl")


@case(start=start_with_map_file)
def open_from_command_line(editor):
    """The program started with a map file shows that map, captioned with its name."""
    editor.expect_view(OPENED_CELLS, "start-up with 迷路 2.twl")
    editor.press(20, 20)
    editor.expect_view(OPENED_CELLS - {(1, 1)}, "a press at (20, 20)")


def answer_close_prompt(editor, screenshot, key):
    """Closes the main window as its close box does, waits for the save-changes prompt,
    keeps a screenshot of it and answers it with `key`; returns the prompt's window."""
    session = editor.session
    session.request_close(editor.window)
    prompt = dialog_window(session, PROMPT_CAPTION)
    settle()
    editor.save_screenshot(screenshot)
    session.activate(prompt)
    session.key(key)
    return prompt


@case
def close_prompt(editor):
    """After an edit, the close box asks "無題 への変更を保存しますか?": Cancel keeps the
    window and the map, and No at the second close ends the program with status 0."""
    session = editor.session
    editor.press(20, 20)
    editor.expect_view({(1, 1)}, "a press at (20, 20)")

    prompt = answer_close_prompt(editor, "close_prompt", "Escape")
    try:
        session.wait_window_gone(prompt)
    except SessionError as e:
        raise Failure(f"Escape did not close the prompt: {e}")
    time.sleep(0.5)
    editor.check_running()
    expect(editor.window in session.visible_windows("^Tarnwell - "),
           "the main window went away after Cancel")
    editor.expect_view({(1, 1)}, "Cancel at the save-changes prompt")

    answer_close_prompt(editor, "close_prompt_again", "n")
    try:
        wait_until("the program to end", lambda: editor.proc.poll() is not None, 10)
    except SessionError:
        raise Failure(f"'n' (いいえ) at the prompt did not end the program; screenshot "
                      f"{editor.save_screenshot('close_prompt_no')}")
    editor.ended = True
    expect(editor.proc.returncode == 0, f"the program {editor.state()}, expected status 0")
    names = os.listdir(editor.cwd)
    expect(not names, f"No saved nothing, but the working folder holds {names}")


def open_through_dialog(editor, name):
    """Ctrl+O, the file's name pasted into the Open dialog and Enter; waits for the caption
    to name the file."""
    session = editor.session
    editor.focus()
    session.key("ctrl+o")
    dialog = dialog_window(session, OPEN_TITLE)
    session.activate(dialog)
    settle()
    enter_file_name(editor, dialog, name, "open_dialog")
    editor.expect_caption(f"Tarnwell - {name}")


def choose_from_file_menu(editor, key, screenshot=None):
    """Opens the File menu from the keyboard and presses `key` there."""
    session = editor.session
    editor.focus()
    session.key("alt+f")
    # The key reaches the menu only once it is open; a key that reached the view instead
    # would open nothing, which the caller's check of the caption reports.
    settle()
    if screenshot:
        editor.save_screenshot(screenshot)
    session.key(key)


def two_maps(cwd):
    write_map(cwd, "北 1.twl", {(1, 1)})
    write_map(cwd, "南 2.twl", {(2, 2)})
    return Start()


@case(start=two_maps)
def recent_files_menu(editor):
    """Two files opened through the Open dialog are the File menu's items 1 and 2, newest
    first: the key of each item opens its file."""
    open_through_dialog(editor, "北 1.twl")
    editor.expect_view({(1, 1)}, "北 1.twl opened")
    open_through_dialog(editor, "南 2.twl")
    editor.expect_view({(2, 2)}, "南 2.twl opened")
    choose_from_file_menu(editor, "2", screenshot="recent_files_menu")
    editor.expect_caption("Tarnwell - 北 1.twl")
    editor.expect_view({(1, 1)}, "item 2 of the File menu")
    # 北 1.twl now heads the list, so item 2 is the other file.
    choose_from_file_menu(editor, "2")
    editor.expect_caption("Tarnwell - 南 2.twl")


QUOTED_NAME = '迷路".twl'
QUOTED_CELLS = {(2, 2), (27, 27)}
# What cutting the quoted name's full path at its last quote leaves.
QUOTE_DECOY = "迷路"
QUOTE_DECOY_CELLS = {(5, 5)}
OTHER_NAME = "他.twl"


def quoted_map(cwd):
    path = write_map(cwd, QUOTED_NAME, QUOTED_CELLS)
    write_map(cwd, QUOTE_DECOY, QUOTE_DECOY_CELLS)
    write_map(cwd, OTHER_NAME, {(3, 3)})
    return Start([path], f"Tarnwell - {QUOTED_NAME}")


@case(start=quoted_map)
def quoted_file_name(editor):
    """A map file named with a double quote opens as itself from the command line, the
    Open dialog and the recent list: its own cells, its own name in the caption; Ctrl+S then
    writes that file and leaves the file that the name cut at the quote would be."""
    editor.expect_view(QUOTED_CELLS, f"start-up with {QUOTED_NAME}")
    open_through_dialog(editor, OTHER_NAME)
    editor.expect_view({(3, 3)}, f"{OTHER_NAME} opened")
    open_through_dialog(editor, QUOTED_NAME)
    editor.expect_view(QUOTED_CELLS, f"{QUOTED_NAME} through the Open dialog")
    open_through_dialog(editor, OTHER_NAME)
    choose_from_file_menu(editor, "2", screenshot="quoted_recent_menu")
    editor.expect_caption(f"Tarnwell - {QUOTED_NAME}")
    editor.expect_view(QUOTED_CELLS, f"{QUOTED_NAME} from the recent list")

    editor.press(20, 20)
    editor.expect_view(QUOTED_CELLS | {(1, 1)}, "a press at (20, 20)")
    expect_saved_in_place(editor, QUOTED_NAME, QUOTED_CELLS | {(1, 1)})
    with open(os.path.join(editor.cwd, QUOTE_DECOY), "rb") as f:
        expect(f.read() == map_bytes(QUOTE_DECOY_CELLS), f"Ctrl+S changed {QUOTE_DECOY}")
    names = sorted(os.listdir(editor.cwd))
    expect(names == sorted([QUOTED_NAME, QUOTE_DECOY, OTHER_NAME]),
           f"the working folder holds {names}")


def content_type(session, path):
    """GIO's content type of a file, as `gio info` shows it; else all that gio said."""
    output = session.tool("gio", "info", "-a", "standard::content-type", path, check=False)
    found = re.search(r"^\s*standard::content-type: (.*)$", output, re.MULTILINE)
    return found.group(1) if found else output.strip()


@case
def desktop_registration(editor):
    """After a start the desktop knows the program: a valid desktop entry, and map files
    recognised as the program's type."""
    session = editor.session
    data = session.env["XDG_DATA_HOME"]
    entry = os.path.join(data, "applications", APP_ID + ".desktop")
    package = os.path.join(data, "mime", "packages", APP_ID + ".xml")
    expect_files(entry, package)
    report = session.tool("desktop-file-validate", entry, check=False).strip()
    expect(not report, f"desktop-file-validate reports: {report}")
    sample = write_map(editor.cwd, "x.twl", {(1, 1)})
    # File managers ask GIO; xdg-mime, outside a known desktop, asks File::MimeInfo.
    askers = {"gio's content type": lambda: content_type(session, sample),
              "xdg-mime query filetype": lambda: session.tool(
                  "xdg-mime", "query", "filetype", sample, check=False).strip()}
    for asker, ask in askers.items():
        found = []
        try:
            wait_until(f"{asker} to know the map type",
                       lambda: found.append(ask()) or found[-1] == MAP_TYPE, 15, 0.2)
        except SessionError:
            raise Failure(f"{asker} of x.twl is {found[-1]!r}, expected {MAP_TYPE}")
    default = session.tool("xdg-mime", "query", "default", MAP_TYPE, check=False).strip()
    expect(default == APP_ID + ".desktop", f"the default program of {MAP_TYPE} is {default!r}")


def one_map(cwd):
    write_map(cwd, "迷路 3.twl", {(3, 3)})
    return Start()


@case(start=one_map)
def open_service(editor):
    """A command sent over the session bus opens a file in the running editor."""
    path = os.path.join(editor.cwd, "迷路 3.twl")
    command = '[open("' + path + '")]'
    reply = editor.session.tool(
        "gdbus", "call", "--session", "--dest", APP_ID, "--object-path", APP_PATH,
        "--method", APP_ID + ".System.Execute", "'" + command.replace("'", "\\'") + "'")
    expect(reply.strip() == "()", f"the call answered {reply!r}")
    editor.expect_caption("Tarnwell - 迷路 3.twl")
    editor.expect_view({(3, 3)}, "the open command")


def map_named_with_marker(cwd):
    return Start([write_map(cwd, "a[*].twl", {(2, 2)})], "Tarnwell - a[*].twl")


@case(start=map_named_with_marker)
def caption_with_marker(editor):
    """A map named "a[*].twl" shows its whole name in the caption, also after a save."""
    editor.expect_view({(2, 2)}, "start-up with a[*].twl")
    editor.press(20, 20)
    expect_saved_in_place(editor, "a[*].twl", {(1, 1), (2, 2)})
    editor.expect_caption("Tarnwell - a[*].twl")


SCALE = 2


def scaled_display(cwd):
    return Start(env={"QT_SCALE_FACTOR": str(SCALE)}, scale=SCALE)


@case(start=scaled_display, screen=(1920, 1440))
def scaled_press(editor):
    """At a scale of 2 a press edits the cell whose device pixels it lies on: the last
    device pixel of a border cell flips nothing, and the first and last of an interior cell
    flip that cell."""
    editor.expect_view(set(), "start-up at scale 2")
    edge = CELL_PIXELS * SCALE
    x0, y0 = editor.view
    # (device pixel in the view across, down; what lies there)
    presses = [
        (edge - 1, edge + edge // 2, "the last pixel across of the border cell (0, 1)"),
        (edge + edge // 2, edge - 1, "the last pixel down of the border cell (1, 0)"),
        (2 * edge - 1, 2 * edge - 1, "the last pixel of (1, 1)"),
        (28 * edge, 28 * edge, "the first pixel of (28, 28)"),
        (29 * edge - 1, 3 * edge - 1, "the last pixel of (28, 2)"),
        (29 * edge, 3 * edge - 1, "the first pixel across of the border cell (29, 2)"),
    ]
    for x, y, _ in presses:
        editor.press_device(x0 + x, y0 + y)
    editor.expect_view({(1, 1), (28, 28), (28, 2)},
                       "presses on " + ", ".join(p[2] for p in presses))


# The Python with the GObject binding of the accessibility bus's client (--desktop-python).
DESKTOP_PYTHON = "/usr/bin/python3"


def start_accessibility_bus(session):
    """Starts the session's accessibility bus, as a desktop does when a screen reader is
    turned on: asking the session bus for its address starts it."""
    session.tool("gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                 "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress")


TREE_CHANGED = 3  # atspi_tree.py's status for a tree that changed while it was read


def accessible_nodes(editor, proc=None):
    """The accessible tree of the program (`proc`, by default the editor's) as a screen
    reader reads it over AT-SPI: one dict per node (path, role, name, description, states,
    keys, extents on the screen), in tree order."""
    helper = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_tree.py")
    # A tree that changed under the reader (a node gone halfway) is read again, whole.
    for _ in range(5):
        try:
            done = subprocess.run([DESKTOP_PYTHON, helper, str((proc or editor.proc).pid)],
                                  env=editor.session.env, capture_output=True, timeout=30)
        except subprocess.TimeoutExpired:
            raise Failure("reading the accessible tree took more than 30 s")
        if done.returncode != TREE_CHANGED:
            break
        time.sleep(0.2)
    expect(done.returncode == 0, f"the accessible tree could not be read: "
                                 f"{done.stderr.decode(errors='replace').strip()}")
    return [json.loads(line) for line in done.stdout.decode().splitlines()]


def accessible_start(cwd):
    return Start(accessible=True)


TOOLTIPS = ["新規ファイル", "開く", "保存", "xml書き出し", "切り取り", "保存", "貼り付け",
            "バージョン情報"]


@case(start=accessible_start)
def accessible_window(editor):
    """A screen reader reads the toolbar's buttons by their tooltips and the toolbar by its
    name, the menu items by their text without the key text, with the accelerator as key
    binding and the state the menu would show, and the map as a named canvas that Tab
    reaches."""
    def read_window():
        found = accessible_nodes(editor)
        return found if any(n["role"] == "tool bar" for n in found) else None

    nodes = wait_until("the main window on the accessibility bus", read_window, 15, 0.5)
    toolbars = [n for n in nodes if n["role"] == "tool bar"]
    expect(len(toolbars) == 1 and toolbars[0]["name"] == "ツール バー",
           f"tool bars {[(n['name']) for n in toolbars]}, expected one named 'ツール バー'")
    path = toolbars[0]["path"]
    buttons = [n["name"] for n in nodes if n["role"] == "push button"
               and n["path"][:-1] == path]
    expect(buttons == TOOLTIPS, f"the toolbar's buttons are named {buttons}, expected {TOOLTIPS}")

    items = {n["name"]: n for n in nodes if n["role"] == "menu item"}
    tabbed = [name for name in items if "\t" in name]
    expect(len(items) >= 14 and not tabbed,
           f"menu items {sorted(items)}; names with a tab: {tabbed}")
    new = items.get("新規作成", {})
    keys = new.get("keys", "").split(";")
    expect(len(keys) == 3 and keys[0] == "N" and keys[2] == "Ctrl+N",
           f"新規作成's key binding is {new.get('keys')!r}, expected the mnemonic N and the "
           f"accelerator Ctrl+N")
    # The Edit menu has never been opened.
    for name, enabled in [("新規作成", True), ("元に戻す", False), ("切り取り", False),
                          ("コピー", False), ("貼り付け", False)]:
        states = items.get(name, {}).get("states", [])
        expect(("enabled" in states) == enabled,
               f"{name} reads as {'enabled' if 'enabled' in states else 'disabled'}")

    canvas = [n for n in nodes if n["role"] == "canvas"][0]
    expect(canvas["name"] == "マップ" and "450 × 450" in canvas["description"]
           and "focusable" in canvas["states"],
           f"the map reads as {canvas}, expected a focusable canvas named マップ with its size")
    editor.focus()
    editor.session.key("Tab")
    try:
        wait_until("Tab to focus the map", lambda: "focused" in [
            n for n in accessible_nodes(editor) if n["role"] == "canvas"][0]["states"], 5, 0.2)
    except SessionError as e:
        raise Failure(str(e))


def message_pane(editor):
    """What the status bar's message pane shows, as a screen reader reads it: the status
    bar's message while one is shown, else the text of its first pane."""
    nodes = accessible_nodes(editor)
    bars = [n for n in nodes if n["role"] == "status bar"]
    if not bars:
        return None
    if bars[0]["name"]:
        return bars[0]["name"]
    panes = [n for n in nodes if n["path"][:-1] == bars[0]["path"]]
    return panes[0]["name"] if panes else ""


def expect_message(editor, text, what):
    seen = []
    try:
        wait_until(f"'{text}' in the message pane",
                   lambda: seen.append(message_pane(editor)) or seen[-1] == text, 5, 0.2)
    except SessionError:
        raise Failure(f"after {what} the message pane shows {seen[-1]!r}, expected {text!r}; "
                      f"screenshot {editor.save_screenshot('message')}")


def toolbar_nodes(editor):
    """The toolbar's node and its buttons' nodes, docked or floating (a floating bar is a
    window of its own, a child of the application); None until all its buttons show."""
    nodes = accessible_nodes(editor)
    bars = [n for n in nodes if n["role"] == "tool bar" and n["extents"]]
    if len(bars) != 1:
        return None
    buttons = [n for n in nodes if n["role"] == "push button" and n["path"][:-1] == bars[0]["path"]
               and "showing" in n["states"]]
    return (bars[0], buttons) if len(buttons) == len(TOOLTIPS) else None


def drag(session, start, end, steps=8):
    """A drag with the left button from screen point `start` to `end`, in `steps` moves."""
    session.move_pointer(*start)
    session.xdotool("mousedown", "1")
    try:
        for step in range(1, steps + 1):
            session.move_pointer(start[0] + (end[0] - start[0]) * step // steps,
                                 start[1] + (end[1] - start[1]) * step // steps)
            # Qt merges pointer moves that queue up; each must arrive on its own.
            time.sleep(0.1)
    finally:
        session.xdotool("mouseup", "1")
    session.park_pointer()


def toolbar_rows(editor, what, expect_rows):
    """Waits until the toolbar shows all its buttons, named by their tooltips, whole within
    the bar and the screen, in rows that satisfy `expect_rows(count)`; returns the bar's
    extents and the buttons' nodes."""
    seen = []

    def shown():
        found = toolbar_nodes(editor)
        seen[:] = [found]
        if not found:
            return None
        # While the bar moves between its dock and a window of its own, a screen reader can
        # meet a node that has no place yet: not shown, so far.
        if found[0]["extents"] is None or any(b["extents"] is None for b in found[1]):
            return None
        (x, y, width, height), buttons = found[0]["extents"], found[1]
        inside = all(x <= bx and bx + bw <= x + width and y <= by and by + bh <= y + height
                     for bx, by, bw, bh in (b["extents"] for b in buttons))
        on_screen = (x >= 0 and y >= 0 and x + width <= editor.session.width
                     and y + height <= editor.session.height)
        rows = len({b["extents"][1] for b in buttons})
        return found if inside and on_screen and expect_rows(rows) else None

    try:
        return wait_until(f"the toolbar {what}", shown, 10, 0.3)
    except SessionError:
        found = seen[0] if seen else None
        detail = (f"bar at {found[0]['extents']}, buttons at "
                  f"{[b['extents'] for b in found[1]]}" if found else "no toolbar with all "
                  "its buttons")
        raise Failure(f"the toolbar {what}: {detail}; screenshot "
                      f"{editor.save_screenshot('toolbar')}")


@case(start=accessible_start)
def floating_toolbar(editor):
    """The toolbar dragged off the frame floats in one row; a drag of its right edge
    reshapes it so that its buttons wrap into two rows or more, each button still shown whole
    and working; dropped at the screen's edge it stays on the screen; docked again it is one
    row."""
    session = editor.session
    bar, buttons = toolbar_rows(editor, "docked in one row", lambda rows: rows == 1)
    docked = bar["extents"]
    x, y, width, height = docked
    frame = editor.geometry()
    drag(session, (x + 4, y + height // 2), (frame.x + 120, frame.y + frame.height + 150))
    bar, _ = toolbar_rows(editor, "floating below the frame in one row",
                          lambda rows: rows == 1)
    x, y, width, height = bar["extents"]
    expect(y > frame.y + frame.height, f"the toolbar did not float: it is at {bar['extents']}, "
                                       f"the frame at {frame}")

    drag(session, (x + width - 2, y + height // 2), (x + width // 2, y + height // 2))
    bar, buttons = toolbar_rows(editor, "reshaped into two rows or more", lambda rows: rows >= 2)
    names = [b["name"] for b in buttons]
    expect(names == TOOLTIPS, f"the reshaped toolbar's buttons are {names}")
    settle()
    editor.save_screenshot("reshaped")

    # The last button, in the last row, runs its command at one press.
    bx, by, bw, bh = buttons[-1]["extents"]
    editor.press_device(bx + bw // 2, by + bh // 2)
    about = session.find_window(ABOUT_CAPTION, timeout=10)
    session.activate(about)
    session.key("Escape")
    session.wait_window_gone(about)

    # Dropped with the pointer at the screen's right edge, the reshaped bar stays whole on it.
    x, y, width, height = bar["extents"]
    drag(session, (x + 4, y + 8), (session.width - 3, y + 8))
    bar, _ = toolbar_rows(editor, "dropped at the screen's edge, within the screen",
                          lambda rows: rows >= 2)

    x, y, width, height = bar["extents"]
    drag(session, (x + 4, y + 8), (docked[0] + 40, docked[1] + docked[3] // 2), steps=12)
    bar, _ = toolbar_rows(editor, "docked again in one row", lambda rows: rows == 1)
    expect(bar["extents"] == docked, f"the docked toolbar is at {bar['extents']}, "
                                     f"before it floated at {docked}")


UNDO_PROMPT = "直前に行った動作を元に戻す"


def indicator_panes(editor):
    """The texts of the status bar's lock-key panes (CAP, NUM, SCRL), as a screen reader
    reads them; None until the status bar shows."""
    nodes = accessible_nodes(editor)
    bars = [n for n in nodes if n["role"] == "status bar"]
    if not bars:
        return None
    panes = [n["name"] for n in nodes if n["path"][:-1] == bars[0]["path"]]
    return panes[1:4] if len(panes) == 4 else None


@case(start=accessible_start)
def lock_key_indicators(editor):
    """Each lock-key pane shows its text while its lock is on, from start-up on, and follows
    the lock as it toggles: Caps Lock and Num Lock from the keyboard, Scroll Lock from its
    indicator (which the keyboard of the X server does not toggle)."""
    session = editor.session
    editor.focus()
    steps = [
        ("start-up", None, ["", "", ""]),
        ("Caps Lock on", ("xdotool", "key", "Caps_Lock"), ["CAP", "", ""]),
        ("Num Lock on", ("xdotool", "key", "Num_Lock"), ["CAP", "NUM", ""]),
        ("Scroll Lock on", ("xset", "led", "named", "Scroll Lock"), ["CAP", "NUM", "SCRL"]),
        ("Caps Lock off", ("xdotool", "key", "Caps_Lock"), ["", "NUM", "SCRL"]),
        ("Num Lock off", ("xdotool", "key", "Num_Lock"), ["", "", "SCRL"]),
        ("Scroll Lock off", ("xset", "-led", "named", "Scroll Lock"), ["", "", ""]),
    ]
    for what, command, expected in steps:
        if command:
            session.tool(*command)
        seen = []
        try:
            wait_until(f"the lock-key panes to show {expected}",
                       lambda: seen.append(indicator_panes(editor)) or seen[-1] == expected, 5,
                       0.2)
        except SessionError:
            raise Failure(f"after {what} the lock-key panes show {seen[-1]!r}, expected "
                          f"{expected!r}")


@case(start=accessible_start)
def disabled_item_prompt(editor):
    """The disabled 元に戻す, highlighted from the keyboard or under the pointer, shows its
    prompt in the message pane; Escape brings back "レディ"."""
    session = editor.session
    editor.focus()
    expect_message(editor, "レディ", "start-up")
    session.key("alt+e")
    expect_message(editor, UNDO_PROMPT, "Alt+E, which highlights the first item")
    settle()
    editor.save_screenshot("undo_highlighted")
    session.key("Escape")
    session.key("Escape")
    expect_message(editor, "レディ", "Escape")

    session.key("alt+e")
    expect_message(editor, UNDO_PROMPT, "Alt+E again")
    session.key("Down")
    expect_message(editor, "選択範囲を切り取ってクリップボードに保存", "Down to 切り取り")
    undo = [n for n in accessible_nodes(editor) if n["name"] == "元に戻す"][0]
    x, y, width, height = undo["extents"]
    session.move_pointer(x + width // 2, y + height // 2)
    expect_message(editor, UNDO_PROMPT, "the pointer on 元に戻す")
    session.key("Escape")
    session.key("Escape")
    session.park_pointer()
    expect_message(editor, "レディ", "Escape with the pointer on 元に戻す")


def colours(screen, box):
    """The colours of the pixels in `box` (x, y, width, height) of the screen."""
    x, y, width, height = box
    found = set()
    for row in screen.region(x, y, width, height):
        found.update(row[i:i + 3] for i in range(0, len(row), 3))
    return found


def device_box(extents, scale):
    """A box of the accessible tree (in Qt's scaled pixels) in the screen's device pixels."""
    return [round(v * scale) for v in extents]


def toolbar_colours(editor, proc=None, scale=1):
    """The colours inside the toolbar's buttons, and those of the toolbar around them (the
    style's own), read where the accessible tree places them; `scale`: the program's."""
    def read():
        nodes = accessible_nodes(editor, proc)
        bars = [n for n in nodes if n["role"] == "tool bar" and n["extents"]]
        buttons = [device_box(n["extents"], scale) for n in nodes if n["role"] == "push button"
                   and bars and n["path"][:-1] == bars[0]["path"]]
        return ((device_box(bars[0]["extents"], scale), buttons)
                if len(buttons) == len(TOOLTIPS) else None)

    bar, buttons = wait_until("the toolbar's buttons", read, 15, 0.5)
    settle()
    screen = editor.session.screen()
    inside = set().union(*(colours(screen, b) for b in buttons))
    x, y, width, height = bar
    around = set()
    for row_y, row in enumerate(screen.region(x, y, width, height), start=y):
        for column in range(width):
            if not any(bx <= x + column < bx + bw and by <= row_y < by + bh
                       for bx, by, bw, bh in buttons):
                around.add(row[3 * column:3 * column + 3])
    return inside, around


PALETTE = {bytes.fromhex(c) for c in (
    "000000 800000 008000 808000 000080 800080 008080 c0c0c0 808080 ff0000 00ff00 ffff00 "
    "0000ff ff00ff 00ffff ffffff").split()}


def scaled_accessible(cwd):
    return Start(env={"QT_SCALE_FACTOR": "2"}, scale=2, accessible=True)


@case(start=scaled_accessible, screen=(1920, 1440))
def sharp_pictures(editor):
    """At a scale of 2 the toolbar's images and the about box's icon are their pixels
    repeated: the toolbar shows no colour that the toolbar at scale 1 lacks beyond the
    style's own, and the icon no colour outside its palette and the box's background."""
    session = editor.session
    scaled, around = toolbar_colours(editor, scale=2)

    session.key("alt+h")
    session.key("a")
    about = session.find_window(ABOUT_CAPTION, timeout=10)
    def icon_nodes():
        nodes = accessible_nodes(editor)
        boxes = [n["path"] for n in nodes if n["name"] == ABOUT_CAPTION]
        return boxes and [n for n in nodes if n["path"][:-1] == boxes[0] and n["extents"]
                          and n["role"] in ("image", "label") and not n["name"]]

    icons = wait_until("the about box's icon", icon_nodes, 10, 0.5)
    settle()
    box = device_box(icons[0]["extents"], 2)
    x, y, width, height = box
    screen = session.screen()
    background = screen.rgb_row(x + width - 1, y + height - 1, 1)
    extra = colours(screen, box) - PALETTE - {background}
    shot = editor.save_screenshot("about_scaled")
    expect(width >= 64 and not extra, f"the about box's icon ({width} x {height}) shows "
                                      f"{len(extra)} colours outside its palette; screenshot {shot}")
    session.activate(about)
    session.key("Escape")
    session.wait_window_gone(about)

    session.stop(editor.proc)
    editor.ended = True
    unscaled = session.start([editor.proc.args[0]], log="unscaled.log", cwd=editor.cwd,
                             env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    session.find_window(MAIN_CAPTION)
    session.park_pointer()
    plain, _ = toolbar_colours(editor, unscaled)
    new = scaled - plain - around
    expect(not new, f"the toolbar at scale 2 shows {len(new)} colours that it lacks at scale 1 "
                    f"(first {sorted(c.hex() for c in new)[:8]}); screenshot "
                    f"{editor.save_screenshot('toolbar_scaled')}")


CHECKERBOARD = {(c, r) for c in range(MAP_SIZE) for r in range(MAP_SIZE) if (c + r) % 2 == 0}


def runs(row):
    """The runs of pure white and pure black pixels of a packed r, g, b row, as
    (start, end, colour) with end exclusive; other pixels end a run and start none."""
    found, start, colour = [], None, None
    for x in range(len(row) // 3 + 1):
        pixel = row[3 * x:3 * x + 3] if x < len(row) // 3 else b""
        here = pixel if pixel in (WHITE, BLACK) else None
        if here != colour:
            if colour is not None:
                found.append((start, x, colour))
            start, colour = x, here
    return found


def checkerboard_spans(row_a, row_b, scale):
    """The device spans [(first, last)] of the 30 cells along a line, from two lines of a
    checkerboard map that start with opposite colours. Runs of about a cell's size that
    alternate make up the map; the map's outer edges are where both lines agree, since the
    view's edge may draw a line in either pure colour beside them."""
    size = CELL_PIXELS * scale

    def cells(row):
        found = runs(row)
        for i in range(len(found) - MAP_SIZE + 1):
            group = found[i:i + MAP_SIZE]
            inner = group[1:-1]
            if all(abs(e - s - size) <= 1 for s, e, _ in inner) and all(
                    e - s >= size - 1 for s, e, _ in (group[0], group[-1])) and all(
                    group[k][1] == group[k + 1][0] and group[k][2] != group[k + 1][2]
                    for k in range(MAP_SIZE - 1)):
                return group
        return None

    a, b = cells(row_a), cells(row_b)
    if a is None or b is None:
        return None
    first = max(a[0][0], b[0][0])
    last = min(a[-1][1], b[-1][1]) - 1
    return [(first if c == 0 else a[c][0], last if c == MAP_SIZE - 1 else a[c][1] - 1)
            for c in range(MAP_SIZE)]


def start_scaled_checkerboard(scale):
    def start(cwd):
        path = write_map(cwd, "市松.twl", CHECKERBOARD)
        return Start([path], "Tarnwell - 市松.twl", env={"QT_SCALE_FACTOR": str(scale)},
                     scale=scale, black_view=False)
    return start


def locate_checkerboard(editor):
    """The device spans of the map's columns and rows on the screen, from the checkerboard
    that the view shows: ([(first x, last x)] * 30, [(first y, last y)] * 30)."""
    session, scale = editor.session, editor.scale

    def find():
        g, screen = editor.geometry(), session.screen()
        lines = [screen.rgb_row(g.x, y, g.width) for y in range(g.y, g.y + g.height)]
        # The first line that shows the map lies in its row 0, and this many lines further
        # down lies in row 1.
        step = math.ceil(CELL_PIXELS * scale)
        for y in range(len(lines) - step):
            across = checkerboard_spans(lines[y], lines[y + step], scale)
            if across is None:
                continue
            column = b"".join(line[3 * across[0][0]:3 * across[0][0] + 3] for line in lines)
            column_b = b"".join(line[3 * across[1][0]:3 * across[1][0] + 3] for line in lines)
            down = checkerboard_spans(column, column_b, scale)
            if down is None:
                return None
            return ([(g.x + a, g.x + b) for a, b in across],
                    [(g.y + a, g.y + b) for a, b in down])
        return None

    try:
        return wait_until("the checkerboard map on the screen", find, 10, 0.2)
    except SessionError as e:
        raise Failure(f"{e}; screenshot {editor.save_screenshot('checkerboard')}")


def expect_cells(editor, columns, rows, white, what):
    """Waits until every cell's device span is all white for the cells of `white` and all
    black for the others."""
    wrong = []

    def shows():
        screen = editor.session.screen()
        wrong.clear()
        for r, (top, bottom) in enumerate(rows):
            lines = [screen.rgb_row(columns[0][0], y, columns[-1][1] - columns[0][0] + 1)
                     for y in range(top, bottom + 1)]
            for c, (left, right) in enumerate(columns):
                colour = WHITE if (c, r) in white else BLACK
                span = slice(3 * (left - columns[0][0]), 3 * (right - columns[0][0] + 1))
                if any(line[span] != colour * (right - left + 1) for line in lines):
                    wrong.append((c, r))
        return not wrong

    try:
        wait_until(what, shows, 5)
    except SessionError:
        shown = describe_cells(set(wrong[:12])) + (" ..." if len(wrong) > 12 else "")
        raise Failure(f"after {what}, {len(wrong)} cells ({shown}) do not show their expected "
                      f"colour; screenshot {editor.save_screenshot('cells')}")


def scaled_presses(editor):
    """At the case's scale a press on the first or the last device pixel that the view
    paints as a cell edits that cell, on interior cells and beside the border ring."""
    columns, rows = locate_checkerboard(editor)
    expect_cells(editor, columns, rows, CHECKERBOARD, "start-up")
    first = lambda spans, i: spans[i][0]  # noqa: E731
    last = lambda spans, i: spans[i][1]  # noqa: E731
    # (device x, device y, the cell that the press edits or None)
    presses = [
        (first(columns, 5), first(rows, 5), (5, 5)),
        (last(columns, 6), last(rows, 6), (6, 6)),
        (last(columns, 0), first(rows, 3), None),
        (first(columns, 1), last(rows, 4), (1, 4)),
        (last(columns, 28), first(rows, 7), (28, 7)),
        (first(columns, 29), last(rows, 8), None),
        (first(columns, 10), last(rows, 0), None),
        (last(columns, 11), first(rows, 1), (11, 1)),
        (first(columns, 12), first(rows, 29), None),
        (last(columns, 13), last(rows, 28), (13, 28)),
    ]
    for x, y, _ in presses:
        editor.press_device(x, y)
    flipped = {cell for _, _, cell in presses if cell}
    expect_cells(editor, columns, rows, CHECKERBOARD ^ flipped,
                 "presses on the first and last device pixels of cells")


SCALES = ["1", "1.25", "1.5", "1.75", "2", "2.5", "3"]
for _scale in SCALES:
    case(scaled_presses, start=start_scaled_checkerboard(float(_scale)),
         screen=(2200, 1900), name="scaled_presses_" + _scale.replace(".", "_"))


@case(start=two_maps)
def launch_two_maps(editor):
    """Two maps opened together through the registered desktop entry, as a file manager
    opens them (gio launch), each open in an editor of their own."""
    session = editor.session
    entry = os.path.join(session.env["XDG_DATA_HOME"], "applications", APP_ID + ".desktop")
    expect_files(entry)
    names = ["北 1.twl", "南 2.twl"]
    # The launched editors keep what gio hands them: its output goes to a file, not a pipe.
    launcher = session.start(["gio", "launch", entry]
                             + [os.path.join(editor.cwd, n) for n in names], log="gio.log")
    try:
        launcher.wait(10)
    except subprocess.TimeoutExpired:
        raise Failure("gio launch did not end within 10 s")
    expect(launcher.returncode == 0,
           f"gio launch ended with status {launcher.returncode}: {session.log('gio.log')}")
    try:
        pids = []
        for name in names:
            try:
                window = session.find_window(f"Tarnwell - {name}", timeout=20)
            except SessionError as e:
                raise Failure(f"{name} did not open: {e}; screenshot "
                              f"{editor.save_screenshot('launch')}")
            pids.append(window_pid(session, window))
        expect(len(set(pids)) == 2 and editor.proc.pid not in pids,
               f"the two maps are shown by processes {pids}, expected two new ones")
    finally:
        # The launched editors are no children of this session: they end here.
        for window in session.visible_windows("^Tarnwell - "):
            pid = window_pid(session, window)
            if window != editor.window and pid is not None:
                try:
                    os.kill(pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass


CHANGED_NAME = "迷路 4.twl"
CHANGED_CELLS = {(4, 4), (25, 25)}
OTHER_PROGRAM = "other program"


def changed_map(cwd):
    return Start([write_map(cwd, CHANGED_NAME, CHANGED_CELLS)], f"Tarnwell - {CHANGED_NAME}")


def rename_over(path, cells):
    """Another program writes the map as git does: a new file renamed over it."""
    with open(path + ".new", "wb") as f:
        f.write(map_bytes(cells))
    os.rename(path + ".new", path)


def rewrite_in_place(path, cells):
    """Another program writes the map into the file that is there."""
    with open(path, "r+b") as f:
        f.write(map_bytes(cells))
        f.truncate()


def change_while_away(editor, change, cells):
    """Another window takes the focus, `change(path, cells)` writes the map file, and the
    editor's window is activated again."""
    session = editor.session
    windows = session.visible_windows(f"^{OTHER_PROGRAM}$")
    if not windows:
        session.start(["xmessage", "-title", OTHER_PROGRAM, OTHER_PROGRAM], log="xmessage.log")
        windows = [dialog_window(session, OTHER_PROGRAM)]
    session.activate(windows[0])
    try:
        wait_until("the other window to take the focus",
                   lambda: session.active_window() == windows[0], 10, 0.1)
    except SessionError as e:
        raise Failure(str(e))
    # Qt takes a window's loss of the focus as a deactivation only when the focus stays away
    # for a moment: a user who went to a terminal stays longer than that.
    time.sleep(1)
    change(os.path.join(editor.cwd, CHANGED_NAME), cells)
    # Not waited for as the editor's own: a question may take the focus from it at once.
    session.xdotool("windowactivate", editor.window)
    try:
        wait_until("the editor to take the focus back",
                   lambda: session.active_window() not in (None, windows[0]), 10, 0.1)
    except SessionError as e:
        raise Failure(str(e))


def answer_file_question(editor, key, screenshot):
    """Waits for the editor's question box, keeps a screenshot of it, answers it with `key`
    and waits until it has closed."""
    session = editor.session
    prompt = dialog_window(session, PROMPT_CAPTION)
    settle()
    editor.save_screenshot(screenshot)
    session.activate(prompt)
    session.key(key)
    try:
        session.wait_window_gone(prompt)
    except SessionError as e:
        raise Failure(f"'{key}' did not close the question: {e}")


@case(start=changed_map)
def changed_on_disk_unmodified(editor):
    """A map unmodified in the editor that another program rewrote (renamed over it, or in
    place) shows the new cells once the window is active again, without a question, under
    its own name."""
    editor.expect_view(CHANGED_CELLS, f"start-up with {CHANGED_NAME}")
    for change, cells in ((rename_over, {(2, 2)}), (rewrite_in_place, {(3, 3), (26, 3)})):
        change_while_away(editor, change, cells)
        editor.expect_view(cells, f"the window active again after the file was {change.__name__}")
        editor.expect_caption(f"Tarnwell - {CHANGED_NAME}")
        expect(not editor.session.visible_windows(f"^{PROMPT_CAPTION}$"),
               f"a question opened; screenshot {editor.save_screenshot('unmodified_question')}")


@case(start=changed_map)
def changed_on_disk_modified(editor):
    """A modified map whose file another program rewrote: the window active again asks
    whether to read the file again, and No keeps the edit; Save then asks before it writes,
    No leaves the other program's file byte for byte and Yes writes the editor's map."""
    path = os.path.join(editor.cwd, CHANGED_NAME)
    ours = set(CHANGED_CELLS)
    for change, theirs in ((rename_over, {(2, 2)}), (rewrite_in_place, {(3, 3), (26, 3)})):
        how = change.__name__
        editor.press(20, 20)
        ours ^= {(1, 1)}
        editor.expect_view(ours, "a press at (20, 20)")
        change_while_away(editor, change, theirs)
        answer_file_question(editor, "n", f"reload_question_{how}")
        editor.expect_view(ours, f"No at the question after the file was {how}")

        editor.focus()
        editor.session.key("ctrl+s")
        answer_file_question(editor, "n", f"replace_question_{how}")
        time.sleep(0.5)
        expect(file_bytes(path) == map_bytes(theirs),
               f"No at the question before saving changed {path} ({how})")
        names = sorted(os.listdir(editor.cwd))
        expect(names == [CHANGED_NAME], f"the working folder holds {names}")
        editor.expect_view(ours, f"No at the question before saving ({how})")

        editor.focus()
        editor.session.key("ctrl+s")
        answer_file_question(editor, "y", f"replace_question_yes_{how}")
        try:
            wait_until(f"{CHANGED_NAME} to be saved",
                       lambda: file_bytes(path) == map_bytes(ours), 10, 0.1)
        except SessionError as e:
            raise Failure(f"Yes at the question before saving did not save {path}: {e}")


def window_pid(session, window):
    """The process that shows `window`, by its _NET_WM_PID; None when it names none."""
    found = re.findall(r"= (\d+)", session.tool("xprop", "-id", str(window), "_NET_WM_PID",
                                                check=False))
    return int(found[0]) if found else None


# --- running ------------------------------------------------------------------------------

def run_case(name, exe, artifacts):
    if os.path.isdir(artifacts):
        for old in os.listdir(artifacts):
            if old.startswith(name + "."):
                os.remove(os.path.join(artifacts, old))
    with XSession(*SCREENS.get(name, (SCREEN_WIDTH, SCREEN_HEIGHT))) as session, \
            tempfile.TemporaryDirectory(prefix="tarnwell-cwd-") as tmp:
        # The working folder, where the save dialog opens, has a Japanese name with a space.
        cwd = os.path.join(tmp, "地図 フォルダ")
        os.mkdir(cwd)
        editor = None
        try:
            start = STARTS[name](cwd) if name in STARTS else None
            editor = Editor(session, exe, artifacts, name, cwd, start)
            CASES[name](editor)
            if not editor.ended:
                editor.check_running()
            return True
        except (Failure, SessionError) as e:
            print(f"FAIL {name}: {e}", flush=True)
            try:
                shot = os.path.join(artifacts, f"{name}.failure.png")
                os.makedirs(artifacts, exist_ok=True)
                session.screen().write_png(shot)
                print(f"the screen at the failure: {shot}", flush=True)
            except (OSError, SessionError) as shot_error:
                print(f"no screenshot: {shot_error}", flush=True)
            if editor is None and not isinstance(e, Failure):
                traceback.print_exc(file=sys.stdout)
            log = session.log(editor.log_name if editor else f"{name}.program.log")
            if log.strip():
                lines = log.rstrip().splitlines()
                end = " (its last 80 lines)" if len(lines) > 80 else ""
                print(f"--- program output{end} ---", flush=True)
                print("\n".join(lines[-80:]), flush=True)
            if editor and editor.proc.poll() is not None:
                print(f"the program {editor.state()}", flush=True)
            return False


def main():
    global DESKTOP_PYTHON
    end_on_sigterm()
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", help="the editor's executable")
    parser.add_argument("--artifacts", default=os.path.join(os.getcwd(), "e2e-artifacts"),
                        help="folder for the screenshots of failing cases")
    parser.add_argument("--desktop-python", default=DESKTOP_PYTHON,
                        help="the Python with the desktop's GObject bindings (python3-gi)")
    parser.add_argument("--list", action="store_true", help="print the case names")
    parser.add_argument("cases", nargs="*", help="cases to run (all by default)")
    args = parser.parse_args()
    DESKTOP_PYTHON = args.desktop_python
    if args.list:
        print(";".join(CASES))
        return 0
    if not args.exe or not os.access(args.exe, os.X_OK):
        parser.error(f"--exe must name the editor's executable (got {args.exe!r})")
    unknown = [c for c in args.cases if c not in CASES]
    if unknown:
        parser.error(f"unknown cases {unknown}; known: {', '.join(CASES)}")
    failed, not_run = [], []
    for name in args.cases or list(CASES):
        started = time.monotonic()
        try:
            ok = run_case(name, os.path.abspath(args.exe), args.artifacts)
        except SessionStartError as e:
            # The machine's fault, not the program's: said as such, and no case result.
            print(f"NOT RUN {name}: {e}", flush=True)
            not_run.append(name)
            continue
        print(f"{'ok  ' if ok else 'FAIL'} {name} ({time.monotonic() - started:.1f} s)",
              flush=True)
        if not ok:
            failed.append(name)
    if failed:
        print(f"failed: {', '.join(failed)}", flush=True)
    if not_run:
        print(f"not run, no X session: {', '.join(not_run)}", flush=True)
    return 1 if failed else NOT_RUN_STATUS if not_run else 0


if __name__ == "__main__":
    sys.exit(main())
