#!/usr/bin/env python3
"""Draws the images of the page forms (resources/art/pages/*.png) from code,
with the primitives of artlib: first the pieces every page form shares, then
one section per page. Run it with the folder to write into:

    tools/artgen/page_art.py resources/art/pages

Icons are flat accent shapes with 3 px strokes on a transparent background.
Nine-piece faces keep their edges uniform along their length (a form gives
them with their margins: `bgImage="Name left right top bottom"` on a
component, `Name left top right bottom` in a look's backgrounds).

Shared pieces of the page forms, from ../shared/STYLE.md (name: size,
nine-piece margins, use):

| name | size | margins | use |
|---|---|---|---|
| title_bar | 16 x 60 | 0 | the navy title bar behind a page heading (tiles across) |
| bottom_bar | 16 x 96 | 0 0 1 0 | the navy button bar at the bottom, a lighter 1 px rule on top |
| menu_bar | 16 x 96 | 0 0 1 0 | the light bottom menu bar (0xF7F7FF) with its 1 px 0xE2E5EA top rule |
| bar_button | 32 x 32 | 10 | a button face on the navy bar: a faint white outline |
| bar_button_pressed | 32 x 32 | 10 | that button pressed (accent strong fill); also its key focus |
| menu_cell | 32 x 32 | 10 | a cell of the light menu bar at rest (the bar's own colour) |
| menu_cell_pressed | 32 x 32 | 10 | a pressed cell of the light menu bar (accent strong fill) |
| button_primary | 32 x 32 | 12 | the primary action: accent fill, radius 12, white text |
| button_secondary | 32 x 32 | 12 | other actions: white, 0xE2E5EA outline, accent text |
| button_pressed | 32 x 32 | 12 | any button pressed (accent strong, white text) |
| button_disabled | 32 x 32 | 12 | a button that cannot act (0xE2E5EA fill, 0x9E9E9E text) |
| list_row | 16 x 84 | 0 0 0 1 | a white list row with its 1 px separator at the bottom |
| list_row_pressed | 16 x 84 | 0 0 0 1 | that row focused or pressed (the focus tint) |
| row_chevron | 22 x 30 | - | the grey chevron at the right end of a row that leads on |
| section_header | 16 x 48 | 0 0 0 1 | a section heading band (0xF4F5F7) with its separator |
| empty_panel | 64 x 64 | 20 | the panel of an empty or failed list (0xF4F5F7, radius 16) |
| empty_mark | 64 x 64 | - | the mark in an empty panel: a grey film frame |
| failure_mark | 64 x 64 | - | the mark in a failure panel: a red circle with "!" |

Text goes on these pieces as the components' own text (28 px bold titles,
24 px secondary lines, 20 px small print), never drawn into them.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import (ACCENT, ACCENT_STRONG, BLACK, FOCUS, GREY_TEXT, MUTED, NAVY, RED, SEPARATOR,  # noqa: E402
                    WHITE, Canvas, circle, fill, frame, panel, ring, rounded, segment, tinted, write_sheet)
import common_art  # noqa: E402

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

def film_strip(size, rgb):
    """A strip of film: a frame with sprocket holes and a play mark, drawn on
    the 48-pixel icon grid scaled to `size`."""
    k = size / ICON
    c = Canvas(size, size)
    outline(c, 4 * k, 8 * k, 44 * k, 40 * k, 5 * k, rgb, STROKE * k)
    for x in (10, 20, 30, 40):
        c.shape(rounded((x - 3) * k, 12 * k, (x + 1) * k, 16 * k, k), rgb)
        c.shape(rounded((x - 3) * k, 32 * k, (x + 1) * k, 36 * k, k), rgb)
    c.shape(triangle(20 * k, 19 * k, 20 * k, 29 * k, 29 * k, 24 * k), rgb)
    return c


def icon_movie(rgb=ACCENT):
    return film_strip(ICON, rgb)


def icon_theater(rgb=ACCENT):
    """A place mark: a pin with a hole over a short base line."""
    c = Canvas(ICON, ICON)
    head = circle(24, 19, 13)
    tip = triangle(12.5, 25, 35.5, 25, 24, 42)
    c.shape(lambda x, y: (head(x, y) or tip(x, y)) and not circle(24, 19, 5.5)(x, y), rgb)
    c.shape(segment(14, 44.5, 34, 44.5, STROKE), rgb)
    return c


def icon_date(rgb=ACCENT):
    """A calendar leaf: rings, a heading band and a grid of days."""
    c = Canvas(ICON, ICON)
    outline(c, 5, 9, 43, 43, 5, rgb)
    c.shape(rounded(5, 9, 43, 19, 4), rgb)
    for x in (15, 33):
        c.shape(segment(x, 5, x, 12, STROKE), rgb)
    for row, y in enumerate((25, 32)):
        for col, x in enumerate((14, 21, 28, 35)):
            if row == 1 and col == 3:
                continue
            c.shape(rounded(x - 2, y - 2, x + 2, y + 2, 1), rgb)
    return c


def icon_ticket(rgb=ACCENT):
    """A ticket with notched sides and a dashed tear line."""
    c = Canvas(ICON, ICON)
    body = rounded(3, 11, 45, 37, 4)
    notches = (circle(3, 24, 5), circle(45, 24, 5))
    inner = rounded(6, 14, 42, 34, 2)
    c.shape(lambda x, y: body(x, y) and not inner(x, y) and not any(n(x, y) for n in notches), rgb)
    c.shape(lambda x, y: any(circle(cx, 24, 8)(x, y) for cx in (3, 45)) and
            not any(n(x, y) for n in notches) and body(x, y), rgb)
    for y in (16, 22, 28):
        c.shape(segment(32, y, 32, y + 3, 2), rgb)
    c.shape(segment(12, 21, 26, 21, STROKE), rgb)
    c.shape(segment(12, 28, 22, 28, STROKE), rgb)
    return c


# --- Shared pieces of the page forms -------------------------------------------

MENU_BAR = (0xF7, 0xF7, 0xFF)
PAGE_GREY = (0xF4, 0xF5, 0xF7)


def band(w, h, rgb, rule=None, rule_at="top"):
    """A flat band with an optional 1 px rule along its top or bottom."""
    c = Canvas(w, h)
    fill(c, rgb)
    if rule:
        y = 0 if rule_at == "top" else h - 1
        c.px[y] = [rule + (255,)] * w
    return c


def face(fill_rgb, line=None, radius=12, size=32, line_width=2, alpha=1.0):
    """A rounded button face for nine-piece use."""
    c = Canvas(size, size)
    if line:
        c.shape(rounded(0, 0, size, size, radius), line, alpha)
        c.shape(rounded(line_width, line_width, size - line_width, size - line_width, radius - line_width), fill_rgb)
    else:
        c.shape(rounded(0, 0, size, size, radius), fill_rgb, alpha)
    return c


def bar_button():
    """A button face on the navy bar: a faint outline."""
    c = Canvas(32, 32)
    c.shape(frame(rounded(0, 0, 32, 32, 10), rounded(2, 2, 30, 30, 8)), WHITE, 0.25)
    return c


def row_chevron():
    c = Canvas(22, 30)
    c.shape(segment(7.5, 6, 14.5, 15, 3), GREY_TEXT)
    c.shape(segment(14.5, 15, 7.5, 24, 3), GREY_TEXT)
    return c


def empty_mark():
    """A grey film strip: the list has nothing to show."""
    return film_strip(64, GREY_TEXT)


def failure_mark():
    """A red circle with an exclamation mark: the list could not be loaded."""
    c = Canvas(64, 64)
    c.shape(circle(32, 32, 26), RED)
    c.shape(rounded(29, 16, 35, 38, 3), WHITE)
    c.shape(circle(32, 46, 3.5), WHITE)
    return c


def shared_pieces():
    focus = tinted(WHITE, FOCUS, 60 / 255)
    return {
        "title_bar": band(16, 60, NAVY),
        "bottom_bar": band(16, 96, NAVY, (0x3A, 0x4E, 0x70)),
        "menu_bar": band(16, 96, MENU_BAR, SEPARATOR),
        "bar_button": bar_button(),
        "bar_button_pressed": face(ACCENT_STRONG, radius=10),
        "menu_cell": face(MENU_BAR, radius=10),
        "menu_cell_pressed": face(ACCENT_STRONG, radius=10),
        "button_primary": face(ACCENT),
        "button_secondary": face(WHITE, SEPARATOR),
        "button_pressed": face(ACCENT_STRONG),
        "button_disabled": face(SEPARATOR),
        "list_row": band(16, 84, WHITE, SEPARATOR, "bottom"),
        "list_row_pressed": band(16, 84, focus, SEPARATOR, "bottom"),
        "row_chevron": row_chevron(),
        "section_header": band(16, 48, PAGE_GREY, SEPARATOR, "bottom"),
        "empty_panel": face(PAGE_GREY, radius=16, size=64),
        "empty_mark": empty_mark(),
        "failure_mark": failure_mark(),
    }


# --- Page 18, the landscape page -----------------------------------------------

def close_mark():
    """The close button's mark: a white cross in a faint ring, 28 px, on the navy bar."""
    c = Canvas(28, 28)
    c.shape(frame(circle(14, 14, 13), circle(14, 14, 11)), WHITE, 0.6)
    c.shape(segment(9, 9, 19, 19, STROKE), WHITE)
    c.shape(segment(19, 9, 9, 19, STROKE), WHITE)
    return c


