#!/usr/bin/env python3
"""Writes the Czech installer (carnot.msi.new) and one for every other language, carnot-<code>.msi, in
the way Windows installers are translated: one package per language, each with its own
language, codepage and Start-menu shortcuts' names, the same product and UpgradeCode. The
languages are windows/languages.py's.

    make_msi.py WXS PO_DIR OUTPUT_DIR WIXL_ARGUMENT...

The folder holds what the .wxs file names (wixl finds them relative to it). Debian's wixl
(0.101) writes its tables with no codepage, drops any string with a letter outside ASCII
and stops on such a shortcut name, so wixl builds each package with ASCII stand-ins for the
names (the Czech ones where they are ASCII, else the shortcuts' Ids) and msibuild then sets the
database's codepage, writes the translated names, which it stores in that codepage, and
the summary's language. The Czech package is made the same way, as carnot.msi.new.
Needs Debian's python3-polib."""

import os
import re
import subprocess
import sys
import tempfile

from languages import CZECH, LANGUAGES, translated, translations


def sql(text):
    return "'" + text.replace("'", "''") + "'"


def main():
    wxs, po_dir, out = sys.argv[1:4]
    wixl = sys.argv[4:]
    with open(wxs, encoding="utf-8") as f:
        source = f.read()
    shortcuts = re.findall(r'<Shortcut Id="([^"]+)" Name="([^"]+)"', source)
    if not shortcuts or source.count('Language="1029"') != 1 or source.count('Languages="1029"') != 1:
        sys.exit(f"make_msi.py: {wxs} has not the Czech product, package and shortcuts it expects")
    for code, po in [(CZECH, None), *translations(po_dir)]:
        language, codepage = LANGUAGES[code]
        text = source.replace('Language="1029"', f'Language="{language}"') \
                     .replace('Languages="1029"', f'Languages="{language}"')
        # wixl stops on a name outside ASCII: it gets the shortcut's Id meanwhile.
        for shortcut, czech in shortcuts:
            if not czech.isascii():
                text = text.replace(f'<Shortcut Id="{shortcut}" Name="{czech}"',
                                    f'<Shortcut Id="{shortcut}" Name="{shortcut}"')
        # build.sh moves the Czech one into place.
        msi = os.path.join(out, "carnot.msi.new" if code == CZECH else f"carnot-{code}.msi")
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".wxs", dir=out, delete=False) as f:
            f.write(text)
        try:
            subprocess.run(["wixl", *wixl, "-o", msi + ".new", f.name], check=True, cwd=out)
        finally:
            os.remove(f.name)
        names = [(shortcut, czech if code == CZECH else translated(po, czech)) for shortcut, czech in shortcuts]
        localise(msi + ".new", language, codepage, names)
        os.replace(msi + ".new", msi)

def localise(msi, language, codepage, names):
    """Sets the package's codepage, its shortcuts' names and its summary's language."""
    with tempfile.TemporaryDirectory() as work:
        forced = os.path.join(work, "_ForceCodepage.idt")
        with open(forced, "w", newline="\r\n") as f:
            f.write(f"\n\n{codepage}\t_ForceCodepage\n")
        subprocess.run(["msibuild", msi, "-i", forced], check=True)
    for shortcut, name in names:
        try:
            name.encode(f"cp{codepage}")
        except UnicodeEncodeError:
            sys.exit(f"make_msi.py: \"{name}\" has a letter codepage {codepage} lacks")
        subprocess.run(["msibuild", msi, "-q",
                        f"UPDATE Shortcut SET Name = {sql(name)} "
                        f"WHERE Shortcut = {sql(shortcut)}"], check=True)
    # wixl's summary names English as the package's language whatever the .wxs says;
    # the same summary, with the package's own.
    summary = subprocess.run(["msiinfo", "suminfo", msi], check=True, capture_output=True, text=True).stdout
    fields = dict(line.split(": ", 1) for line in summary.splitlines() if ": " in line)
    platform = fields["Template"].split(";")[0]
    revision = fields["Revision number (UUID)"]
    subprocess.run(["msibuild", msi, "-s", fields["Subject"], fields["Author"],
                    f"{platform};{language}", revision], check=True)

if __name__ == "__main__":
    main()
