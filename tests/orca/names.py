#!/usr/bin/env python3
"""The calculator's names in the pupil's language, as an assistive technology reads them
over AT-SPI from the real program started in another language than Czech: the window's
title, a field's and a radio button's name and description, the play button's description
with the commentary's whole text, and the application's locale, which tells a screen reader
the language to speak them in.

names.py CODE PO PID: CODE is the language the program was started in ("sk", "uk"), PO that
language's translations (po/CODE.po), from which every expected text is taken (the Czech
source text of each is its msgid), PID the program's process."""

import re
import sys

from common import Atspi, application, application_locale, check, descendant, finish, translations, wait_until

code, po_file, pid = sys.argv[1], sys.argv[2], int(sys.argv[3])
catalog = translations(po_file)


def translated(czech, context=None):
    """The translation of one Czech message; the test fails where the PO file lacks it."""
    text = catalog.get((context, czech))
    check(text is not None, f"{code}.po translates {czech!r}")
    return text or czech


def named(role, name):
    """The accessible of the role with exactly that name, once the program shows it."""
    return wait_until(lambda: descendant(app, lambda a: a.get_role() == role and a.get_name() == name), 30)


def names_of(role):
    found = []

    def walk(accessible):
        if accessible.get_role() == role:
            found.append(accessible.get_name())
        for i in range(accessible.get_child_count()):
            child = accessible.get_child_at_index(i)
            if child is not None:
                walk(child)
    walk(app)
    return found


def same_control(what, role, name, description_czech):
    found = named(role, name)
    if not check(found is not None, f"{what} is named {name!r} (found {names_of(role)})"):
        return None
    description = translated(description_czech)
    check(found.get_description() == description,
          f"{what} is described as {description!r} (found {found.get_description()!r})")
    return found


app = application()
if not check(app is not None, "the calculator is on the accessibility bus"):
    finish()

# The application's locale is the language's, whatever the regional settings (Czech here):
# AT-SPI gives it as a POSIX locale name, "uk_UA" or "uk".
locale = application_locale(pid) or ""
check(re.fullmatch(re.escape(code) + r"([_-][A-Za-z]+)?(\..*)?", locale) is not None,
      f"the application's locale over AT-SPI is the language's ({locale!r})")

title = translated("Účinnost Carnotova stroje")
check(named(Atspi.Role.FRAME, title) is not None, f"the window is named {title!r}")

t1_czech = "T₁ – teplota ohřívače [K]"
t1_name = translated(t1_czech)
check(t1_name != t1_czech, "T₁'s name differs from the Czech, so that its check tells")
same_control("the T₁ field", Atspi.Role.TEXT, t1_name, "Teplota ohřívače v kelvinech, větší než 0 a nejvýše 4000")
same_control("the second variant's radio button", Atspi.Role.RADIO_BUTTON, translated("Známe T₁ a η"),
             "Zadáte teplotu ohřívače a účinnost, spočítá se teplota chladiče T₂")

# The play button's description: what it does, then the commentary's whole text in order,
# every cue as the language's captions show it.
play = named(Atspi.Role.PUSH_BUTTON, translated("Přehrát komentář"))
if check(play is not None, "the play button is named in the language"):
    description = play.get_description()
    heading_czech = "Text komentáře:"
    parts = [translated("Přehraje nahraný komentář od začátku"), translated(heading_czech, "commentary")]
    parts += [text for (context, czech), text in catalog.items()
              if context == "commentary" and czech != heading_czech]
    check(len(parts) > 3, f"{code}.po has the commentary's cues")
    at = 0
    for part in parts:
        found = description.find(part, at)
        if not check(found >= 0, f"the play button's description goes on with {part!r}"):
            print(f"      it is {description!r}", flush=True)
            break
        at = found + len(part)
finish()
