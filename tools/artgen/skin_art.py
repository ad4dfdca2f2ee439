#!/usr/bin/env python3
"""Draws the art of the skin (resources/art/yuxs30/*.png) from code.

Python standard library only, with the primitives of artlib (shapes sampled
4 x 4 per pixel, 8-bit RGBA PNGs through zlib), so the same script always
gives the same bytes. Run it with the folder to write into:

    tools/artgen/skin_art.py resources/art/yuxs30

Nine-piece backgrounds keep their edges uniform along their length (the
skin tiles edges and centre); two-cell strips hold the off state on the left
and the on state on the right.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import (ACCENT, ACCENT_STRONG, BLACK, FOCUS, GREY_TEXT, MUTED, NAVY, OUTLINE, RED,  # noqa: E402
                    SEPARATOR, WHITE, Canvas, circle, draw_hangul_centred, draw_text_centred, frame, ring, rounded,
                    segment)


def panel(size, radius, fill, line=None, line_width=2, alpha=1.0, line_alpha=1.0):
    c = Canvas(size, size)
    c.shape(rounded(0, 0, size, size, radius), fill, alpha)
    if line:
        c.shape(frame(rounded(0, 0, size, size, radius),
                      rounded(line_width, line_width, size - line_width, size - line_width, radius - line_width)),
                line, line_alpha)
    return c


def tinted(base, tint, alpha):
    return tuple(round(base[i] * (1 - alpha) + tint[i] * alpha) for i in range(3))


CELL = 32  # one cell of a check or radio strip; the mark itself is 28 px


def check_cell(c, ox, on, box, mark, line):
    c.shape(rounded(ox + 2, 2, ox + 30, 30, 6), box if on else WHITE)
    if not on:
        c.shape(frame(rounded(ox + 2, 2, ox + 30, 30, 6), rounded(ox + 4.5, 4.5, ox + 27.5, 27.5, 4)), line)
    else:
        c.shape(segment(ox + 8.5, 16.5, ox + 13.5, 21.5, 3.2), mark)
        c.shape(segment(ox + 13.5, 21.5, ox + 23.5, 10.5, 3.2), mark)


def check_strip(box, line, mark=WHITE):
    c = Canvas(2 * CELL, CELL)
    check_cell(c, 0, False, box, mark, line)
    check_cell(c, CELL, True, box, mark, line)
    return c


def radio_strip(dot, line):
    c = Canvas(2 * CELL, CELL)
    for ox, on in ((0, False), (CELL, True)):
        c.shape(circle(ox + 16, 16, 14), WHITE)
        c.shape(ring(ox + 16, 16, 14, 2.5), dot if on else line)
        if on:
            c.shape(circle(ox + 16, 16, 7), dot)
    return c


def bar(width, height, rgb, alpha=1.0):
    c = Canvas(width, height)
    c.shape(lambda x, y: True, rgb, alpha)
    return c


def pill(width, height, rgb):
    c = Canvas(width, height)
    c.shape(rounded(0, 0, width, height, height / 2), rgb)
    return c


def thumb():
    c = Canvas(32, 32)
    c.shape(circle(16, 17, 13), BLACK, 0.18)
    c.shape(circle(16, 16, 13), WHITE)
    c.shape(ring(16, 16, 13, 3), ACCENT)
    return c


def close_button(rgb, backing=None):
    c = Canvas(32, 32)
    if backing:
        c.shape(circle(16, 16, 15), backing)
    c.shape(segment(10, 10, 22, 22, 3), rgb)
    c.shape(segment(22, 10, 10, 22, 3), rgb)
    return c


def badge(rgb, glyph):
    c = Canvas(32, 32)
    c.shape(circle(16, 16, 14), rgb)
    if glyph == "info":
        c.shape(circle(16, 9.5, 2.2), WHITE)
        c.shape(rounded(14, 13, 18, 25, 1.5), WHITE)
    elif glyph == "alert":
        c.shape(rounded(14, 7, 18, 19, 1.5), WHITE)
        c.shape(circle(16, 23.5, 2.2), WHITE)
    elif glyph == "ok":
        c.shape(segment(9, 16.5, 14, 21.5, 3.2), WHITE)
        c.shape(segment(14, 21.5, 23, 11, 3.2), WHITE)
    return c


def sheet():
    return {
        "window_bg": bar(8, 8, WHITE),
        "subtitle_bg": bar(8, 8, (0xF2, 0xF4, 0xF7)),
        "titlebar_bg": bar(8, 8, NAVY),
        "button_normal": panel(32, 11, WHITE, SEPARATOR),
        # pressed (touch) and focused (keys) share the face: accent strong, white text
        "button_focused": panel(32, 11, ACCENT_STRONG),
        # a spin is never pressed as a whole (its arrows are): focus tint and
        # an accent-strong outline keep its dark item and accent arrows legible
        "spin_focused": panel(32, 11, tinted(WHITE, FOCUS, 60 / 255), ACCENT_STRONG),
        "button_disabled": panel(32, 11, SEPARATOR),
        # the one dialog panel, as the application's boxes: opaque white,
        # radius 10, a separator outline
        "dialog_bg": panel(48, 10, WHITE, SEPARATOR),
        "softkey_bg": bar(8, 8, NAVY),
        "softkey_focused": panel(32, 10, ACCENT_STRONG),
        "check_normal": check_strip(ACCENT, OUTLINE),
        "check_focused": check_strip(ACCENT, ACCENT_STRONG),
        "check_disabled": check_strip(OUTLINE, SEPARATOR),
        "radio_normal": radio_strip(ACCENT, OUTLINE),
        "radio_focused": radio_strip(ACCENT, ACCENT_STRONG),
        "radio_disabled": radio_strip(OUTLINE, SEPARATOR),
        "progress_track": pill(24, 12, SEPARATOR),
        "progress_track_disabled": pill(24, 12, (0xF0, 0xF1, 0xF3)),
        "progress_fill": pill(24, 12, ACCENT),
        "softkey_track": pill(24, 10, (0x3A, 0x4E, 0x70)),
        "softkey_fill": pill(24, 10, FOCUS),
        "slider_thumb": thumb(),
        "title_button": close_button(WHITE),
        "title_button_pressed": close_button(NAVY, WHITE),
        "dialog_info": badge(ACCENT, "info"),
        "dialog_alert": badge(RED, "alert"),
        "dialog_ok": badge((0x2E, 0x9E, 0x44), "ok"),
    }


# ---- Message box, standard dialog and menu bar art -------------------------

def spinner(frame, count=8):
    """A ring of dots, the dot at the frame's position brightest."""
    c = Canvas(32, 32)
    for i in range(count):
        a = 2 * math.pi * i / count - math.pi / 2
        lit = (i - frame) % count
        alpha = 1.0 if lit == 0 else max(0.25, 1.0 - 0.2 * lit)
        c.shape(circle(16 + 11 * math.cos(a), 16 + 11 * math.sin(a), 3), WHITE, alpha)
    return c


