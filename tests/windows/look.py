#!/usr/bin/env python3
"""Compares two screenshots (xwd files of the whole screen) of the calculator panel, the
desktop program's and carnot.exe's under Wine: every caption, field, radio button and
picture must cover the same pixels within two in each direction. The panel is found
centred on the screen in both. Writes both panels side by side as look.png.
Usage: look.py desktop.xwd windows.xwd output-folder
       look.py --png screen.xwd panel.png   (only saves the panel as a picture)
       look.py --screen screen.xwd screen.png   (saves the whole screen as a picture)
       look.py --shown screen.xwd           (exit status 0 once the panel is shown)
       look.py --diagram screen.xwd screen.png
           carnot.exe --diagram with 600 K and 300 K typed: the panel, and below it and its
           caption band the diagram, larger than its own size, with the heat, the work and
           the heat for the cooler in their colours and white words; saves the whole screen"""
import struct
import sys
import zlib

WIDTH, HEIGHT = 688, 376
PANEL = (247, 247, 239)
TOLERANCE = 2

# (name, left, top, width, height): the labels as the desktop lays them out, the fields,
# radio buttons and pictures.
LABELS = [
    ("Label9 Varianta", 8, 72, 81, 31), ("Label16 Známe T a T", 120, 72, 138, 31),
    ("Label11 1", 208, 88, 6, 16), ("Label12 2", 256, 88, 6, 16),
    ("Label17 Známe T a", 120, 116, 118, 31), ("Label10 1", 208, 136, 6, 16),
    ("Label14 η", 248, 112, 23, 34), ("Label18 Známe T a", 120, 160, 112, 31),
    ("Label13 2", 208, 176, 6, 16), ("Label15 η", 248, 152, 23, 34),
    ("Label40 Podmínky", 407, 16, 230, 25), ("Label29 T (0K; 4000K>", 407, 63, 139, 25),
    ("Label39 ∈", 425, 54, 19, 34), ("Label31 T (0K; T >", 407, 95, 104, 25),
    ("Label34 ∈", 425, 86, 19, 34), ("Label28 η", 408, 127, 13, 27),
    ("Label36 ∈", 425, 121, 19, 34), ("Label27 <0%; 100%)", 444, 128, 109, 25),
    ("Label3 T =", 8, 250, 39, 31), ("Label7 K", 176, 250, 15, 31),
    ("Label5 T =", 232, 250, 39, 31), ("Label2 K", 400, 250, 15, 31),
    ("Label1 η =", 464, 250, 45, 34), ("Label8 %", 648, 250, 20, 31),
    ("Label19 Ohřívač T", 56, 296, 96, 31), ("Label21 Chladič T", 288, 296, 93, 31),
    ("Label23 Účinnost", 533, 296, 85, 31),
]
BOXES = [
    ("txtT1", 53, 245, 110, 39), ("txtT2", 285, 245, 110, 39), ("txtE", 527, 245, 110, 39),
    ("chkT1T2", 288, 80, 15, 25), ("chkT1E", 288, 124, 15, 25), ("chkT2E", 288, 168, 15, 25),
    ("Image1 title", 8, 8, 272, 31), ("Image21 play", 528, 344, 94, 27),
    ("Image22 stop", 648, 344, 25, 27), ("Image5 close", 672, 3, 10, 10),
]


# The diagram's paints on the black: the heat Q1, the work W and the heat Q2 for the cooler.
HEAT, WORK, WASTE = (235, 70, 45), (255, 190, 40), (80, 150, 255)
CUE_BAND = 40


def xwd(path, region=None):
    """Rows of (r, g, b) of a 32-bit xwd screenshot: the whole screen, or the rectangle
    (left, top, width, height) that region(width, height) gives for the screen's size."""
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask, ncolors = fields[14], fields[15], fields[16], fields[19]
    if bits_per_pixel != 32:
        raise SystemExit(f"{path}: {bits_per_pixel} bits per pixel, expected 32")
    start = header_size + 12 * ncolors
    order = "<" if byte_order == 0 else ">"
    shifts = [(m & -m).bit_length() - 1 for m in (red_mask, green_mask, blue_mask)]
    left, top, w, h = region(width, height) if region else (0, 0, width, height)
    rows = []
    for y in range(top, top + h):
        offset = start + y * bytes_per_line + 4 * left
        values = struct.unpack(f"{order}{w}I", data[offset:offset + 4 * w])
        rows.append([tuple((v >> s) & 0xFF for s in shifts) for v in values])
    return rows


