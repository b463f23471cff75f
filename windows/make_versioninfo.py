#!/usr/bin/env python3
"""Writes the string tables of carnot.exe's version information, which windows/carnot.rc.in
includes into its VERSIONINFO: one StringFileInfo block per language (Czech first, then
windows/languages.py's order), the title in each language from po/, and the Translation
value that lists them, so that Windows shows the file's description in the user's language.

    make_versioninfo.py OUTPUT PO_DIR VERSION CZECH_TITLE

The output is UTF-8, as carnot.rc declares its text to be.
Needs Debian's python3-polib."""

import sys

from languages import CZECH, LANGUAGES, translated, translations

UNICODE = 1200   # the strings' codepage: UTF-16


def quoted(text):
    return '"' + text.replace('"', '""') + '"'


def block(language, version, title):
    values = [
        ("CompanyName", "carnot"),
        ("FileDescription", title),
        ("FileVersion", version),
        ("InternalName", "carnot"),
        ("LegalCopyright", "GNU GPL 3 or later"),
        ("OriginalFilename", "carnot.exe"),
        ("ProductName", title),
        ("ProductVersion", version),
    ]
    return ([f'        BLOCK "{language:04X}{UNICODE:04X}"', "        BEGIN"]
            + [f"            VALUE {quoted(name)}, {quoted(value)}" for name, value in values]
            + ["        END"])


def main():
    output, po_dir, version, title = sys.argv[1:5]
    titles = [(LANGUAGES[CZECH][0], title)]
    titles += [(LANGUAGES[code][0], translated(po, title)) for code, po in translations(po_dir) if code != CZECH]
    lines = ["// Written by windows/make_versioninfo.py from po/: do not edit.",
             '    BLOCK "StringFileInfo"', "    BEGIN"]
    for language, text in titles:
        lines += block(language, version, text)
    lines += ["    END", '    BLOCK "VarFileInfo"', "    BEGIN",
              '        VALUE "Translation", ' + ", ".join(f"0x{language:04X}, {UNICODE}" for language, _ in titles),
              "    END"]
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