# --- Page 7, the date choice -------------------------------------------------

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


# --- Page 2, the film detail -------------------------------------------------

def detail_back(focused):
    """The back button on the navy title bar: a white chevron, the focus
    tint behind it when focused."""
    c = Canvas(56, 56)
    if focused:
        c.shape(rounded(0, 0, 56, 56, 12), FOCUS, 0.35)
    common_art.chevron(c, 28, 28, 12, STROKE + 1, WHITE, "left")
    return c


def detail_arrow(direction, focused):
    """Previous or next film beside the poster: a round white button with a
    separator outline and an accent chevron; the focus tint when focused."""
    c = Canvas(56, 56)
    c.shape(circle(28, 28, 26), common_art.FOCUS_FILL if focused else WHITE)
    c.shape(ring(28, 28, 26, 2), ACCENT_STRONG if focused else SEPARATOR)
    common_art.chevron(c, 28 + (-2 if direction == "right" else 2), 28, 10, STROKE, ACCENT, direction)
    return c


def detail_check_button(focused):
    """The reservation check button, a caption button beside the reserve and
    favourite buttons of the bar (the same face as those)."""
    if focused:
        return common_art.caption_button(150, 64, "예매확인", common_art.FOCUS_FILL, ACCENT_STRONG, BLACK)
    return common_art.caption_button(150, 64, "예매확인", WHITE, SEPARATOR, BLACK)


