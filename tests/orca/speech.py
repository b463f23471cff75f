#!/usr/bin/env python3
"""What a blind pupil hears from Orca: the name of each field that Tab enters, and the new
result once typing pauses, while the focus stays in the field being typed into.

speech.py SAID: SAID is the file to which the speech synthesizer appends each utterance.
Key echoes interrupt what was being said, so the checks look for words among what Orca
said after a step, and at its last words."""

import sys

from common import application, calculator_window, check, field, finish, focused, wait_until, xdotool

said_file = sys.argv[1]


def said():
    with open(said_file, encoding="utf-8", errors="replace") as f:
        return [line.strip() for line in f if line.strip()]


def said_since(mark, words, seconds=30):
    """Whether Orca says `words` (within one utterance) after the first `mark` utterances."""
    return wait_until(lambda: any(words in line for line in said()[mark:]), seconds) is not None


check(wait_until(lambda: said(), 60) is not None, "Orca speaks")
window = calculator_window()
check(window is not None, "the calculator is shown")
app = application()
check(app is not None, "the calculator is on the accessibility bus")
t1, t2 = field(app, "T₁"), field(app, "T₂")

xdotool("windowfocus", "--sync", window)
check(said_since(0, "Účinnost Carnotova stroje"), "the window is announced by its name")
check(said_since(0, "rádiové tlačítko"), "and the variant's radio button that has the focus")

mark = len(said())
xdotool("key", "Tab")
check(said_since(mark, "teplota ohřívače"), "Tab into T₁ says its name")
check(wait_until(lambda: focused(t1), 10) is not None, "T₁ has the focus")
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

print("Orca said:", *said(), sep="\n  ")
finish()
