#!/usr/bin/env python3
"""The practice panel as an assistive technology reads it over AT-SPI from the real program
(carnot --practice=4821) in a language: the window's title; the level buttons, the class code
with its code, the answer field and the buttons by their names; the problem read whole, its
words the description of the text named "Zadání"; and the feedback's words, the description
of the text named "Hodnocení", once an empty answer is checked with Enter. (That the feedback
is said once per check is tst_practice_window's eachCheckIsSaidOnce.)

practice_names.py CODE PO: CODE the language ("cs", "uk"), PO that language's translations
(po/CODE.po; "-" for Czech, the source language, whose texts are the msgids)."""

import sys

from common import (Atspi, application, calculator_window, check, descendant, finish, text_of, translations,
                    wait_until, x_focus, xdotool)

code, po_file = sys.argv[1], sys.argv[2]
catalog = translations(po_file) if po_file != "-" else {}


def translated(czech):
    if code == "cs":
        return czech
    text = catalog.get(("practice", czech))
    check(text is not None, f"{code}.po translates {czech!r}")
    return text or czech


def named(role, name):
    return wait_until(lambda: descendant(app, lambda a: a.get_role() == role and a.get_name() == name), 30)


app = application()
if not check(app is not None, "the program is on the accessibility bus"):
    finish()

title = translated("Carnot – procvičování")
check(named(Atspi.Role.FRAME, title) is not None, f"the window is named {title!r}")
for level in range(1, 5):
    name = translated(f"Úroveň {level}")
    check(named(Atspi.Role.RADIO_BUTTON, name) is not None, f"a radio button is named {name!r}")
for czech in ("Zkontrolovat", "Ukázat řešení", "Další úloha", "Kalkulačka"):
    name = translated(czech)
    check(named(Atspi.Role.PUSH_BUTTON, name) is not None, f"a button is named {name!r}")

code_field = named(Atspi.Role.TEXT, translated("Kód třídy"))
if check(code_field is not None, "the class code's field is named"):
    check(text_of(code_field) == "4821", f"it holds the round's code (it holds {text_of(code_field)!r})")

problem = wait_until(lambda: descendant(app, lambda a: a.get_name() == translated("Zadání")
                                        and a.get_role() != Atspi.Role.TEXT), 30)
if check(problem is not None, "the problem is named"):
    words = problem.get_description()
    check("T₁" in words and "=" in words and words.rstrip().endswith("?"),
          f"its description is the whole problem ({words!r})")

answer = named(Atspi.Role.TEXT, translated("Odpověď"))
if check(answer is not None, "the answer field is named"):
    # The keys go where the X server's focus is: the panel's window, which takes it itself.
    window = calculator_window()
    check(window is not None and wait_until(lambda: x_focus() == window, 30) is not None,
          "the practice panel has the keyboard")
    answer.get_component_iface().grab_focus()
    check(wait_until(lambda: answer.get_state_set().contains(Atspi.StateType.FOCUSED), 10) is not None,
          "the answer field takes the focus")
    xdotool("key", "Return")
    empty = translated("Nejdřív napište odpověď.")

    def shown():
        feedback = descendant(app, lambda a: a.get_name() == translated("Hodnocení"))
        if feedback is None:
            return False
        feedback.clear_cache()
        return feedback.get_description() == empty
    check(wait_until(shown, 20) is not None, f"the feedback's description is {empty!r}")

finish()
