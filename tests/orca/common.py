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


def said_lines(said_file):
    """What the speech synthesizer was given so far, one utterance a line."""
    with open(said_file, encoding="utf-8", errors="replace") as f:
        return [line.strip() for line in f if line.strip()]


def translations(po_file):
    """A PO file's translated messages by (context, Czech text); fuzzy ones are not."""
    import polib
    return {(entry.msgctxt, entry.msgid): entry.msgstr for entry in polib.pofile(po_file)
            if not entry.obsolete and entry.msgstr and "fuzzy" not in entry.flags}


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


def application_locale(pid):
    """The locale that the program of process `pid` gives over AT-SPI: its Application
    interface's Locale, which is what Qt's bridge reports (libatspi reads the Accessible
    interface's, which Qt does not have)."""
    from gi.repository import Gio, GLib
    address = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                              "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                             capture_output=True, text=True, check=True).stdout.strip()
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)

    def call(name, path, interface, method, arguments):
        return bus.call_sync(name, path, interface, method, arguments, None, Gio.DBusCallFlags.NONE, 5000,
                             None).unpack()

    names = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames", None)[0]
    for name in names:
        if not name.startswith(":"):
            continue
        try:
            owner = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)))[0]
        except GLib.Error:
            continue
        if owner == pid:
            return call(name, "/org/a11y/atspi/accessible/root", "org.freedesktop.DBus.Properties", "Get",
                        GLib.Variant("(ss)", ("org.a11y.atspi.Application", "Locale")))[0]
    return None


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


def field_named(app, name):
    """The calculator's field with exactly that accessible name."""
    return wait_until(lambda: descendant(
        app, lambda a: a.get_role() == Atspi.Role.TEXT and a.get_name() == name), 30)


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