def item_sheet(columns=3, rows=4, cell=32):
    """Item icons of the standard dialog: one numbered-looking tile per cell."""
    c = Canvas(columns * cell, rows * cell)
    tints = [ACCENT, ACCENT_STRONG, (0x2E, 0x9E, 0x44), RED]
    for r in range(rows):
        for k in range(columns):
            x0, y0 = k * cell, r * cell
            c.shape(rounded(x0 + 4, y0 + 4, x0 + cell - 4, y0 + cell - 4, 5), tints[r % len(tints)])
            for d in range(k + 1):
                c.shape(circle(x0 + 10 + 6 * d, y0 + cell / 2, 2), WHITE)
    return c


def more_dots(rgb, backing=None):
    c = Canvas(40, 40)
    if backing:
        c.shape(circle(20, 20, 18), backing)
    for d in (-9, 0, 9):
        c.shape(circle(20 + d, 20, 3), rgb)
    return c


def dialog_sheet():
    art = {
        "input_bg": panel(24, 6, WHITE, OUTLINE),
        "input_focused": panel(24, 6, WHITE, ACCENT_STRONG),
        "input_disabled": panel(24, 6, (0xF0, 0xF1, 0xF3), SEPARATOR),
        "std_items": item_sheet(),
        "menubar_bg": bar(8, 8, NAVY),
        "menubar_pressed": bar(8, 8, ACCENT_STRONG),
        "menubar_separator": bar(2, 36, (0x3A, 0x4E, 0x70)),
        "menubar_more": more_dots(WHITE),
        "menubar_more_pressed": more_dots(NAVY, WHITE),
    }
    for i in range(4):
        art["busy_%d" % i] = spinner(2 * i)
    return art