# --- Page 17, the favourites -------------------------------------------------

def scrap_mark(ch):
    """The brackets around the count digits, in the digits' own face."""
    return common_art.digit(ch, 10, 60, 30, WHITE, NAVY)


def scrap_empty():
    """The empty favourites: a large heart outline in the muted grey."""
    c = Canvas(96, 96)
    c.shape(frame(common_art.heart(48, 50, 88), common_art.heart(48, 51.5, 72)), MUTED)
    return c


# --- Pages 8 to 10: timetable, ticket counts, seats ---------------------------

def count_wheel():
    """The track of a number wheel, 292 x 72: a light rounded band with the
    place of the current digit (x 82 to 210) framed in accent."""
    c = Canvas(292, 72)
    c.shape(rounded(0, 0, 292, 72, 12), MENU_BAR)
    c.shape(frame(rounded(0, 0, 292, 72, 12), rounded(2, 2, 290, 70, 10)), SEPARATOR)
    c.shape(rounded(84, 6, 208, 66, 10), WHITE)
    c.shape(frame(rounded(84, 6, 208, 66, 10), rounded(87, 9, 205, 63, 7)), ACCENT)
    return c


def date_band():
    """The band behind the chosen date of the timetable's strip, 400 x 56."""
    c = Canvas(400, 56)
    c.shape(rounded(0, 0, 400, 56, 12), FOCUS, 0.25)
    c.shape(frame(rounded(0, 0, 400, 56, 12), rounded(2, 2, 398, 54, 10)), ACCENT)
    return c


def seat_panel():
    """The seat page's information panel: white, rounded, outlined; nine-piece, margins 5."""
    return panel(24, 24, 6, WHITE, SEPARATOR, 1)


def sheet():
    images = shared_pieces()
    images.update({
        # page 3
        "rsv_icon_movie": icon_movie(),
        "rsv_icon_theater": icon_theater(),
        "rsv_icon_date": icon_date(),
        "rsv_icon_ticket": icon_ticket(),
        # the same in white, on a button's pressed face
        "rsv_icon_movie_pressed": icon_movie(WHITE),
        "rsv_icon_theater_pressed": icon_theater(WHITE),
        "rsv_icon_date_pressed": icon_date(WHITE),
        "rsv_icon_ticket_pressed": icon_ticket(WHITE),
        # page 7
        "month_previous": month_arrow(True),
        "month_next": month_arrow(False),
        "day_focus": day_focus(),
        "month_dot": month_dot(),
        # page 18
        "wide_close": close_mark(),
        # page 22
        "info_logo": logo(),
        # pages 8 to 10
        "count_wheel": count_wheel(),
        "date_band": date_band(),
        "seat_panel": seat_panel(),
        # page 2
        "detail_back": detail_back(False),
        "detail_back_focused": detail_back(True),
        "detail_previous": detail_arrow("left", False),
        "detail_previous_focused": detail_arrow("left", True),
        "detail_next": detail_arrow("right", False),
        "detail_next_focused": detail_arrow("right", True),
        "detail_check": detail_check_button(False),
        "detail_check_focused": detail_check_button(True),
        # page 17
        "scrap_open": scrap_mark("("),
        "scrap_close": scrap_mark(")"),
        "scrap_empty": scrap_empty(),
    })
    return images


if __name__ == "__main__":
    sys.exit(write_sheet(sys.argv, sheet, "page_art.py"))
