#!/usr/bin/python3
"""GNOME's own thumbnail factory on a map file, as a file manager asks it.

The factory (GnomeDesktop's DesktopThumbnailFactory) runs every thumbnailer inside bubblewrap
with nothing but /usr to see. This test installs the build tree under /usr/local, in a mount
namespace of its own so that the machine's /usr/local is left alone, and checks:

  installed  the installed tree's system-wide entry gives a 128 x 128 thumbnail, its corner
             pixels those of the map;
  per-user   an editor installed under /usr but without its share files writes the user's
             entry at start, and the factory gives the thumbnail through it;
  build tree an editor started from the build tree either writes no user's entry or one
             through which the factory gives the thumbnail.

Usage: thumbnail_factory.py --build-dir DIR --cmake CMAKE
Exit status 77 (skipped) only when bubblewrap cannot make its namespaces on this machine.
Its parts, for a system with the package installed (tools/check-deb):
  thumbnail_factory.py --factory MAP PNG         the factory's thumbnail of MAP, as PNG
  thumbnail_factory.py --corners PNG X,Y=GREY... whether the picture is 128 x 128 with those
                                                 grey levels at those pixels
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

APP_ID = "net.tarnwell.Tarnwell"
MIME_TYPE = "application/x-tarnwell-map"
SKIPPED = 77
# Set cells are drawn white, clear ones black. The corners: top-left and bottom-right set,
# top-right and bottom-left clear.
SET_CELLS = (0, 899)
CORNERS = {(0, 0): 255, (127, 0): 0, (0, 127): 0, (127, 127): 255}


def factory(map_path, png_path):
    """Runs in the desktop's environment: asks the factory for the map's thumbnail."""
    import gi

    gi.require_version("GnomeDesktop", "3.0")
    from gi.repository import Gio, GLib, GnomeDesktop

    uri = Gio.File.new_for_path(map_path).get_uri()
    mtime = int(os.stat(map_path).st_mtime)
    thumbnails = GnomeDesktop.DesktopThumbnailFactory.new(GnomeDesktop.DesktopThumbnailSize.NORMAL)
    if not thumbnails.can_thumbnail(uri, MIME_TYPE, mtime):
        print("the factory knows no thumbnailer for " + MIME_TYPE)
        return 1
    try:
        picture = thumbnails.generate_thumbnail(uri, MIME_TYPE)
    except GLib.Error as error:
        thumbnails.create_failed_thumbnail(uri, mtime)
        print("the factory failed: " + error.message)
        return 1
    picture.savev(png_path, "png", [], [])
    return 0


def corner_faults(png_path, corners):
    import gi

    gi.require_version("GdkPixbuf", "2.0")
    from gi.repository import GdkPixbuf

    picture = GdkPixbuf.Pixbuf.new_from_file(png_path)
    if (picture.get_width(), picture.get_height()) != (128, 128):
        return ["size %d x %d" % (picture.get_width(), picture.get_height())]
    pixels = picture.get_pixels()
    stride, channels = picture.get_rowstride(), picture.get_n_channels()
    faults = []
    for (x, y), grey in corners.items():
        rgb = tuple(pixels[y * stride + x * channels + i] for i in range(3))
        if rgb != (grey, grey, grey):
            faults.append("pixel (%d, %d) is %s, not %d" % (x, y, rgb, grey))
    return faults


class Run:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.stage = os.path.join(work, "stage")
        self.map = os.path.join(work, "迷路 1.twl")
        self.failures = []
        cells = bytearray(900)
        for cell in SET_CELLS:
            cells[cell] = 1
        with open(self.map, "wb") as out:
            out.write(cells)

    def in_namespace(self):
        """Commands run with the staged installation as /usr/local."""
        local = os.path.join(self.stage, "usr", "local")
        return ["bwrap", "--dev-bind", "/", "/", "--bind", local, "/usr/local", "--die-with-parent"]

    def environment(self, home, data_dirs):
        return {
            "HOME": home,
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_RUNTIME_DIR": home,
            "XDG_DATA_DIRS": data_dirs,
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "LANG": "C.UTF-8",
            "QT_QPA_PLATFORM": "offscreen",
        }

    def home(self, name):
        home = os.path.join(self.work, name)
        os.makedirs(home)
        return home

    def user_entry(self, home):
        return os.path.join(home, ".local", "share", "thumbnailers", APP_ID + ".thumbnailer")

    def check_thumbnail(self, what, home, data_dirs, namespace):
        png = os.path.join(self.work, what.replace(" ", "-") + ".png")
        command = [sys.executable, os.path.abspath(__file__), "--factory", self.map, png]
        done = subprocess.run(
            (self.in_namespace() if namespace else []) + command,
            env=self.environment(home, data_dirs),
            stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
            text=True,
        )
        if done.returncode != 0:
            self.failures.append("%s: no thumbnail: %s" % (what, done.stdout.strip()))
            return
        faults = corner_faults(png, CORNERS)
        if faults:
            self.failures.append("%s: %s" % (what, "; ".join(faults)))
        else:
            print("ok: %s: 128 x 128 thumbnail, corners as the map" % what)

    def start_editor(self, program, home, data_dirs, namespace):
        """Starts the editor, waits for its registration to be written, and ends it."""
        icon = os.path.join(
            home, ".local", "share", "icons", "hicolor", "256x256", "mimetypes",
            APP_ID + "-document.png")
        editor = subprocess.Popen(
            (self.in_namespace() if namespace else []) + [program],
            env=self.environment(home, data_dirs),
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            start_new_session=True,
        )
        deadline = time.monotonic() + 60
        while not os.path.exists(icon) and editor.poll() is None and time.monotonic() < deadline:
            time.sleep(0.1)
        registered = os.path.exists(icon)
        if editor.poll() is None:
            os.killpg(editor.pid, signal.SIGTERM)
            try:
                editor.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(editor.pid, signal.SIGKILL)
                editor.wait()
        if not registered:
            self.failures.append("%s wrote no registration" % program)
        return registered

    def run(self):
        subprocess.run(
            [self.args.cmake, "--install", self.args.build_dir, "--prefix", "/usr/local"],
            env=dict(os.environ, DESTDIR=self.stage),
            stdout=subprocess.DEVNULL,
            check=True,
        )
        # The installed tree: the system-wide entry, no user's entry.
        self.check_thumbnail("installed", self.home("installed"), "/usr/local/share:/usr/share",
                             namespace=True)

        # An editor under /usr whose share files were not installed: its own entry serves.
        home = self.home("per-user")
        if self.start_editor("/usr/local/bin/tarnwell", home, "/usr/share", namespace=True):
            if os.path.exists(self.user_entry(home)):
                self.check_thumbnail("per-user entry", home, "/usr/share", namespace=True)
            else:
                self.failures.append("an editor under /usr wrote no user's thumbnailer entry")

        # The build tree's editor: no entry that cannot work.
        home = self.home("build-tree")
        program = os.path.join(self.args.build_dir, "bin", "tarnwell")
        if self.start_editor(program, home, "/usr/share", namespace=False):
            if os.path.exists(self.user_entry(home)):
                self.check_thumbnail("build tree's entry", home, "/usr/share", namespace=False)
            else:
                print("ok: the build tree's editor wrote no user's thumbnailer entry")
        for failure in self.failures:
            print("FAILED: " + failure)
        return 1 if self.failures else 0


def bwrap_unavailable():
    """Why bubblewrap cannot run a sandbox as the factory makes it here, or None."""
    if shutil.which("bwrap") is None:
        return None  # a missing package is a failure, not a reason to skip
    done = subprocess.run(
        ["bwrap", "--ro-bind", "/usr", "/usr", "--symlink", "usr/lib", "/lib",
         "--symlink", "usr/lib64", "/lib64", "--symlink", "usr/bin", "/bin",
         "--proc", "/proc", "--dev", "/dev", "--unshare-all", "--die-with-parent", "/usr/bin/true"],
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        text=True,
    )
    return None if done.returncode == 0 else done.stdout.strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--factory", nargs=2, metavar=("MAP", "PNG"))
    parser.add_argument("--corners", nargs="+", metavar="PNG X,Y=GREY")
    parser.add_argument("--build-dir")
    parser.add_argument("--cmake", default="cmake")
    args = parser.parse_args()
    if args.factory:
        return factory(*args.factory)
    if args.corners:
        corners = {}
        for point in args.corners[1:]:
            place, grey = point.split("=")
            x, y = place.split(",")
            corners[(int(x), int(y))] = int(grey)
        faults = corner_faults(args.corners[0], corners)
        print("; ".join(faults) if faults else "128 x 128, corners as the map")
        return 1 if faults else 0
    if shutil.which("bwrap") is None:
        print("FAILED: bwrap is not installed (package bubblewrap)")
        return 1
    reason = bwrap_unavailable()
    if reason is not None:
        print("SKIPPED: bubblewrap cannot make its namespaces here: " + reason)
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="tarnwell-factory.") as work:
        return Run(args, work).run()


if __name__ == "__main__":
    sys.exit(main())
