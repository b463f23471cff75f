"""What the screen-reader tests share: waiting for a condition, the keyboard through the
X server, and the calculator as the accessibility bus shows it."""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

FAILURES = []


def check(condition, message):
    print(("ok    " if condition else "FAIL  ") + message, flush=True)
    if not condition:
        FAILURES.append(message)
    return condition


def finish():
    if FAILURES:
        print(f"{len(FAILURES)} failed:", *FAILURES, sep="\n  ")
        sys.exit(1)


def wait_until(condition, seconds=30.0, step=0.1):
    """The condition's first true value, or None once `seconds` have passed."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            return None
        time.sleep(step)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout


def calculator_window():
    """The X window of the calculator panel, the one 688 pixels wide, once it is shown."""
    def find():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "carnot"],
                               capture_output=True, text=True).stdout.split()
        for window in found:
            geometry = xdotool("getwindowgeometry", window)
            if "688x376" in geometry:
                return window
        return None
    return wait_until(find, 60)


def application(name="carnot"):
    """The program on the accessibility bus, once it has registered there."""
    def find():
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name:
                return app
        return None
    return wait_until(find, 60)


def descendant(root, predicate):
    if predicate(root):
        return root
    for i in range(root.get_child_count()):
        child = root.get_child_at_index(i)
        if child is not None:
            found = descendant(child, predicate)
            if found is not None:
                return found
    return None


def field(app, name_start):
    """The calculator's field whose accessible name starts with `name_start` ("T₁", "η")."""
    return wait_until(lambda: descendant(
        app, lambda a: a.get_role() == Atspi.Role.TEXT and a.get_name().startswith(name_start)), 30)


def text_of(accessible):
    text = accessible.get_text_iface()
    return text.get_text(0, text.get_character_count())


def focused(accessible):
    return accessible.get_state_set().contains(Atspi.StateType.FOCUSED)


def x_focus():
    """The X window that has the input focus (there is no window manager to ask)."""
    return subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True).stdout.strip()


if __name__ == "__main__" and sys.argv[1:2] == ["wait-for-application"]:
    sys.exit(0 if application(sys.argv[2]) is not None else 1)
