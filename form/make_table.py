#!/usr/bin/env python3
"""Compiles the translations into the core: writes a C++ source with every language's
messages, from po/carnot.pot and po/<code>.po, for form/translations.h.

    make_table.py WORDS_H PO_DIR OUTPUT [CODE]

With a language's CODE, the table holds that language's messages only and every other
language's table is empty, so that a program built for one language carries no other's
words (the web page links one such table per language); without it, every language's.

The languages and their order are those of kLanguages in WORDS_H. Czech is the source and
needs no file. The pseudo-language ("qps") is made from the template here: every message a
third longer and with accents, its {values} and formulas' symbols kept, so that a layout that
cannot take longer words shows it. A message a language lacks, or has marked fuzzy, is left
out (the program then shows the Czech); po/check.py fails the tests for it."""

import os
import re
import sys

import polib

from generated import write_if_changed

SUBSCRIPTS = "₀₁₂₃₄₅₆₇₈₉"
ACCENTED = dict(zip(
    "aAcCdDeEgGhHiIjJkKlLnNoOrRsStTuUwWyYzZ",
    "åÅçÇđĐéÉĝĜĥĤîÎĵĴķĶļĻñÑöÖŕŔşŞţŢûÛŵŴýÝžŽ"))


def pseudo(text):
    """Every run of letters gets one letter in three doubled; letters become accented ones,
    except a letter a subscript or a value belongs to."""
    out = []
    i = 0
    run = 0
    while i < len(text):
        c = text[i]
        if c == "{":
            end = text.index("}", i)
            out.append(text[i:end + 1])
            i = end + 1
            run = 0
            continue
        following = text[i + 1] if i + 1 < len(text) else ""
        if c.isalpha() and not (following and following in SUBSCRIPTS):
            shown = ACCENTED.get(c, c)
            out.append(shown)
            run += 1
            if run % 3 == 0:
                out.append(shown)
        else:
            out.append(c)
            run = 0
        i += 1
    return "".join(out)


def shown(entry):
    """Whether the program shows the message. The core's messages come without a source
    reference (form/make_pot writes none); those with one are the menu entry's, the
    AppStream data's and the Windows installer's, which xgettext took from packaging/ and
    windows/carnot.wxs and the program never shows."""
    return not entry.obsolete and not entry.occurrences


def utf16_key(entry):
    return (entry[0].encode(), entry[1].encode("utf-16-be"))


def literal(text, prefix="u"):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
    return f'{prefix}"{escaped}"'


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    words_h, po_dir, output = sys.argv[1:4]
    codes = re.findall(r'\{Language::\w+, "([\w-]+)"', open(words_h, encoding="utf-8").read())
    only = sys.argv[4] if len(sys.argv) == 5 else None
    if only is not None and only not in codes:
        sys.exit(f"make_table.py: {only} is not a language of {words_h}")
    template = polib.pofile(f"{po_dir}/carnot.pot")
    lines = ["// Written by form/make_table.py from po/*.po: do not edit.",
             '#include "form/translations.h"', "", "namespace form::detail {", "namespace {", ""]
    tables = []
    for code in codes:
        entries = []
        if only is not None and code != only:
            pass   # another language's table stays empty
        elif code == "qps":
            entries = [(e.msgctxt or "", e.msgid, pseudo(e.msgid)) for e in template if shown(e)]
        elif code != "cs" and os.path.exists(f"{po_dir}/{code}.po"):
            for e in polib.pofile(f"{po_dir}/{code}.po"):
                if e.msgstr and not e.fuzzy and shown(e):
                    entries.append((e.msgctxt or "", e.msgid, e.msgstr))
        entries.sort(key=utf16_key)
        name = f"k{code.capitalize()}"
        tables.append(name)
        lines.append(f"const Translation {name}[] = {{")
        for context, czech, text in entries:
            lines.append(f"    {{{literal(context, '')}, {literal(czech)}, {literal(text)}}},")
        if not entries:
            lines.append('    {"", u"", u""},')
        lines.append("};")
        lines.append("")
    lines.append("} // namespace")
    lines.append("")
    lines.append("const std::span<const Translation> kTranslations[kLanguageCount] = {")
    for code, name in zip(codes, tables):
        lines.append(f"    std::span<const Translation>({name}){'.first(0)' if code == 'cs' else ''},")
    lines.append("};")
    lines.append("")
    lines.append("} // namespace form::detail")
    write_if_changed(output, "\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
