#!/usr/bin/python3
"""The page's pictures as vector drawings, sharp at every size a screen or projector shows
them: the title, the four commentary button pictures and the close glyph. They follow the
drawings of resources/painter.cpp (the desktop's pixel pictures, which stay as they are),
with the letters turned into outlines from Liberation Sans Bold, so that a picture needs no
typeface on the pupil's machine.

The title and the play button's pictures carry words, and are drawn once per language of
form/words.h, with the words of po/<code>.po (the pseudo-language's made as the core's build
makes them): title.svg and Kom.svg in Czech, title-sk.svg and Kom-sk.svg in Slovak, as
form::pictureName names them. A word too long for its picture is drawn smaller, never cut off.

Usage: web/pictures.py OUTDIR
"""
import re
import sys
from pathlib import Path

import polib

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.ttLib import TTFont

WINDOW = '#f7f7ef'        # the calculator window's background
TITLE_INK = '#353430'
SHADOW = '#969692'
INK = '#000'
HOVER = '#d22800'         # orange-red of the lit button

ROOT = Path(__file__).resolve().parent.parent
sys.dont_write_bytecode = True     # nothing written into the source tree
sys.path.insert(0, str(ROOT / 'form'))
from make_table import pseudo  # noqa: E402  (the core's pseudo-language, beside this file's tree)

FONT = TTFont('/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf')
CMAP = FONT.getBestCmap()
GLYPHS = FONT.getGlyphSet()
EM = FONT['head'].unitsPerEm


def advance(text, px):
    return sum(FONT['hmtx'][CMAP[ord(c)]][0] for c in text) * px / EM


def ink(text, px):
    """The ink's top and bottom relative to the baseline, in pixels, y downwards."""
    top, bottom = 0.0, 0.0
    for c in text:
        pen = BoundsPen(GLYPHS)
        GLYPHS[CMAP[ord(c)]].draw(pen)
        if pen.bounds:
            top = min(top, -pen.bounds[3] * px / EM)
            bottom = max(bottom, -pen.bounds[1] * px / EM)
    return top, bottom


def outline(text, px, x, baseline, fill):
    """The text as one path per glyph, with its baseline at (x, baseline)."""
    parts = []
    s = px / EM
    for c in text:
        name = CMAP[ord(c)]
        pen = SVGPathPen(GLYPHS)
        GLYPHS[name].draw(pen)
        d = pen.getCommands()
        if d:
            parts.append(f'<path transform="matrix({s:.6g} 0 0 {-s:.6g} {x:.3f} {baseline:.3f})" d="{d}"/>')
        x += FONT['hmtx'][name][0] * s
    return f'<g fill="{fill}">{"".join(parts)}</g>'


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}"><rect width="{width}" height="{height}" '
            f'fill="{WINDOW}"/>{body}</svg>\n')


def fail(message):
    sys.stderr.write(f'pictures.py: {message}\n')
    sys.exit(1)


def title(text):
    width, height, offset = 272, 31, 2
    # The largest size whose letters and shadow still fit the strip, the ink centred.
    px = next((p for p in range(26, 8, -1) if advance(text, p) + offset + 4 <= width), None)
    if px is None:
        fail(f'the title "{text}" does not fit its picture')
    top, bottom = ink(text, px)
    x = round((width - offset - advance(text, px)) / 2)
    baseline = round((height - offset - (bottom - top)) / 2 - top)
    shadow = outline(text, px, x + offset, baseline + offset, SHADOW)
    return svg(width, height,
               '<filter id="soft" x="-5%" y="-30%" width="110%" height="160%">'
               '<feGaussianBlur stdDeviation="1.4"/></filter>'
               f'<g filter="url(#soft)">{shadow}</g>' + outline(text, px, x, baseline, TITLE_INK))


RING = (12.5, 13.0, 10.9, 2.0)    # centre x, y, radius, pen


def ring(colour):
    cx, cy, r, pen = RING
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{colour}" stroke-width="{pen}"/>'


