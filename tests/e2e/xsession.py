"""A private X session for driving a real program: Xvfb, openbox, xdotool and the screen.

Xvfb keeps its screen in an XWD file (-fbdir), so a screenshot is a read of that file; it
shows freshly mapped dialogs as they are, where a grab through the server can show them black.
Every wait here is bounded, and every process started here ends with the session.
"""

import ctypes
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 1024


class SessionError(Exception):
    """Something in the session did not happen in time, or a tool failed."""


class SessionStartError(SessionError):
    """The X session could not be started, at the second attempt too: no case ran in it."""


def _die_with_parent():
    # Runs in the child before exec: a harness killed outright takes its X session with it.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def end_on_sigterm():
    """Makes SIGTERM end the program like an exception, so that open sessions are closed."""
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))


def wait_until(what, predicate, timeout, interval=0.05):
    """Calls predicate until it returns a true value and returns that value; raises SessionError
    naming `what` after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise SessionError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def ere_escape(text):
    """`text` as a POSIX extended regular expression that matches it literally."""
    return re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", text)


class Screen:
    """One picture of the whole screen, read from Xvfb's XWD screen file."""

    def __init__(self, data):
        header_size, version = struct.unpack(">II", data[:8])
        order = ">"
        if version != 7:
            order = "<"
            header_size, version = struct.unpack("<II", data[:8])
        if version != 7:
            raise SessionError("the screen file is not an XWD version 7 file")
        fields = struct.unpack(order + "25I", data[:100])
        (self.width, self.height, byte_order, bits_per_pixel, self.stride, ncolors) = (
            fields[4], fields[5], fields[7], fields[11], fields[12], fields[19])
        masks = fields[14:17]
        if bits_per_pixel != 32 or masks != (0xFF0000, 0x00FF00, 0x0000FF):
            raise SessionError(f"unexpected screen format: {bits_per_pixel} bits per pixel, "
                               f"masks {[hex(m) for m in masks]}")
        # Pixels are 32-bit words in the screen's byte order; (b, g, r) or (r, g, b) bytes.
        self._rgb_offsets = (2, 1, 0) if byte_order == 0 else (1, 2, 3)
        self._pixels = data[header_size + 12 * ncolors:]
        if len(self._pixels) < self.stride * self.height:
            raise SessionError("the screen file is shorter than its header says")

    def rgb_row(self, x, y, width):
        """The pixels x .. x + width - 1 of row y as packed r, g, b bytes."""
        start = y * self.stride + 4 * x
        words = self._pixels[start:start + 4 * width]
        out = bytearray(3 * width)
        r, g, b = self._rgb_offsets
        out[0::3] = words[r::4]
        out[1::3] = words[g::4]
        out[2::3] = words[b::4]
        return bytes(out)

    def region(self, x, y, width, height):
        """The rectangle as a list of packed r, g, b rows; parts off the screen are cut."""
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + width, self.width), min(y + height, self.height)
        return [self.rgb_row(x0, row, x1 - x0) for row in range(y0, y1)]

    def pixel(self, x, y):
        return tuple(self.rgb_row(x, y, 1))

    def write_png(self, path, x=0, y=0, width=None, height=None):
        """Saves the rectangle (the whole screen by default) as a PNG file."""
        width = self.width - x if width is None else width
        height = self.height - y if height is None else height
        write_png(path, self.region(x, y, width, height))


def write_png(path, rows):
    """Writes packed r, g, b rows as an 8-bit truecolour PNG."""
    height = len(rows)
    width = len(rows[0]) // 3 if rows else 0

    def chunk(kind, payload):
        body = kind + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def _xlib():
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


def _send_root_message(display_name, window, message_type, data):
    """Sends a client message about `window` to the root window, as pagers and task bars
    ask the window manager for something (EWMH)."""
    xlib = _xlib()
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_XEvent)]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise SessionError(f"cannot open display {display_name}")
    try:
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.send_event = 1
        event.xclient.window = window
        event.xclient.message_type = xlib.XInternAtom(display, message_type.encode(), 0)
        event.xclient.format = 32
        for i, value in enumerate(data):
            event.xclient.data[i] = value
        substructure_redirect_and_notify = (1 << 20) | (1 << 19)
        if not xlib.XSendEvent(display, xlib.XDefaultRootWindow(display), 0,
                               substructure_redirect_and_notify, ctypes.byref(event)):
            raise SessionError(f"XSendEvent of {message_type} failed")
        xlib.XSync(display, 0)
    finally:
        xlib.XCloseDisplay(display)


