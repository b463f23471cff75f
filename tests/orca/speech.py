#!/usr/bin/env python3
"""What a blind pupil hears from Orca: the window and its focused control as soon as it
becomes active, a Tab pressed at once, the name of each field that Tab enters, and the new
result once typing pauses, while the focus stays in the field being typed into.

speech.py SAID FOCUS: SAID is the file to which the speech synthesizer appends each utterance,
FOCUS the one to which dbus-monitor writes the focus events on the accessibility bus.
Key echoes interrupt what was being said, so the checks look for words among what Orca
said after a step, and at its last words."""

import subprocess
import sys
import time

from common import (Atspi, application, calculator_window, check, descendant, field, finish, focused,
                    wait_until, x_focus, xdotool)

said_file, focus_file = sys.argv[1], sys.argv[2]


def said():
    with open(said_file, encoding="utf-8", errors="replace") as f:
        return [line.strip() for line in f if line.strip()]


def heard_at(mark, words, seconds=30):
    """When Orca says `words` (within one utterance) after the first `mark` utterances, to a
    few hundredths of a second; None if it has not within `seconds`."""
    if wait_until(lambda: any(words in line for line in said()[mark:]), seconds, step=0.02) is None:
        return None
    return time.monotonic()


def focus_events():
    with open(focus_file, encoding="utf-8", errors="replace") as f:
        return sum(1 for line in f if line.startswith("signal") and "member=Focus" in line)


def said_since(mark, words, seconds=30):
    """Whether Orca says `words` (within one utterance) after the first `mark` utterances."""
    return heard_at(mark, words, seconds) is not None


# Orca is up before the program starts (run.sh), and the program makes its window active.
check(wait_until(lambda: said(), 60) is not None, "Orca speaks")
mark = len(said())
window = calculator_window()
check(window is not None and wait_until(lambda: x_focus() == window, 30) is not None,
      "the calculator is shown and active")
active = time.monotonic()
name_at = heard_at(mark, "Účinnost Carnotova stroje")
control_at = heard_at(mark, "rádiové tlačítko")
check(name_at is not None, "the window is announced by its name")
check(control_at is not None, "and the variant's radio button that has the focus")
if name_at and control_at:
    print(f"figure: Orca said the window's name {name_at - active:.1f} s and its focused control "
          f"{control_at - active:.1f} s after the calculator became active", flush=True)
# Orca works through every event it is sent before it says a word: the activation tells it
# of the focused control once, not once for each of the window's widgets, which kept it
# silent for seconds.
check(focus_events() == 1, f"one focus event as the window becomes active ({focus_events()})")
app = application()
check(app is not None, "the calculator is on the accessibility bus")
t1, t2 = field(app, "T₁"), field(app, "T₂")
panel = descendant(app, lambda a: a.get_role() == Atspi.Role.FRAME and a.get_name().startswith("Účinnost"))
check(panel is not None, "the calculator's window is on the accessibility bus")
if panel is None and app is not None:
    for i in range(app.get_child_count()):
        child = app.get_child_at_index(i)
        print(f"      window {i}: {child.get_role_name() if child else None} {child.get_name() if child else ''!r}",
              flush=True)

# Away to another program's window and back, and Tab at once, before Orca has said a word:
# the Tab is heard, and the activation and the Tab are one focus event each for Orca to
# work through.
other = subprocess.Popen(["xlogo", "-geometry", "100x100+0+0"])
try:
    elsewhere = wait_until(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "xlogo"],
                                                  capture_output=True, text=True).stdout.split(), 30)
    check(elsewhere is not None, "another program's window is shown")
    xdotool("windowfocus", "--sync", elsewhere[0])
    check(wait_until(lambda: not panel.get_state_set().contains(Atspi.StateType.ACTIVE), 30) is not None,
          "the calculator is no longer active")
    mark = len(said())
    before = focus_events()
    xdotool("windowfocus", "--sync", window)
    xdotool("key", "Tab")
    check(said_since(mark, "teplota ohřívače"), "a Tab pressed as the calculator becomes active says T₁'s name")
    check(wait_until(lambda: focused(t1), 10) is not None, "T₁ has the focus")
    check(focus_events() - before == 2, f"one focus event each for the activation and the Tab "
                                         f"({focus_events() - before})")
finally:
    other.terminate()
    other.wait()
xdotool("type", "--delay", "120", "600")

mark = len(said())
xdotool("key", "Tab")
check(said_since(mark, "teplota chladiče"), "Tab into T₂ says its name")
xdotool("type", "--delay", "120", "300")
check(said_since(mark, "Účinnost 50,00 %"), "the result is said once typing pauses")
check(wait_until(lambda: "Účinnost 50,00 %" in said()[-1], 10) is not None,
      "the result is the last thing said")
check(focused(t2), "the focus stays in T₂")

mark = len(said())
xdotool("key", "shift+Tab")
check(said_since(mark, "teplota ohřívače"), "Shift+Tab back into T₁ says its name")
check(said_since(mark, "600"), "and reads its text whole")

# A click is left out: Orca 43 takes the focus from the application itself when it handles
# the mouse button, and when the field has the focus by then it moves there without a word,
# whatever the application reports; which comes first is a race in Orca. The field reports a
# click's focus as it reports Tab's (tst_accessibility, enteringAFieldReportsTheFocusFirst).

# Beside it, a GTK dialog on the same desktop, timed the same way from its activation: what
# a pupil is used to hearing. A figure only, printed with the calculator's.
dialog = subprocess.Popen(["zenity", "--entry", "--title", "Dialog GTK", "--text", "Zadejte číslo"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    shown = wait_until(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Dialog GTK$"],
                                              capture_output=True, text=True).stdout.split(), 30)
    check(shown is not None, "a GTK dialog is shown beside the calculator")
    mark = len(said())
    xdotool("windowfocus", "--sync", shown[0])
    active = time.monotonic()
    name_at = heard_at(mark, "Dialog GTK", 10)
    control_at = heard_at(mark, "Zadejte číslo", 10)
    print("figure: Orca said a GTK dialog's name "
          + (f"{name_at - active:.1f} s" if name_at else "not within 10 s")
          + " and its focused field " + (f"{control_at - active:.1f} s" if control_at else "not within 10 s")
          + " after it became active", flush=True)
finally:
    dialog.terminate()
    dialog.wait()

print("Orca said:", *said(), sep="\n  ")
finish()
