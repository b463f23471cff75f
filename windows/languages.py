"""The languages of the Windows program's files, in the order its version information lists
them: each with its Windows language identifier and the ANSI codepage that holds its letters
(an installer's tables are in one). Czech is the source; every other language is a PO file
in po/, and a new one needs its row here. The pseudo-language checks layouts on screen and
has no place in the files."""

import os
import sys

CZECH = "cs"
LANGUAGES = {
    "cs": (0x0405, 1250),
    "sk": (0x041B, 1250),
    "en": (0x0409, 1252),
    "uk": (0x0422, 1251),
}
LEFT_OUT = {"qps"}


def translations(po_dir):
    """Each translated language's code and PO file, in the order above."""
    import polib   # Debian's python3-polib

    codes = []
    for path in sorted(os.listdir(po_dir)):
        code, extension = os.path.splitext(path)
        if extension != ".po" or code in LEFT_OUT:
            continue
        if code not in LANGUAGES:
            sys.exit(f"po/{path} has no Windows language and codepage in windows/languages.py")
        codes.append(code)
    for code in sorted(codes, key=list(LANGUAGES).index):
        yield code, polib.pofile(os.path.join(po_dir, f"{code}.po"))


def translated(po, czech):
    """The PO file's translation of a Czech message without a context; none is an error."""
    entry = po.find(czech, by="msgid", msgctxt=None)
    if entry is None or not entry.msgstr or entry.fuzzy:
        sys.exit(f"{po.fpath} does not translate \"{czech}\"")
    return entry.msgstr
