#!/usr/bin/env bash
# Writes the translation template to standard output: the core's messages (form/make_pot,
# given as the argument) followed by the menu entry's and the AppStream data's, which
# xgettext reads from their Czech templates in packaging/, and the Start-menu shortcuts' of
# the Windows installer (windows/carnot.wxs). A text two of them use, the program's name,
# is one message. The target `pot` writes it to po/carnot.pot, and po/check.py compares the
# two, so the output depends on nothing but the sources: no dates, no lines.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# xgettext reports an unreadable file on stderr and still exits 0: any word there fails.
extract() {   # OUTPUT XGETTEXT_ARGUMENTS...
    local out=$1
    shift
    (cd "$here/.." && xgettext --add-comments --add-location=file --no-wrap --from-code=UTF-8 \
        --output="$out" "$@") 2>"$work/errors"
    if [[ -s $work/errors ]]; then
        cat "$work/errors" >&2
        exit 1
    fi
}

"$1" >"$work/core.pot"
extract "$work/desktop.pot" packaging/cz.fyzika.Carnot.desktop.in
# The locating rules know the file by its installed name only, so its rules are named here.
extract "$work/metainfo.pot" --its=/usr/share/gettext/its/metainfo.its \
    packaging/cz.fyzika.Carnot.metainfo.xml.in
# The Windows installer's Start-menu shortcuts.
extract "$work/installer.pot" --its=windows/carnot.its windows/carnot.wxs
# The first header is the core's, without xgettext's creation date.
msgcat --use-first --no-wrap "$work/core.pot" "$work/desktop.pot" "$work/metainfo.pot" "$work/installer.pot"