class Geometry:
    """A window's client area in root coordinates."""

    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def __eq__(self, other):
        return (self.x, self.y, self.width, self.height) == (
            other.x, other.y, other.width, other.height)

    def __repr__(self):
        return f"{self.width} x {self.height} at ({self.x}, {self.y})"


class XSession:
    """Xvfb on a free display with openbox managing it, and a clean home for the programs
    started in it. Use as a context manager; leaving it ends every process it started.

    A session that fails to start is started once more, from nothing, with the reason
    printed; a second failure raises SessionStartError, which says no case ran."""

    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT):
        self.width, self.height = width, height
        self._procs = []
        self._root = None
        self._connection = None
        self.display = None
        self.env = None

    def __enter__(self):
        first_reason = None
        while True:
            try:
                self._root = tempfile.mkdtemp(prefix="tarnwell-x-")
                self._start()
                return self
            except SessionError as e:
                self.close()
                if first_reason is not None:
                    raise SessionStartError(f"the X session did not start, twice:\n"
                                            f"first: {first_reason}\nthen: {e}") from e
                first_reason = e
                print(f"the X session did not start, starting it once more: {e}", flush=True)
            except BaseException:
                self.close()
                raise

    def __exit__(self, *exc):
        self.close()
        return False

    def path(self, *parts):
        return os.path.join(self._root, *parts)

    # --- start-up -------------------------------------------------------------------------

    def _start(self):
        for tool in ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo"):
            if shutil.which(tool) is None:
                raise SessionError(f"'{tool}' is not installed (tools/install-deps test)")
        fbdir = self.path("fb")
        os.mkdir(fbdir)
        home = self.path("home")
        for sub in ("", "config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(home, sub), mode=0o700, exist_ok=True)

        # Xvfb picks the display itself (-displayfd): no race with other sessions. Without
        # -noreset the server resets when its last client leaves, and a client connecting
        # during the reset is refused: a short-lived tool ending just before openbox
        # connects was enough.
        read_fd, write_fd = os.pipe()
        xvfb = self._spawn(["Xvfb", "-displayfd", str(write_fd), "-nolisten", "tcp",
                            "-noreset", "-screen", "0", f"{self.width}x{self.height}x24",
                            "-fbdir", fbdir], pass_fds=(write_fd,), log="xvfb.log")
        os.close(write_fd)
        self.screen_file = os.path.join(fbdir, "Xvfb_screen0")
        self.display = f":{self._read_display_number(read_fd, xvfb)}"
        self._connect(xvfb)

        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "XDG_", "DBUS_", "GTK_", "XMODIFIERS"))}
        env.update({
            "DISPLAY": self.display,
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(home, "runtime"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "QT_QPA_PLATFORM": "xcb",
            # Never the developer's own bus: a private one, or none at all.
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + self.path("no-bus"),
        })
        self.env = env
        self._start_bus()
        self._start_window_manager()

    def _read_display_number(self, read_fd, xvfb):
        deadline = time.monotonic() + 15
        text = b""
        with os.fdopen(read_fd, "rb", buffering=0) as pipe:
            os.set_blocking(read_fd, False)
            while not text.endswith(b"\n"):
                if xvfb.poll() is not None:
                    raise SessionError("Xvfb ended at start:\n" + self.log("xvfb.log"))
                if time.monotonic() > deadline:
                    raise SessionError("Xvfb did not name its display within 15 s")
                try:
                    text += pipe.read() or b""
                except BlockingIOError:
                    pass
                time.sleep(0.02)
        wait_until("Xvfb's screen file", lambda: os.path.exists(self.screen_file), 10)
        return int(text)

    def _connect(self, xvfb):
        """Waits until the server accepts a connection and keeps that connection for the
        session's life, so that every client started later finds it accepting."""
        xlib = _xlib()

        def connected():
            if xvfb.poll() is not None:
                raise SessionError(f"Xvfb ended with status {xvfb.returncode}")
            self._connection = xlib.XOpenDisplay(self.display.encode())
            return self._connection
        try:
            wait_until(f"Xvfb to accept connections on {self.display}", connected, 30, 0.05)
        except SessionError as e:
            raise SessionError(f"{e}\nXvfb: {self.log('xvfb.log')}")

    def _start_bus(self):
        if shutil.which("dbus-daemon") is None:
            return
        read_fd, write_fd = os.pipe()
        self._spawn(["dbus-daemon", "--session", "--nofork", f"--print-address={write_fd}"],
                    pass_fds=(write_fd,), log="dbus.log", env=self.env)
        os.close(write_fd)
        with os.fdopen(read_fd, "rb") as pipe:
            ready, _, _ = select.select([pipe], [], [], 10)
            address = pipe.readline().decode().strip() if ready else ""
        if not address:
            raise SessionError("dbus-daemon gave no address:\n" + self.log("dbus.log"))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _start_window_manager(self):
        openbox = self._spawn(["openbox", "--sm-disable"], log="openbox.log", env=self.env)

        def claimed():
            if openbox.poll() is not None:
                raise SessionError(f"openbox ended with status {openbox.returncode}")
            return "window id" in self.xprop_root("_NET_SUPPORTING_WM_CHECK")
        try:
            wait_until("openbox to claim the screen", claimed, 30)
        except SessionError as e:
            raise SessionError(f"{e}\nopenbox: {self.log('openbox.log')}\n"
                               f"Xvfb: {self.log('xvfb.log')}")
        # The claim comes before openbox's event loop runs; a window mapped before that can
        # stay unmapped. A change of the desktop count is a round trip that only the running
        # loop answers (a desktop switch would too, but it shows a pop-up on the screen); a
        # request sent too early is lost, so it is sent again until the answer comes.
        for count in ("2", "1"):
            def answered():
                self.tool("xdotool", "set_num_desktops", count)
                try:
                    return wait_until("", lambda: self.xprop_root(
                        "_NET_NUMBER_OF_DESKTOPS").endswith("= " + count), 0.5)
                except SessionError:
                    return False
            wait_until(f"openbox to keep {count} desktops", answered, 15, 0)

    # --- processes ------------------------------------------------------------------------

    def _spawn(self, argv, log, env=None, cwd=None, pass_fds=()):
        log_file = open(self.path(log), "ab")
        proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log_file,
                                stderr=subprocess.STDOUT, env=env, cwd=cwd,
                                pass_fds=pass_fds, start_new_session=True,
                                preexec_fn=_die_with_parent)
        log_file.close()
        self._procs.append(proc)
        return proc

    def start(self, argv, log, cwd=None, env=None):
        """Starts a program in the session; its output goes to the log file `log`."""
        full_env = dict(self.env)
        full_env.update(env or {})
        return self._spawn(argv, log=log, env=full_env, cwd=cwd)

    def log(self, name):
        try:
            with open(self.path(name), "rb") as f:
                return f.read().decode(errors="replace")
        except OSError:
            return ""

    def stop(self, proc, timeout=5):
        """Ends one process started here: SIGTERM, then SIGKILL."""
        if proc.poll() is None:
            try:
                os.killpg(proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                proc.wait(timeout)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(proc.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                proc.wait(timeout)

    def close(self):
        if self._connection:
            # Only the socket is closed: XCloseDisplay on a server that has ended would
            # end this program through Xlib's I/O error handler.
            xlib = _xlib()
            xlib.XConnectionNumber.argtypes = [ctypes.c_void_p]
            os.close(xlib.XConnectionNumber(self._connection))
            self._connection = None
        for proc in reversed(self._procs):
            self.stop(proc)
        self._procs.clear()
        if self._root is not None:
            shutil.rmtree(self._root, ignore_errors=True)
            self._root = None

    def tool(self, *argv, timeout=10, check=True):
        """Runs an X client tool in the session and returns its standard output."""
        try:
            done = subprocess.run(argv, env=self.env, capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise SessionError(f"'{' '.join(argv)}' did not finish within {timeout} s")
        if check and done.returncode != 0:
            raise SessionError(f"'{' '.join(argv)}' failed ({done.returncode}): "
                               f"{done.stderr.decode(errors='replace').strip()}")
        return done.stdout.decode(errors="replace")

    # --- windows --------------------------------------------------------------------------

    def xprop_root(self, prop):
        return self.tool("xprop", "-root", prop, check=False).strip()

    def visible_windows(self, name_regex):
        """Ids of the mapped windows whose name matches the regular expression."""
        out = self.tool("xdotool", "search", "--onlyvisible", "--name", name_regex,
                        check=False)
        return [int(w) for w in out.split()]

    def visible_popup_menus(self):
        """Ids of the mapped pop-up menus: override-redirect windows that no name finds."""
        out = self.tool("xdotool", "search", "--onlyvisible", "--class", ".", check=False)
        return [int(w) for w in out.split()
                if "_NET_WM_WINDOW_TYPE_POPUP_MENU" in self.tool(
                    "xprop", "-id", w, "_NET_WM_WINDOW_TYPE", check=False)]

    def window_name(self, window):
        return self.tool("xdotool", "getwindowname", str(window), check=False).rstrip("\n")

    def find_window(self, exact_name, timeout=20):
        """The one mapped window named exactly `exact_name`, waiting for it to appear."""
        def found():
            ids = [w for w in self.visible_windows(ere_escape(exact_name))
                   if self.window_name(w) == exact_name]
            return ids if len(ids) == 1 else None
        return wait_until(f"a window named '{exact_name}'", found, timeout, 0.1)[0]

    def wait_window_gone(self, window, timeout=10):
        def gone():
            out = self.tool("xwininfo", "-id", str(window), check=False)
            return "IsViewable" not in out
        wait_until(f"window {window:#x} to disappear", gone, timeout)

    def geometry(self, window):
        """The window's client area on the screen (xwininfo)."""
        out = self.tool("xwininfo", "-id", str(window))
        def field(label):
            m = re.search(rf"^\s*{label}:\s*(-?\d+)", out, re.M)
            if not m:
                raise SessionError(f"xwininfo gave no '{label}':\n{out}")
            return int(m.group(1))
        return Geometry(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                        field("Width"), field("Height"))

    def size_hints(self, window):
        """The window's WM_NORMAL_HINTS as a dict: 'minimum' and 'maximum' -> (w, h)."""
        out = self.tool("xprop", "-id", str(window), "WM_NORMAL_HINTS")
        hints = {}
        for kind in ("minimum", "maximum"):
            m = re.search(rf"program specified {kind} size: (\d+) by (\d+)", out)
            if m:
                hints[kind] = (int(m.group(1)), int(m.group(2)))
        hints["text"] = out.strip()
        return hints

    def request_close(self, window):
        """Asks the window manager to close `window` as a pager does (_NET_CLOSE_WINDOW, from
        a pager); openbox passes it on as its close box does, as WM_DELETE_WINDOW."""
        _send_root_message(self.display, window, "_NET_CLOSE_WINDOW", (0, 2))

    def activate(self, window, timeout=10):
        self.tool("xdotool", "windowactivate", "--sync", str(window), timeout=timeout)

    def active_window(self):
        out = self.tool("xdotool", "getactivewindow", check=False).strip()
        return int(out) if out.isdigit() else None

    # --- input ----------------------------------------------------------------------------

    def xdotool(self, *args, timeout=10):
        return self.tool("xdotool", *[str(a) for a in args], timeout=timeout)

    def pointer(self):
        out = self.xdotool("getmouselocation")
        m = re.match(r"x:(-?\d+) y:(-?\d+)", out)
        return (int(m.group(1)), int(m.group(2))) if m else None

    def move_pointer(self, x, y):
        # Not "mousemove --sync": that waits for ever when the pointer is already there.
        self.xdotool("mousemove", x, y)
        wait_until(f"the pointer to reach ({x}, {y})", lambda: self.pointer() == (x, y), 5, 0.01)

    def park_pointer(self):
        """Moves the pointer to the screen's bottom-right corner, where no test window lies:
        Xvfb draws the pointer into the screen, and a pointer resting on a button shows a
        tooltip."""
        self.move_pointer(self.width - 1, self.height - 1)

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", "30", text, timeout=30)

    def paste_text(self, text):
        """Puts `text` on the clipboard and pastes it with Ctrl+V: typing drops non-ASCII
        characters now and then."""
        if shutil.which("xclip") is None:
            raise SessionError("'xclip' is not installed (tools/install-deps test)")
        source = self.path("clipboard.txt")
        with open(source, "wb") as f:
            f.write(text.encode())
        owner = self.start(["xclip", "-quiet", "-selection", "clipboard", "-in", source],
                           log="xclip.log")
        wait_until("the clipboard to hold the text",
                   lambda: self.tool("xclip", "-selection", "clipboard", "-out",
                                     check=False, timeout=5) == text, 10, 0.1)
        self.key("ctrl+v")
        return owner

    def clipboard(self):
        """The text on the clipboard now ('' when none)."""
        return self.tool("xclip", "-selection", "clipboard", "-out", check=False, timeout=5)

    # --- screen ---------------------------------------------------------------------------

    def screen(self):
        with open(self.screen_file, "rb") as f:
            return Screen(f.read())
