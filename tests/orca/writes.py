#!/usr/bin/env python3
"""An assistive technology that writes into the fields over AT-SPI's EditableText (as an
on-screen keyboard, dictation or a scripting tool does) gets what a pupil's own edits get:
text in through the field's paste (comma mended, recalculated), no letters, and no change
to the computed field. Qt's bus adaptor answers every such call with success, so a refusal
shows in the text, which stays as it was, and beforehand in the field's read-only state."""

from common import Atspi, application, check, field, finish, text_of, wait_until

app = application()
check(app is not None, "the calculator is on the accessibility bus")
t1, t2, eta = field(app, "T₁"), field(app, "T₂"), field(app, "η")


def shows(expected):
    """Whether the three fields come to hold `expected` (T₁, T₂, η)."""
    return wait_until(lambda: tuple(text_of(f) for f in (t1, t2, eta)) == expected, 10) is not None


def write(what, accessible, call, expected):
    answer = call(accessible)
    check(shows(expected), f"{what}: fields {expected} (the call answered {answer})")


states = eta.get_state_set()
check(states.contains(Atspi.StateType.READ_ONLY), "the computed field says it is read-only")
check(not t1.get_state_set().contains(Atspi.StateType.READ_ONLY), "T₁ is not read-only")

write("T₂ set to 300", t2, lambda a: a.set_text_contents("300"), ("", "300", ""))
write("T₁ set to 500 is recalculated", t1, lambda a: a.set_text_contents("500"), ("500", "300", "40,00"))
write("the computed field keeps its result", eta, lambda a: a.set_text_contents("abc"), ("500", "300", "40,00"))
write("nor takes digits", eta, lambda a: a.insert_text(0, "1", 1), ("500", "300", "40,00"))
write("nor a deletion", eta, lambda a: a.delete_text(0, 5), ("500", "300", "40,00"))
write("no letters into T₁", t1, lambda a: a.set_text_contents("abc"), ("500", "300", "40,00"))
write("no letter inserted into T₂", t2, lambda a: a.insert_text(1, "z", 1), ("500", "300", "40,00"))
write("a comma is mended as in a paste", t2, lambda a: a.set_text_contents("93,73"), ("500", "93.73", "81,25"))
write("deleting T₂ empties the result", t2, lambda a: a.delete_text(0, 5), ("500", "", ""))
write("inserting digits is recalculated", t2, lambda a: a.insert_text(0, "250", 3), ("500", "250", "50,00"))
write("a digit inserted at an offset", t1, lambda a: a.insert_text(0, "1", 1), ("1500", "250", "83,33"))
finish()