def loudspeaker(arcs):
    body = ('<rect x="6.5" y="10.5" width="3" height="5"/>'
            '<path d="M9.5 10.5 13 7.5V18.5L9.5 15.5Z"/>')
    if arcs:
        cy = RING[1]
        for r in (3.2, 6.0):
            d = r * 0.70710678
            body += (f'<path d="M{13 + d:.3f} {cy + d:.3f}A{r} {r} 0 0 0 {13 + d:.3f} {cy - d:.3f}" '
                     f'fill="none" stroke="{INK}" stroke-width="1.3" stroke-linecap="round"/>')
    return f'<g fill="{INK}">{body}</g>'


def play(word, height, accent):
    # 13 px, or the largest size below at which a longer word fits right of the ring, with a
    # margin for the ink of a last letter that reaches past its advance. The x-height and
    # capitals centre on the ring, measured on the Czech word without its caron whatever the
    # word, so every language's letters stand at the same height.
    left = 28
    px = next((p for p in range(13, 7, -1) if left + advance(word, p) <= 94 - 3), None)
    if px is None:
        fail(f'the word "{word}" does not fit the button')
    top, bottom = ink('Komentar', px)
    baseline = round(RING[1] - (bottom - top) / 2 - top)
    return svg(94, height, ring(accent) + loudspeaker(True) + outline(word, px, left, baseline, accent))


def stop(height, accent):
    cx, cy, r, pen = RING
    reach = 12.2
    line = f'x1="{cx + reach}" y1="{cy - reach}" x2="{cx - reach}" y2="{cy + reach}"'
    return svg(25, height,
               ring(accent)
               + f'<g transform="translate(12 {cy}) scale(1.35) translate(-9.75 {-cy})">{loudspeaker(False)}</g>'
               + f'<clipPath id="inside"><circle cx="{cx}" cy="{cy}" r="{r - pen / 2}"/></clipPath>'
               + f'<line {line} stroke="{WINDOW}" stroke-width="4.4" clip-path="url(#inside)"/>'
               + f'<line {line} stroke="{accent}" stroke-width="2.4"/>')


def close():
    cross = 'M2 2 8 8M8 2 2 8'
    return svg(10, 10,
               '<rect x="0.5" y="0.5" width="9" height="9" fill="none" stroke="#737373"/>'
               f'<path d="{cross}" stroke="#d0d0d0" stroke-width="2"/>'
               f'<path d="{cross}" stroke="#7b7b7b" stroke-width="1"/>')


TITLE = ('', 'Účinnost Carnotova stroje')    # (context, Czech): form::panel::kTitle
COMMENTARY = ('picture', 'Komentář')         # form::words::kCommentary


def languages():
    """Every language's code and its words for TITLE and COMMENTARY, Czech first."""
    words_h = (ROOT / 'form' / 'words.h').read_text(encoding='utf-8')
    codes = re.findall(r'\{Language::\w+, "([\w-]+)"', words_h)
    template = polib.pofile(str(ROOT / 'po' / 'carnot.pot'))
    for message in (TITLE, COMMENTARY):
        if not any((e.msgctxt or '', e.msgid) == message for e in template):
            fail(f'po/carnot.pot has no "{message[1]}"')
    for code in codes:
        if code == 'cs':
            words = {m: m[1] for m in (TITLE, COMMENTARY)}
        elif code == 'qps':
            words = {m: pseudo(m[1]) for m in (TITLE, COMMENTARY)}
        else:
            # A message the language lacks, or has marked fuzzy, shows in Czech, as in the core.
            path = ROOT / 'po' / f'{code}.po'
            entries = polib.pofile(str(path)) if path.exists() else []
            found = {(e.msgctxt or '', e.msgid): e.msgstr for e in entries
                     if e.msgstr and not e.fuzzy and not e.obsolete}
            words = {m: found.get(m, m[1]) for m in (TITLE, COMMENTARY)}
        yield code, words


def main():
    out = Path(sys.argv[1])
    pictures = {
        'KomNop.svg': stop(27, INK), 'KomCerNop.svg': stop(26, HOVER),
        'close.svg': close(),
    }
    for code, words in languages():
        suffix = '' if code == 'cs' else f'-{code}'
        pictures[f'title{suffix}.svg'] = title(words[TITLE])
        pictures[f'Kom{suffix}.svg'] = play(words[COMMENTARY], 27, INK)
        pictures[f'KomCer{suffix}.svg'] = play(words[COMMENTARY], 26, HOVER)
    for name, text in pictures.items():
        (out / name).write_text(text, encoding='utf-8')


if __name__ == '__main__':
    main()
