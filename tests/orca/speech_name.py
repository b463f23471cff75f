#!/usr/bin/env python3
"""Orca reads the calculator in the pupil's language: with the program started in another
language than Czech (Orca itself speaks Czech here), the window is announced by its
translated title, and a Tab from the first radio button into T₁ says T₁'s translated name.

speech_name.py CODE PO SAID: CODE is the program's language, PO its translations (po/CODE.po),
SAID the file to which the speech synthesizer appends each utterance."""

import re
import sys

from common import (calculator_window, check, finish, focused, application, field_named, said_lines,
                    translations, wait_until, x_focus, xdotool)

code, po_file, said_file = sys.argv[1], sys.argv[2], sys.argv[3]
catalog = translations(po_file)
title = catalog.get((None, "Účinnost Carnotova stroje"))
t1_name = catalog.get((None, "T₁ – teplota ohřívače [K]"))
if not check(title is not None and t1_name is not None, f"{code}.po translates the title and T₁'s name"):
    finish()


def said_since(mark, words, seconds=30):
    """Whether one utterance after the first `mark` holds every one of `words`: Orca speaks
    a name's words as they are, its symbols and brackets perhaps in words of its own."""
    return wait_until(lambda: any(all(w in line for w in words) for line in said_lines(said_file)[mark:]),
                      seconds, step=0.05) is not None


def words_of(text):
    """A text's words of letters only: Orca reads "T₁" as a letter and a subscript."""
    return [word for word in re.findall(r"\w{2,}", text) if word.isalpha()]


check(wait_until(lambda: said_lines(said_file), 60) is not None, "Orca speaks")
mark = len(said_lines(said_file))
window = calculator_window()
check(window is not None and wait_until(lambda: x_focus() == window, 30) is not None,
      "the calculator is shown and active")
check(said_since(mark, words_of(title)), f"the window is announced as {title!r}")

app = application()
t1 = field_named(app, t1_name) if app is not None else None
check(t1 is not None, f"T₁ is named {t1_name!r} on the accessibility bus")
mark = len(said_lines(said_file))
xdotool("key", "Tab")
check(t1 is not None and wait_until(lambda: focused(t1), 10) is not None, "Tab moves the focus to T₁")
check(said_since(mark, words_of(t1_name)), f"Orca says T₁'s name {t1_name!r}")
print("Orca said:", *said_lines(said_file)[mark:], sep="\n  ")
finish()
