#!/usr/bin/env python3
"""Prints the accessible tree (AT-SPI) of the program with process id PID as a screen reader
reads it, one JSON object per node: its path of child indexes, role, name, description,
states, the key binding of its first action, and its place on the screen.

    atspi_tree.py PID

Exits with status 3 when a node goes away while the tree is read (a window that is made or
undone meanwhile): the caller reads it again.
"""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

CHANGED = 3

STATES = {"enabled": Atspi.StateType.ENABLED, "focusable": Atspi.StateType.FOCUSABLE,
          "focused": Atspi.StateType.FOCUSED, "showing": Atspi.StateType.SHOWING}


def key_binding(node):
    try:
        return node.get_key_binding(0) if node.get_n_actions() > 0 else ""
    except Exception:  # a node without the action interface
        return ""


def extents(node):
    try:
        box = node.get_extents(Atspi.CoordType.SCREEN)
        return [box.x, box.y, box.width, box.height]
    except Exception:  # a node without the component interface
        return None


def walk(node, path, out):
    states = node.get_state_set()
    out.append({"path": path, "role": node.get_role_name(), "name": node.get_name(),
                "description": node.get_description(),
                "states": sorted(k for k, v in STATES.items() if states.contains(v)),
                "keys": key_binding(node), "extents": extents(node)})
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, path + [i], out)


def main():
    pid = int(sys.argv[1])
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            nodes = []
            try:
                walk(app, [], nodes)
            except GLib.GError as error:
                print(f"the tree changed while it was read: {error.message}", file=sys.stderr)
                return CHANGED
            for node in nodes:
                print(json.dumps(node, ensure_ascii=False))
            return 0
    print(f"no application with process id {pid} on the accessibility bus", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
