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
from artlib import (ACCENT, ACCENT_STRONG, FOCUS, MUTED, NAVY, RED, SEPARATOR, WHITE, Canvas,  # noqa: E402
                    circle, frame, panel, rounded, segment, tinted)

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
    images.update(start_page_art())
    return images


# ---- Start page ---------------------------------------------------------------
# Rank numbers, age grades, stars, the favourite mark, the poster stand-in and
# the tab faces of the start page. Numerals and the grade marks are polylines
# on a unit box (0.6 wide, 1 high for digits) stroked with round ends.

START_DIGITS = {
    "0": [[(0, 0.2), (0.16, 0), (0.44, 0), (0.6, 0.2), (0.6, 0.8), (0.44, 1), (0.16, 1), (0, 0.8), (0, 0.2)]],
    "1": [[(0.1, 0.2), (0.34, 0), (0.34, 1)]],
    "2": [[(0, 0.2), (0.16, 0), (0.44, 0), (0.6, 0.18), (0.6, 0.38), (0, 1), (0.62, 1)]],
    "3": [[(0, 0.12), (0.16, 0), (0.44, 0), (0.6, 0.14), (0.6, 0.34), (0.42, 0.48), (0.2, 0.48)],
          [(0.42, 0.48), (0.6, 0.62), (0.6, 0.86), (0.44, 1), (0.16, 1), (0, 0.88)]],
    "4": [[(0.46, 1), (0.46, 0), (0, 0.68), (0.62, 0.68)]],
    "5": [[(0.58, 0), (0.06, 0), (0.02, 0.44), (0.42, 0.42), (0.6, 0.58), (0.6, 0.84), (0.44, 1), (0.12, 1),
           (0, 0.9)]],
    "6": [[(0.54, 0.04), (0.3, 0), (0.08, 0.14), (0, 0.4), (0, 0.84), (0.16, 1), (0.44, 1), (0.6, 0.85), (0.6, 0.6),
           (0.44, 0.46), (0.16, 0.46), (0, 0.58)]],
    "7": [[(0, 0), (0.6, 0), (0.22, 1)]],
    "8": [[(0.3, 0.46), (0.08, 0.36), (0.04, 0.14), (0.18, 0), (0.42, 0), (0.56, 0.14), (0.52, 0.36), (0.3, 0.46),
           (0.04, 0.58), (0, 0.84), (0.16, 1), (0.44, 1), (0.6, 0.84), (0.56, 0.58), (0.3, 0.46)]],
    "9": [[(0.06, 0.96), (0.3, 1), (0.52, 0.86), (0.6, 0.6), (0.6, 0.16), (0.44, 0), (0.16, 0), (0, 0.15), (0, 0.4),
           (0.16, 0.54), (0.44, 0.54), (0.6, 0.42)]],
}
# "전체" of the all-ages badge: two syllables on a box 1 wide, 1 high each.
ALL_AGES = [
    # 전: ㅈ, ㅓ, ㄴ
    [(0.04, 0.08), (0.56, 0.08)], [(0.3, 0.08), (0.02, 0.58)], [(0.3, 0.08), (0.58, 0.58)],
    [(0.86, 0), (0.86, 0.66)], [(0.6, 0.33), (0.86, 0.33)],
    [(0.16, 0.76), (0.16, 1), (0.9, 1)],
    # 체: ㅊ, ㅔ (shifted one box to the right below)
]
ALL_AGES_2 = [
    [(0.3, -0.06), (0.3, 0.1)], [(0.02, 0.18), (0.56, 0.18)], [(0.3, 0.18), (0.02, 0.86)], [(0.3, 0.18), (0.56, 0.86)],
    [(0.64, 0.46), (0.78, 0.46)], [(0.78, 0.02), (0.78, 0.98)], [(0.98, 0), (0.98, 1)],
]


def stroke_lines(c, lines, x, y, w, h, width, rgb):
    """Strokes polylines given on a unit box scaled to w x h at (x, y)."""
    for line in lines:
        for (ax, ay), (bx, by) in zip(line, line[1:]):
            x0, y0, x1, y1 = x + ax * w, y + ay * h, x + bx * w, y + by * h
            box = (int(min(x0, x1) - width) - 1, int(min(y0, y1) - width) - 1,
                   int(max(x0, x1) + width) + 2, int(max(y0, y1) + width) + 2)
            c.shape(segment(x0, y0, x1, y1, width), rgb, box=box)


