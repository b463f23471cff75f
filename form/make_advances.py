#!/usr/bin/env python3
"""Writes the advance widths of the panel's and the diagram's typefaces as a C++ source, for
form/advances.h: the core lays out the captions and the diagram's words of every language
from them, with no font at run time.

    make_advances.py OUTPUT PO_DIR NARROW.ttf SYMBOL.ttf SYMBOL_ITALIC.ttf DIAGRAM.ttf

The characters are the Latin, Greek and Cyrillic letters the languages use, the punctuation
around them, and every character of po/*.po, so that a new translation's letter is measured
as soon as it is written. Each face keeps its advances in font units with its em and its
line metrics (the OS/2 table's Windows ascent and descent, which Qt and GDI both use);
form/layout.cpp scales them to pixels. Kerning is left out: the translated captions are
drawn without it."""

import glob
import sys

from fontTools.ttLib import TTFont

from generated import write_if_changed

RANGES = [
    (0x0020, 0x007E),   # ASCII
    (0x00A0, 0x017F),   # Latin-1 and Latin Extended-A: Czech, Slovak, the pseudo-language
    (0x02BC, 0x02BC),   # the Ukrainian apostrophe
    (0x0391, 0x03C9),   # Greek
    (0x0400, 0x045F),   # Cyrillic
    (0x0490, 0x0491),   # Ukrainian Ґ ґ
    (0x2010, 0x2026),   # dashes, quotation marks, ellipsis
    (0x2080, 0x2089),   # subscript digits: the diagram's T₁, Q₂
    (0x2192, 0x2192),   # rightwards arrow
    (0x2208, 0x2208),   # element of
    (0x2212, 0x2212),   # minus
]

FACES = ["kNarrow", "kSymbol", "kSymbolItalic", "kDiagram"]


def wanted(po_dir):
    characters = set()
    for first, last in RANGES:
        characters.update(range(first, last + 1))
    for path in sorted(glob.glob(f"{po_dir}/*.po")) + [f"{po_dir}/carnot.pot"]:
        with open(path, encoding="utf-8") as f:
            characters.update(ord(c) for c in f.read() if 0x20 <= ord(c) <= 0xFFFF)
    return sorted(characters)


def face(name, path, characters):
    font = TTFont(path, lazy=True)
    cmap = font.getBestCmap()
    hmtx = font["hmtx"]
    os2 = font["OS/2"]
    rows = [f"    {{0x{c:04X}, {hmtx[cmap[c]][0]}}}," for c in characters if c in cmap]
    return ([f"const Advance {name}Advances[] = {{"] + rows + ["};"],
            f"const Face {name}{{{font['head'].unitsPerEm}, {os2.usWinAscent}, {os2.usWinDescent}, "
            f"{name}Advances}};")


def main():
    output, po_dir = sys.argv[1:3]
    fonts = sys.argv[3:]
    if len(fonts) != len(FACES):
        sys.exit(f"make_advances.py: {len(FACES)} font files wanted, {len(fonts)} given")
    characters = wanted(po_dir)
    lines = ["// Written by form/make_advances.py from the typefaces' files: do not edit.",
             '#include "form/advances.h"', "", "namespace form::panel::detail {", "", "namespace {", ""]
    faces = []
    for name, path in zip(FACES, fonts):
        table, definition = face(name, path, characters)
        lines += table + [""]
        faces.append(definition)
    lines += ["} // namespace", ""] + faces + ["", "} // namespace form::panel::detail"]
    write_if_changed(output, "\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
