#!/usr/bin/env bash
# Writes po/carnot.pot from the core's messages (form/make_pot, given as the argument) and the
# packaging's (po/make_pot.sh), and brings each language's file up to it, keeping its
# translations.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$here/make_pot.sh" "$1" >"$here/carnot.pot.new"
mv "$here/carnot.pot.new" "$here/carnot.pot"
for po in "$here"/*.po; do
    [[ -e $po ]] || continue
    msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po" "$here/carnot.pot"
done
