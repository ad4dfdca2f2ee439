#!/usr/bin/env python3
"""Draws the images of the payment and reservation-list forms
(resources/art/payment/*.png) from code, with the primitives of artlib, one
section per page. Run it with the folder to write into:

    tools/artgen/payment_art.py resources/art/payment
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import (ACCENT, WHITE, Canvas, circle, fill, frame, rounded, segment, write_sheet)  # noqa: E402

POSTER_BACKING = (0x80, 0x80, 0x80)
STROKE = 3


# --- Page 15, my reservations ------------------------------------------------

def no_poster(w, h):
    """A poster that is not at hand: the grey backing with a faint film frame
    and a play mark in its middle."""
    c = Canvas(w, h)
    fill(c, POSTER_BACKING)
    cx, cy = w / 2, h / 2
    c.shape(frame(rounded(cx - 34, cy - 26, cx + 34, cy + 26, 6),
                  rounded(cx - 34 + STROKE, cy - 26 + STROKE, cx + 34 - STROKE, cy + 26 - STROKE, 4)), WHITE, 0.7)
    for x in (cx - 24, cx - 8, cx + 8, cx + 24):
        c.shape(rounded(x - 3, cy - 20, x + 3, cy - 15, 1), WHITE, 0.7)
        c.shape(rounded(x - 3, cy + 15, x + 3, cy + 20, 1), WHITE, 0.7)

    def play(x, y):
        return x >= cx - 6 and abs(y - cy) <= (x - (cx - 6)) * -0.62 + 8 and x <= cx + 8
    c.shape(play, WHITE, 0.8)
    return c


# --- Page 11, the summary and the way to pay -----------------------------------

ICON = 40


def icon_phone():
    """A handset: a rounded body, its screen and a button below."""
    c = Canvas(ICON, ICON)
    c.shape(frame(rounded(11, 2, 29, 38, 4), rounded(11 + STROKE, 2 + STROKE, 29 - STROKE, 38 - STROKE, 2)), ACCENT)
    c.shape(segment(16, 8.5, 24, 8.5, 2), ACCENT)
    c.shape(circle(20, 32, 2), ACCENT)
    return c


def icon_card():
    """A card: a rounded outline, the magnetic band and a short line."""
    c = Canvas(ICON, ICON)
    c.shape(frame(rounded(2, 8, 38, 32, 4), rounded(2 + STROKE, 8 + STROKE, 38 - STROKE, 32 - STROKE, 2)), ACCENT)
    c.shape(rounded(2, 14, 38, 19, 0), ACCENT)
    c.shape(segment(8, 26, 18, 26, STROKE), ACCENT)
    return c


# --- Page 14, the payment complete ------------------------------------------

SUCCESS = (0x2E, 0x9E, 0x44)


def done_mark():
    """The success mark: a green disc with a white tick."""
    size = 72
    c = Canvas(size, size)
    c.shape(circle(36, 36, 34), SUCCESS)
    c.shape(segment(20, 37, 31, 48, 6), WHITE)
    c.shape(segment(31, 48, 52, 25, 6), WHITE)
    return c


def sheet():
    return {
        # page 14
        "done_mark": done_mark(),
        # page 11
        "pay_icon_phone": icon_phone(),
        "pay_icon_card": icon_card(),
        # page 15
        "list_no_poster": no_poster(138, 197),
    }


if __name__ == "__main__":
    sys.exit(write_sheet(sys.argv, sheet, "payment_art.py"))