def numerals(c, text, cx, cy, height, width, rgb, gap=0.25):
    """Digits centred on (cx, cy), `height` high."""
    advance = 0.6 * height + gap * height
    total = len(text) * advance - gap * height
    for i, ch in enumerate(text):
        stroke_lines(c, START_DIGITS[ch], cx - total / 2 + i * advance, cy - height / 2, height, height, width, rgb)


def rank_digit(d):
    """A large rank numeral for a 54 x 80 label, in the accent colour."""
    c = Canvas(54, 80)
    numerals(c, str(d), 27, 40, 54, 8, ACCENT)
    return c


GRADE_COLOURS = [(0x2E, 0x9E, 0x44), (0x1E, 0x6F, 0xD9), (0xF0, 0x8C, 0x00), (0xD6, 0x28, 0x28)]


def grade_badge(index):
    """The round age-grade badge by rating index: all ages, 12, 15, 18."""
    c = Canvas(28, 28)
    c.shape(circle(14, 14, 13.5), GRADE_COLOURS[index])
    if index == 0:
        stroke_lines(c, ALL_AGES, 3.6, 8.5, 10, 11, 1.7, WHITE)
        stroke_lines(c, ALL_AGES_2, 14.4, 8.5, 10, 11, 1.7, WHITE)
    else:
        numerals(c, ("12", "15", "18")[index - 1], 14, 14, 13, 2.3, WHITE, gap=0.2)
    return c


def star(lit):
    """A five-pointed star, 26 x 26: lit or unlit."""
    c = Canvas(26, 26)
    points = []
    for i in range(10):
        r = 12 if i % 2 == 0 else 5
        a = -math.pi / 2 + i * math.pi / 5
        points.append((13 + r * math.cos(a), 13.8 + r * math.sin(a)))

    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    c.shape(inside, (0xF5, 0xB3, 0x01) if lit else MUTED)
    return c


def heart():
    """The favourite mark, 18 x 18: a filled heart."""
    c = Canvas(18, 18)
    c.shape(circle(5.4, 6.4, 4.2), RED)
    c.shape(circle(12.6, 6.4, 4.2), RED)
    c.shape(lambda x, y: y >= 6.4 and abs(x - 9) <= (16.2 - y) * 0.86 and y <= 16.2, RED)
    return c


def poster_stand_in():
    """The poster placeholder of film rows, 90 x 128: grey with a film mark."""
    c = Canvas(90, 128)
    c.shape(rounded(0, 0, 90, 128, 4), (0x80, 0x80, 0x80))
    c.shape(frame(rounded(27, 46, 63, 82, 4), rounded(30, 49, 60, 79, 2)), WHITE, 0.85)
    for y in (51, 60, 69):
        c.shape(rounded(21, y, 25, y + 4, 1), WHITE, 0.85)
        c.shape(rounded(65, y, 69, y + 4, 1), WHITE, 0.85)
    c.shape(lambda x, y: 39 <= x <= 53 and abs(y - 64) <= (53 - x) * 0.55, WHITE, 0.85)
    return c


def tab_face(selected):
    """A 160 x 60 tab face (its caption is the button's text): navy on the bar,
    or white with a 4 px accent underline when selected."""
    c = Canvas(160, 60)
    if selected:
        c.shape(lambda x, y: True, WHITE)
        c.shape(lambda x, y: y >= 56, ACCENT)
    else:
        c.shape(lambda x, y: True, NAVY)
        c.shape(lambda x, y: y >= 59, (0x17, 0x26, 0x3F))
    return c


def start_page_art():
    images = {"rank_digit_%d" % d: rank_digit(d) for d in range(10)}
    images.update({"grade_%d" % i: grade_badge(i) for i in range(4)})
    for name in ("running", "coming", "ranking"):
        images["tab_" + name] = tab_face(False)
        images["tab_%s_selected" % name] = tab_face(True)
    images.update({
        "star_full": star(True),
        "star_empty": star(False),
        "favourite_mark": heart(),
        "poster_placeholder": poster_stand_in(),
    })
    return images

# ---- end of start page --------------------------------------------------------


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
