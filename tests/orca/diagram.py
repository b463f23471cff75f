#!/usr/bin/env python3
"""The diagram that --diagram adds, as an assistive technology finds it over AT-SPI: one
image named "Diagram" among the program's windows, never focusable, whose description says
the result as its field shows it and the split of the heat in words with the result field's own digits, and follows the result
as the fields change."""

from common import Atspi, application, check, descendant, field, finish, text_of, wait_until

SENTENCE = "η = {0} %. Z tepla Q₁ odebraného ohřívači se {0} % mění v práci W a {1} % odchází do chladiče jako teplo Q₂"

app = application()
check(app is not None, "the calculator is on the accessibility bus")
diagram = wait_until(lambda: descendant(
    app, lambda a: a.get_role() == Atspi.Role.IMAGE and a.get_name() == "Diagram"), 30)
check(diagram is not None, "an image named Diagram")
if diagram is None:
    finish()
check(diagram.get_child_count() == 0, "one image, with nothing inside to walk")
check(not diagram.get_state_set().contains(Atspi.StateType.FOCUSABLE), "the diagram never takes the focus")
check(diagram.get_description() != "", "before any number the description says why there is no split")

t1, t2, eta = field(app, "T₁"), field(app, "T₂"), field(app, "η")


def described(t1_text, t2_text, work, heat):
    t1.set_text_contents(t1_text)
    t2.set_text_contents(t2_text)
    expected = SENTENCE.format(work, heat)
    said = wait_until(lambda: diagram.get_description() == expected, 10)
    check(said is not None, f"T₁ {t1_text}, T₂ {t2_text}: described as '{diagram.get_description()}'")
    check(work == text_of(eta), f"the description holds the result field's {text_of(eta)}")


described("600", "300", "50,00", "50,00")
described("800", "200", "75,00", "25,00")
described("500", "300", "40,00", "60,00")
finish()