# ---- end of message box, standard dialog and menu bar art ------------------
# ---- Scroll bars, lists and text fields ------------------------------------

def scroll_piece(rgb, alpha=1.0):
    """A 12 x 12 pill with 4-pixel round ends: a nine-piece for either bar."""
    c = Canvas(12, 12)
    c.shape(rounded(2, 2, 10, 10, 4), rgb, alpha)
    return c


def poster_placeholder():
    """The poster stand-in of film rows: grey backing with a film frame."""
    c = Canvas(56, 76)
    c.shape(rounded(0, 0, 56, 76, 4), (0x80, 0x80, 0x80))
    c.shape(frame(rounded(14, 24, 42, 52, 3), rounded(17, 27, 39, 49, 1.5)), WHITE, 0.85)
    for y in (28.5, 35, 41.5):
        c.shape(rounded(10, y, 13, y + 3, 0.8), WHITE, 0.85)
        c.shape(rounded(43, y, 46, y + 3, 0.8), WHITE, 0.85)
    c.shape(lambda x, y: 23 <= x <= 34 and abs(y - 38) <= (34 - x) * 0.55, WHITE, 0.85)
    return c


def search_icon(rgb):
    c = Canvas(32, 32)
    c.shape(ring(14, 14, 8.5, 2.6), rgb)
    c.shape(segment(20, 20, 26, 26, 3.2), rgb)
    return c


def search_button(rgb, fill=None):
    c = Canvas(40, 40)
    if fill:
        c.shape(circle(20, 20, 18), fill)
    c.shape(ring(18, 18, 8.5, 2.6), rgb)
    c.shape(segment(24, 24, 30, 30, 3.2), rgb)
    return c


def arrow(left, rgb):
    c = Canvas(12, 20)
    if left:
        c.shape(segment(9, 3, 3, 10, 2.4), rgb)
        c.shape(segment(3, 10, 9, 17, 2.4), rgb)
    else:
        c.shape(segment(3, 3, 9, 10, 2.4), rgb)
        c.shape(segment(9, 10, 3, 17, 2.4), rgb)
    return c


def scroll_list_text_art():
    return {
        "scroll_track": scroll_piece(SEPARATOR),
        "scroll_thumb": scroll_piece(NAVY, 0.55),
        "scroll_track_key": scroll_piece(SEPARATOR),
        "scroll_thumb_key": scroll_piece(ACCENT),
        "list_focus": bar(8, 8, tinted(WHITE, FOCUS, 60 / 255)),
        "list_poster": poster_placeholder(),
        "field_normal": panel(32, 8, WHITE, OUTLINE),
        "field_focused": panel(32, 8, WHITE, ACCENT_STRONG, line_width=3),
        "field_disabled": panel(32, 8, (0xF0, 0xF1, 0xF3), SEPARATOR),
        "field_arrow_left": arrow(True, GREY_TEXT),
        "field_arrow_right": arrow(False, GREY_TEXT),
        "search_icon": search_icon(GREY_TEXT),
        "search_icon_disabled": search_icon(MUTED),
        "search_button": search_button(ACCENT),
        "search_button_pressed": search_button(WHITE, ACCENT),
        "search_button_disabled": search_button(MUTED),
    }

# ---- end of scroll bars, lists and text fields -----------------------------

# ---- menus and combo boxes ---------------------------------------------------

