#!/usr/bin/env bash
# Puts the licence and NOTICE.txt into a folder that is handed out as it is (the web page,
# the Windows program): what it carries of others' work, with their terms as Debian's
# packages state them.
# Usage: scripts/notice.sh FOLDER WHAT PACKAGE:"LABEL" ...
#   WHAT names the carrier in the notice's opening ("It", "carnot.exe"); a package whose
#   copyright file is missing is left out.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$1 what=$2
shift 2
cp "$root/LICENSE" "$out/LICENSE"
{
    echo "carnot: copyright the carnot developers; GNU General Public License, version 3 or"
    echo "later (the file LICENSE beside this one)."
    echo "$what carries parts of the following works, under the terms that follow each."
    for doc in "$@"; do
        [[ -f "/usr/share/doc/${doc%%:*}/copyright" ]] || continue
        printf '\n==== %s ====\n\n' "${doc#*:}"
        cat "/usr/share/doc/${doc%%:*}/copyright"
    done
} >"$out/NOTICE.txt"
