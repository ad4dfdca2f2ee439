#!/usr/bin/env python3
"""Draws the images of the page forms (resources/art/pages/*.png) from code,
with the primitives of artlib, one section per page. Run it with the folder
to write into:

    tools/artgen/page_art.py resources/art/pages

Icons are flat accent shapes with 3 px strokes on a transparent background;
the focus face of the bar buttons is a nine-piece background whose edges
stay uniform along their length.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import (ACCENT, ACCENT_STRONG, FOCUS, NAVY, WHITE, Canvas, circle, frame, rounded,  # noqa: E402
                    segment, write_sheet)

ICON = 48
STROKE = 3


def outline(c, x0, y0, x1, y1, r, rgb, width=STROKE):
    """A rounded rectangle drawn as a line of the given width."""
    c.shape(frame(rounded(x0, y0, x1, y1, r),
                  rounded(x0 + width, y0 + width, x1 - width, y1 - width, max(0, r - width))), rgb)


def triangle(ax, ay, bx, by, cx, cy):
    """Inside the triangle a, b, c (any winding)."""
    def side(px, py, qx, qy, x, y):
        return (qx - px) * (y - py) - (qy - py) * (x - px)

    def inside(x, y):
        d = (side(ax, ay, bx, by, x, y), side(bx, by, cx, cy, x, y), side(cx, cy, ax, ay, x, y))
        return all(v >= 0 for v in d) or all(v <= 0 for v in d)
    return inside


# --- Page 3, the reservation menu -------------------------------------------

def icon_movie():
    """A strip of film: a frame with sprocket holes and a play mark."""
    c = Canvas(ICON, ICON)
    outline(c, 4, 8, 44, 40, 5, ACCENT)
    for x in (10, 20, 30, 40):
        c.shape(rounded(x - 3, 12, x + 1, 16, 1), ACCENT)
        c.shape(rounded(x - 3, 32, x + 1, 36, 1), ACCENT)
    c.shape(triangle(20, 19, 20, 29, 29, 24), ACCENT)
    return c


def icon_theater():
    """A place mark: a pin with a hole over a short base line."""
    c = Canvas(ICON, ICON)
    head = circle(24, 19, 13)
    tip = triangle(12.5, 25, 35.5, 25, 24, 42)
    c.shape(lambda x, y: (head(x, y) or tip(x, y)) and not circle(24, 19, 5.5)(x, y), ACCENT)
    c.shape(segment(14, 44.5, 34, 44.5, STROKE), ACCENT)
    return c


def icon_date():
    """A calendar leaf: rings, a heading band and a grid of days."""
    c = Canvas(ICON, ICON)
    outline(c, 5, 9, 43, 43, 5, ACCENT)
    c.shape(rounded(5, 9, 43, 19, 4), ACCENT)
    for x in (15, 33):
        c.shape(segment(x, 5, x, 12, STROKE), ACCENT)
    for row, y in enumerate((25, 32)):
        for col, x in enumerate((14, 21, 28, 35)):
            if row == 1 and col == 3:
                continue
            c.shape(rounded(x - 2, y - 2, x + 2, y + 2, 1), ACCENT)
    return c


def icon_ticket():
    """A ticket with notched sides and a dashed tear line."""
    c = Canvas(ICON, ICON)
    body = rounded(3, 11, 45, 37, 4)
    notches = (circle(3, 24, 5), circle(45, 24, 5))
    inner = rounded(6, 14, 42, 34, 2)
    c.shape(lambda x, y: body(x, y) and not inner(x, y) and not any(n(x, y) for n in notches), ACCENT)
    c.shape(lambda x, y: any(circle(cx, 24, 8)(x, y) for cx in (3, 45)) and
            not any(n(x, y) for n in notches) and body(x, y), ACCENT)
    for y in (16, 22, 28):
        c.shape(segment(32, y, 32, y + 3, 2), ACCENT)
    c.shape(segment(12, 21, 26, 21, STROKE), ACCENT)
    c.shape(segment(12, 28, 22, 28, STROKE), ACCENT)
    return c


def bar_button(focused):
    """A button face on the navy bar: a faint outline, or the focus tint."""
    c = Canvas(32, 32)
    if focused:
        c.shape(rounded(0, 0, 32, 32, 10), FOCUS, 0.35)
    else:
        c.shape(frame(rounded(0, 0, 32, 32, 10), rounded(2, 2, 30, 30, 8)), WHITE, 0.25)
    return c


# --- Pages 7 and 19, the date choice and the resident-number check ----------

def primary_button(focused):
    """The face of a page's main action on its bar: accent filled, accent
    strong when focused; a nine-piece background (radius 12)."""
    c = Canvas(32, 32)
    c.shape(rounded(0, 0, 32, 32, 12), ACCENT_STRONG if focused else ACCENT)
    if focused:
        c.shape(frame(rounded(0, 0, 32, 32, 12), rounded(3, 3, 29, 29, 9)), FOCUS)
    return c


def month_arrow(pointing_left):
    """Previous or next month: an accent chevron centred in a 64 x 56 cell."""
    c = Canvas(64, 56)
    tip, back = (24, 40) if pointing_left else (40, 24)
    c.shape(segment(back, 16, tip, 28, STROKE), ACCENT)
    c.shape(segment(tip, 28, back, 40, STROKE), ACCENT)
    return c


def day_focus():
    """The focus face of a day cell and the month buttons: the focus tint in a
    rounded cell (nine-piece, margins 12)."""
    c = Canvas(32, 32)
    c.shape(rounded(1, 1, 31, 31, 10), FOCUS, 0.35)
    return c


def month_dot():
    """The dot between the year and the month digits (24 x 40 digits)."""
    c = Canvas(16, 40)
    c.shape(circle(8, 33, 3), NAVY)
    return c


# --- Page 22, the program information ----------------------------------------

def logo():
    """The program's mark: a white ticket with a play mark on an accent tile."""
    size = 160
    c = Canvas(size, size)
    c.shape(rounded(0, 0, size, size, 36), ACCENT)
    body = rounded(28, 50, 132, 110, 10)
    notches = (circle(28, 80, 11), circle(132, 80, 11))
    c.shape(lambda x, y: body(x, y) and not any(n(x, y) for n in notches), WHITE)
    c.shape(triangle(70, 64, 70, 96, 97, 80), ACCENT)
    for y in (56, 68, 80, 92):
        c.shape(segment(112, y, 112, y + 6, 3), NAVY, 0.5)
    return c


def sheet():
    return {
        # page 3
        "rsv_icon_movie": icon_movie(),
        "rsv_icon_theater": icon_theater(),
        "rsv_icon_date": icon_date(),
        "rsv_icon_ticket": icon_ticket(),
        "bar_button": bar_button(False),
        "bar_button_focused": bar_button(True),
        # pages 7 and 19
        "primary_button": primary_button(False),
        "primary_button_focused": primary_button(True),
        "month_previous": month_arrow(True),
        "month_next": month_arrow(False),
        "day_focus": day_focus(),
        "month_dot": month_dot(),
        # page 22
        "info_logo": logo(),
    }


if __name__ == "__main__":
    sys.exit(write_sheet(sys.argv, sheet, "page_art.py"))