COMBO_HEIGHT = 56  # the combo box's height: a touch target, as the skin's comment says


def combo_button(line, chevron_rgb, line_width=2):
    """The combo box's drop-down button, 44 x 56: the right end of the
    field's outline (the field's own face leaves its right side open) with a
    chevron pointing down inside it."""
    h = COMBO_HEIGHT
    c = Canvas(44, h)
    c.shape(rounded(-16, 0, 44, h, 8), WHITE)
    c.shape(frame(rounded(-16, 0, 44, h, 8), rounded(-16, line_width, 44 - line_width, h - line_width,
                                                       8 - line_width)), line)
    m = h / 2
    c.shape(segment(13, m - 3.5, 20, m + 3.5, 2.8), chevron_rgb)
    c.shape(segment(20, m + 3.5, 27, m - 3.5, 2.8), chevron_rgb)
    return c


def combo_field(line, line_width=2):
    """The face of the combo box's text part: the field's outline open on
    the right, where the button continues it (nine-piece, margins 10)."""
    c = Canvas(32, 32)
    c.shape(rounded(0, 0, 48, 32, 8), WHITE)
    c.shape(frame(rounded(0, 0, 48, 32, 8), rounded(line_width, line_width, 48, 32 - line_width, 8 - line_width)),
            line)
    return c


def menu_combo_art():
    return {
        "menu_bg": panel(32, 8, WHITE, OUTLINE),
        "submenu_bg": panel(32, 8, (0xF6, 0xF7, 0xF9), OUTLINE),
        "menu_arrow": arrow(False, GREY_TEXT),
        "menu_arrow_focused": arrow(False, ACCENT),
        "combo_button": combo_button(OUTLINE, GREY_TEXT),
        "combo_button_active": combo_button(ACCENT_STRONG, ACCENT, 3),
        "combo_field": combo_field(OUTLINE),
        "combo_field_active": combo_field(ACCENT_STRONG, 3),
    }

# ---- end of menus and combo boxes --------------------------------------------
# ---- Time picker and calendar art ------------------------------------------
# Digits are NanumGothic Bold (artlib's font renderer), one size per strip,
# centred in their frames on the digits' cap height.