def diagram(path):
    """Checks the diagram below the panel; returns the screen's rows and what failed."""
    rows = xwd(path)
    height, width = len(rows), len(rows[0])
    left = (width - WIDTH) // 2
    column = [y for y in range(height) if rows[y][left + 1] == PANEL]
    if not column or column[-1] - column[0] != HEIGHT - 1:
        return rows, ["no calculator panel across the middle of the screen"]
    below = column[-1] + 1 + CUE_BAND
    counts = {HEAT: 0, WORK: 0, WASTE: 0, (255, 255, 255): 0}
    box = None
    for y in range(below, height):
        for x, pixel in enumerate(rows[y]):
            if pixel in counts:
                counts[pixel] += 1
            if sum(pixel) > 60:
                box = [x, y, x, y] if box is None else [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    failures = [f"no {name} drawn below the panel" for name, colour in
                (("heat", HEAT), ("work", WORK), ("cooler's heat", WASTE), ("white word", (255, 255, 255)))
                if counts[colour] < 200]
    if box is None or box[2] - box[0] < 1.2 * WIDTH:
        failures.append(f"the diagram is not scaled up to the screen: {box}")
    # Nothing of it in the caption band or above: the panel's rows are the panel's.
    for y in range(column[-1] + 1, below):
        if any(sum(p) > 60 for p in rows[y]):
            failures.append(f"something drawn in the caption band at row {y}")
            break
    return rows, failures


def panel(path):
    """The centred 688 x 376 panel of a 32-bit xwd screenshot, as rows of (r, g, b)."""
    crop = xwd(path, lambda width, height: ((width - WIDTH) // 2, (height - HEIGHT) // 2, WIDTH, HEIGHT))
    # The panel's colour in its corners and its title drawn: the window is up and painted.
    corners = [crop[1][1], crop[1][WIDTH - 2], crop[HEIGHT - 2][1], crop[HEIGHT - 2][WIDTH - 2]]
    if any(max(abs(a - b) for a, b in zip(corner, PANEL)) > 2 for corner in corners) \
            or bbox(crop, 8, 8, 272, 31, dark) is None:
        raise SystemExit(f"{path}: no calculator panel centred on the screen")
    return crop


def bbox(crop, x, y, w, h, inked):
    found = None
    for yy in range(max(0, y - 3), min(HEIGHT, y + h + 3)):
        for xx in range(max(0, x - 3), min(WIDTH, x + w + 3)):
            if inked(crop[yy][xx]):
                if found is None:
                    found = [xx, yy, xx, yy]
                else:
                    found = [min(found[0], xx), min(found[1], yy), max(found[2], xx), max(found[3], yy)]
    return found


def dark(pixel):
    return sum(pixel) / 3 < 128


def not_panel(pixel):
    return max(abs(a - b) for a, b in zip(pixel, PANEL)) > 24


def write_png(path, rows):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n")
        png.write(chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)))
        png.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        png.write(chunk(b"IEND", b""))


def main():
    if sys.argv[1] == "--shown":
        panel(sys.argv[2])
        return 0
    if sys.argv[1] == "--diagram":
        rows, failures = diagram(sys.argv[2])
        write_png(sys.argv[3], rows)
        for failure in failures:
            print(f"FAIL {failure}")
        return 1 if failures else 0
    if sys.argv[1] == "--screen":
        write_png(sys.argv[3], xwd(sys.argv[2]))
        return 0
    if sys.argv[1] == "--png":
        write_png(sys.argv[3], panel(sys.argv[2]))
        return 0
    desktop, windows, folder = panel(sys.argv[1]), panel(sys.argv[2]), sys.argv[3]
    gap = [(255, 0, 255)] * 8
    write_png(f"{folder}/look.png", [d + gap + w for d, w in zip(desktop, windows)])
    failures = 0
    for (name, x, y, w, h), inked in [(label, dark) for label in LABELS] + [(box, not_panel) for box in BOXES]:
        a, b = bbox(desktop, x, y, w, h, inked), bbox(windows, x, y, w, h, inked)
        if a is None or b is None:
            print(f"FAIL {name}: nothing drawn (desktop {a}, windows {b})")
            failures += 1
            continue
        off = max(abs(p - q) for p, q in zip(a, b))
        verdict = "ok  " if off <= TOLERANCE else "FAIL"
        failures += off > TOLERANCE
        print(f"{verdict} {name}: desktop {a}, windows {b}, off by {off}")
    print(f"look: {len(LABELS) + len(BOXES) - failures} passed, {failures} failed")
    return 1 if failures else 0


sys.exit(main())
