#!/usr/bin/env python3
"""Draws the common images of the pages (resources/art/common/*.png) from
code, with the primitives of artlib. Run it with the folder to write into:

    tools/artgen/common_art.py resources/art/common

Nine-piece backgrounds keep their edges uniform along their length: the
panel of the message box and the progress dialog serves both with margins
(40, 100, 40, 10) and with margins of 10, so only its corners are shaped.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import (ACCENT, ACCENT_STRONG, FOCUS, SEPARATOR, WHITE, Canvas, circle, panel,  # noqa: E402
                    rounded, segment, tinted)

BUSY_FRAMES = 11
BUSY_SIZE = 80


def busy_frame(lit):
    """A ring of dots, dot `lit` brighter and larger: one frame of the busy animation."""
    c = Canvas(BUSY_SIZE, BUSY_SIZE)
    centre, radius = BUSY_SIZE / 2, BUSY_SIZE / 2 - 9
    for i in range(BUSY_FRAMES):
        angle = 2 * math.pi * i / BUSY_FRAMES - math.pi / 2
        x, y = centre + radius * math.cos(angle), centre + radius * math.sin(angle)
        if i == lit:
            c.shape(circle(x, y, 7), ACCENT)
        else:
            c.shape(circle(x, y, 5), ACCENT, 0.3)
    return c


def badge(glyph):
    """The round title image of a box: an info mark or a loading arrow in white on the accent."""
    c = Canvas(48, 48)
    c.shape(circle(24, 24, 21), ACCENT)
    if glyph == "info":
        c.shape(circle(24, 14, 3), WHITE)
        c.shape(rounded(21, 20, 27, 36, 2), WHITE)
    else:
        c.shape(segment(24, 12, 24, 32, 4), WHITE)
        c.shape(segment(15, 24, 24, 33, 4), WHITE)
        c.shape(segment(33, 24, 24, 33, 4), WHITE)
    return c


def bar(w, h, radius, rgb):
    c = Canvas(w, h)
    c.shape(rounded(0, 0, w, h, radius), rgb)
    return c


def sheet():
    images = {"busy_%02d" % i: busy_frame(i) for i in range(BUSY_FRAMES)}
    images.update({
        "box_panel": panel(96, 128, 12, WHITE, SEPARATOR),
        "box_button": panel(32, 32, 10, WHITE, SEPARATOR),
        "box_button_focused": panel(32, 32, 10, tinted(WHITE, FOCUS, 60 / 255), ACCENT_STRONG),
        "box_title": badge("info"),
        "progress_title": badge("load"),
        "progress_fill": bar(12, 24, 4, ACCENT),
        "progress_track": bar(10, 24, 3, SEPARATOR),
    })
    return images


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: common_art.py OUTPUT_FOLDER\n")
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    for name, canvas in sorted(sheet().items()):
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(canvas.png())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