def glyph_strip(texts, fw, fh, columns, size, rgb):
    """Frames of fw x fh, `columns` to a row, each text centred in its frame."""
    rows = (len(texts) + columns - 1) // columns
    c = Canvas(fw * columns, fh * rows)
    for i, t in enumerate(texts):
        if t:
            draw_text_centred(c, t, (i % columns) * fw + fw / 2, (i // columns) * fh + fh / 2, size, rgb)
    return c


def picker_arrow(up, rgb):
    """Two frames 40 x 24 side by side: normal, pressed (accent)."""
    c = Canvas(80, 24)
    for f, colour in enumerate((rgb, ACCENT)):
        ox = f * 40
        if up:
            c.shape(lambda x, y, ox=ox: y >= 4 and abs(x - ox - 20) <= (y - 4) * 0.9 and y <= 20, colour)
        else:
            c.shape(lambda x, y, ox=ox: y <= 20 and abs(x - ox - 20) <= (20 - y) * 0.9 and y >= 4, colour)
    return c


def calendar_arrow(left, rgb):
    c = Canvas(16, 24)
    if left:
        c.shape(lambda x, y: x >= 3 and abs(y - 12) <= (x - 3) * 0.9 and x <= 13, rgb)
    else:
        c.shape(lambda x, y: x <= 13 and abs(y - 12) <= (13 - x) * 0.9 and x >= 3, rgb)
    return c


def ampm_strip():
    """The AM/PM cell of the time picker, two 72 x 56 frames: "오전" and "오후"
    in NanumGothic Bold."""
    c = Canvas(144, 56)
    for i, text in enumerate(("오전", "오후")):
        draw_hangul_centred(c, text, 72 * i + 36, 28, 24, NAVY)
    return c


def picker_calendar_art():
    digits = [str(d) for d in range(10)]
    days = [""] + [str(d) for d in range(1, 32)]
    light_red = tinted(WHITE, RED, 0.35)
    colon = Canvas(16, 56)
    colon.shape(circle(8, 18, 4), NAVY)
    colon.shape(circle(8, 40, 4), NAVY)
    highlight = Canvas(64, 72)
    highlight.shape(frame(rounded(1, 1, 63, 71, 10), rounded(4, 4, 60, 68, 7)), ACCENT_STRONG)
    day_mark = Canvas(60, 52)
    day_mark.shape(rounded(8, 4, 52, 48, 14), ACCENT)
    return {
        "picker_digits": glyph_strip(digits, 72, 56, 10, 54, NAVY),
        "picker_ampm": ampm_strip(),
        "picker_separator": colon,
        "picker_highlight": highlight,
        "picker_up": picker_arrow(True, NAVY),
        "picker_down": picker_arrow(False, NAVY),
        "calendar_days": glyph_strip(days, 40, 30, 8, 28, NAVY),
        "calendar_days_other": glyph_strip(days, 40, 30, 8, 28, MUTED),
        "calendar_days_selected": glyph_strip(days, 40, 30, 8, 28, WHITE),
        "calendar_sundays": glyph_strip(days, 40, 30, 8, 28, RED),
        "calendar_sundays_other": glyph_strip(days, 40, 30, 8, 28, light_red),
        "calendar_digits": glyph_strip(digits, 20, 30, 10, 32, NAVY),
        "calendar_day_mark": day_mark,
        "calendar_previous": calendar_arrow(True, NAVY),
        "calendar_previous_pressed": calendar_arrow(True, ACCENT),
        "calendar_next": calendar_arrow(False, NAVY),
        "calendar_next_pressed": calendar_arrow(False, ACCENT),
    }

# ---- end of time picker and calendar art -----------------------------------

# ---- spin, tab and sliding tab art -----------------------------------------

def chevron(left, rgb, backing=None, size=32):
    """A spin or tab arrow: a chevron pointing left or right, on a round
    backing while pressed."""
    c = Canvas(size, size)
    m = size / 2
    if backing:
        c.shape(circle(m, m, m - 1), backing)
    d = 1 if left else -1
    c.shape(segment(m + 3 * d, m - 7, m - 4 * d, m, 3), rgb)
    c.shape(segment(m - 4 * d, m, m + 3 * d, m + 7, 3), rgb)
    return c


def tab_face(fill):
    """The selected tab's face: rounded at the top, flush with the bar's
    bottom edge."""
    c = Canvas(32, 32)
    c.shape(rounded(0, 0, 32, 44, 8), fill)
    return c


def tab_spin_art():
    bar_muted = (0x5A, 0x6B, 0x85)
    return {
        "spin_prev": chevron(True, ACCENT),
        "spin_next": chevron(False, ACCENT),
        "spin_prev_pressed": chevron(True, WHITE, ACCENT),
        "spin_next_pressed": chevron(False, WHITE, ACCENT),
        "spin_prev_disabled": chevron(True, MUTED),
        "spin_next_disabled": chevron(False, MUTED),
        "bar_arrow_left": chevron(True, WHITE),
        "bar_arrow_right": chevron(False, WHITE),
        "bar_arrow_left_pressed": chevron(True, NAVY, WHITE),
        "bar_arrow_right_pressed": chevron(False, NAVY, WHITE),
        "bar_arrow_left_disabled": chevron(True, bar_muted),
        "bar_arrow_right_disabled": chevron(False, bar_muted),
        "tab_selected": tab_face(WHITE),
        "tab_selected_disabled": tab_face(MUTED),
    }

# ---- end of spin, tab and sliding tab art ----------------------------------


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: skin_art.py OUTPUT_FOLDER\n")
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    art = sheet()
    art.update(dialog_sheet())
    art.update(scroll_list_text_art())
    art.update(menu_combo_art())
    art.update(picker_calendar_art())
    art.update(tab_spin_art())
    for name, canvas in sorted(art.items()):
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(canvas.png())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
