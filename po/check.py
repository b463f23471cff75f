#!/usr/bin/env python3
"""Checks the translations before they reach a pupil:

    check.py WORDS_H MAKE_POT

- msgfmt --check accepts every po/*.po without a word on stderr, header warnings included;
- every language of kLanguages in WORDS_H (but Czech, the source, and the pseudo-language,
  which is made from the template) has a PO file, and every PO file is such a language;
- each of them translates every message of po/carnot.pot, none fuzzy, none obsolete;
- a translation inserts the same {values} as its message, so that no number goes missing;
- po/carnot.pot is what po/make_pot.sh writes today from MAKE_POT and packaging/.

Every fault is listed, and the exit status is 1 when there is one."""

import os
import re
import subprocess
import sys

import polib

HERE = os.path.dirname(os.path.abspath(__file__))
UNTRANSLATED = {"cs", "qps"}
VALUE = re.compile(r"\{(\w+)\}")


def name(entry):
    return f'"{entry.msgid}"' + (f' ({entry.msgctxt})' if entry.msgctxt else "")


def values(text):
    return "{" + ", ".join(sorted(set(VALUE.findall(text)))) + "}"


def check_format(path):
    run = subprocess.run(["msgfmt", "--check", "--output-file=/dev/null", path],
                         capture_output=True, text=True)
    if run.returncode != 0 or run.stderr:
        return [f"msgfmt --check {os.path.basename(path)}: {run.stderr.strip() or 'failed'}"]
    return []


def check_language(code, template):
    path = os.path.join(HERE, f"{code}.po")
    if not os.path.exists(path):
        return [f"{code}: po/{code}.po is missing (msginit -i po/carnot.pot -l {code})"]
    faults = []
    po = polib.pofile(path)
    entries = {(e.msgctxt, e.msgid): e for e in po if not e.obsolete}
    for entry in po.obsolete_entries():
        faults.append(f"{code}: {name(entry)} is obsolete (#~): delete it")
    for wanted in template:
        entry = entries.get((wanted.msgctxt, wanted.msgid))
        if entry is None or not entry.msgstr:
            faults.append(f"{code}: {name(wanted)} is not translated")
        elif entry.fuzzy:
            faults.append(f"{code}: {name(wanted)} is fuzzy")
        elif values(entry.msgstr) != values(entry.msgid):
            faults.append(f"{code}: {name(wanted)} inserts {values(entry.msgstr)} "
                          f"instead of {values(entry.msgid)}")
    return faults


def check_template(make_pot):
    run = subprocess.run([os.path.join(HERE, "make_pot.sh"), make_pot], capture_output=True)
    if run.returncode != 0:
        return [f"po/make_pot.sh failed: {run.stderr.decode(errors='replace').strip()}"]
    with open(os.path.join(HERE, "carnot.pot"), "rb") as committed:
        if committed.read() != run.stdout:
            return ["po/carnot.pot is not what the sources give: run "
                    "`cmake --build <build directory> --target pot` and commit po/"]
    return []


def main():
    words_h, make_pot = sys.argv[1:3]
    with open(words_h, encoding="utf-8") as source:
        codes = re.findall(r'\{Language::\w+, "([\w-]+)"', source.read())
    translated = [code for code in codes if code not in UNTRANSLATED]
    template = [e for e in polib.pofile(os.path.join(HERE, "carnot.pot")) if not e.obsolete]

    faults = check_template(make_pot)
    files = sorted(f for f in os.listdir(HERE) if f.endswith(".po"))
    for file in files:
        faults += check_format(os.path.join(HERE, file))
        if file[:-3] not in translated:
            faults.append(f"po/{file} is no language of kLanguages in form/words.h")
    for code in translated:
        faults += check_language(code, template)

    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} faults in po/")
        return 1
    print(f"{len(template)} messages translated into {', '.join(translated)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
