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
from artlib import (ACCENT, ACCENT_STRONG, BLACK, FOCUS, GREY_TEXT, MUTED, NAVY, OUTLINE, RED,  # noqa: E402
                    BOLD, SEPARATOR, WHITE, Canvas, circle, draw_hangul_centred, draw_text, draw_text_centred, fill, fill_rounded, font, frame,
                    panel, rounded, segment, text_width, tinted, write_sheet)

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
    """The round title image of a box: an info mark or a loading arrow in white on the accent.
    40 x 40, as tall as the title row inside the box's title bar."""
    k = 40 / 48
    c = Canvas(40, 40)
    c.shape(circle(24 * k, 24 * k, 21 * k), ACCENT)
    if glyph == "info":
        c.shape(circle(24 * k, 14 * k, 3 * k), WHITE)
        c.shape(rounded(21 * k, 20 * k, 27 * k, 36 * k, 2 * k), WHITE)
    else:
        c.shape(segment(24 * k, 12 * k, 24 * k, 32 * k, 4 * k), WHITE)
        c.shape(segment(15 * k, 24 * k, 24 * k, 33 * k, 4 * k), WHITE)
        c.shape(segment(33 * k, 24 * k, 24 * k, 33 * k, 4 * k), WHITE)
    return c


def inset_panel(side):
    c = Canvas(96 + 2 * side, 128)
    c.shape(rounded(side, 0, side + 96, 128, 10), WHITE)
    c.shape(frame(rounded(side, 0, side + 96, 128, 10), rounded(side + 2, 2, side + 94, 126, 8)), SEPARATOR)
    return c


def bar(w, h, radius, rgb):
    c = Canvas(w, h)
    c.shape(rounded(0, 0, w, h, radius), rgb)
    return c


def sheet():
    images = {"busy_%02d" % i: busy_frame(i) for i in range(BUSY_FRAMES)}
    images.update({
        # the one panel of the boxes and the progress dialog: opaque white,
        # a separator outline, radius 10 so that the corners stay whole in
        # the boxes' margins (40, 100, 40, 10) and the progress dialog's 10
        "box_panel": panel(96, 128, 10, WHITE, SEPARATOR),
        # the same panel drawn 24 px inside a box that spans the screen's
        # width (margins 64, 100, 64, 10)
        "box_panel_inset": inset_panel(24),  # TAppMessageBox::kPanelInset
        "box_button": panel(32, 32, 10, WHITE, SEPARATOR),
        "box_button_focused": panel(32, 32, 10, tinted(WHITE, FOCUS, 60 / 255), ACCENT_STRONG),
        "box_title": badge("info"),
        "progress_title": badge("load"),
        "progress_fill": bar(12, 24, 4, ACCENT),
        "progress_track": bar(10, 24, 3, SEPARATOR),
    })
    images.update(start_page_art())
    # The pages' own images, after the shared ones above.
    images.update(detail_art())
    images.update(wide_art())
    images.update(date_art())
    images.update(timetable_art())
    images.update(seat_art())
    images.update(payment_art())
    images.update(keypad_art())
    images.update(favourites_art())
    return images


# ---- The pages' images: detail, landscape, date, timetable, seats, payment,
# keypad and favourites ---------------------------------------------------------
# Text in images is NanumGothic Bold; captions of buttons 24 px, headings 30 px.

POSTER_BACKING = (0x80, 0x80, 0x80)
SECONDARY = (0x66, 0x66, 0x66)
BUTTON_TEXT = (0x0E, 0x66, 0xC4)
PAGE_GREY = (0xF4, 0xF5, 0xF7)
STAGE = (0xEF, 0xF3, 0xF7)  # exact in RGB565, so the floor and the shade match
FOCUS_FILL = tinted(WHITE, FOCUS, 60 / 255)
SUNDAY_OFF = tinted(WHITE, RED, 0.35)


def heart(cx, cy, size):
    """A heart of about `size` pixels across, centred on (cx, cy)."""
    def inside(x, y):
        u, v = (x - cx) / (size / 2.3), -(y - cy) / (size / 2.3) + 0.15
        return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0
    return inside


def chevron(c, cx, cy, half, width, rgb, direction):
    """A chevron (>, <, v or ^) of half-size `half` centred on (cx, cy)."""
    d = half / 2
    if direction == "right":
        pts = ((cx - d, cy - half), (cx + d, cy), (cx - d, cy + half))
    elif direction == "left":
        pts = ((cx + d, cy - half), (cx - d, cy), (cx + d, cy + half))
    elif direction == "down":
        pts = ((cx - half, cy - d), (cx, cy + d), (cx + half, cy - d))
    else:
        pts = ((cx - half, cy + d), (cx, cy - d), (cx + half, cy + d))
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        c.shape(segment(ax, ay, bx, by, width), rgb)


def button_face(w, h, fill, line=None, radius=12, inset=0, line_width=2):
    c = Canvas(w, h)
    fill_rounded(c, inset, inset, w - inset, h - inset, radius, line or fill)
    if line:
        fill_rounded(c, inset + line_width, inset + line_width, w - inset - line_width, h - inset - line_width,
                     radius - line_width, fill)
    return c


def caption_button(w, h, caption, fill, line, text_rgb, mark=None):
    """A button image with its caption (and an optional heart mark before it)."""
    c = button_face(w, h, fill, line, 12, 2)
    if mark is None:
        draw_text_centred(c, caption, w / 2, h / 2, 24, text_rgb)
    else:
        tw = text_width(caption, 24)
        x = (w - tw - 30) / 2
        if mark == "full":
            c.shape(heart(x + 11, h / 2, 24), RED)
        else:
            c.shape(frame(heart(x + 11, h / 2, 24), heart(x + 11, h / 2 + 0.6, 16)), RED)
        draw_text(c, caption, x + 30, h / 2 + 9, 24, text_rgb)
    return c


def heading(w, h, text):
    """A heading of a title bar: white text centred on the bar's navy."""
    c = Canvas(w, h)
    fill(c, NAVY)
    draw_text_centred(c, text, w / 2, h / 2, 30, WHITE)
    return c


def placeholder(w, h):
    """A poster that is not there: the poster backing with a light film frame."""
    c = Canvas(w, h)
    fill(c, POSTER_BACKING)
    s = min(w, h) / 4
    cx, cy = w / 2, h / 2
    light = tinted(POSTER_BACKING, WHITE, 0.45)
    box = (int(cx - s) - 1, int(cy - s) - 1, int(cx + s) + 2, int(cy + s) + 2)
    c.shape(frame(rounded(cx - s, cy - s * 0.7, cx + s, cy + s * 0.7, s * 0.15),
                  rounded(cx - s + s * 0.12, cy - s * 0.58, cx + s - s * 0.12, cy + s * 0.58, s * 0.08)), light, box=box)
    c.shape(circle(cx, cy, s * 0.22), light, box=box)
    for i in range(4):
        for side in (-1, 1):
            hx = cx - s * 0.75 + i * s * 0.5
            hy = cy + side * s * 0.85
            fill_rounded(c, hx - s * 0.09, hy - s * 0.07, hx + s * 0.09, hy + s * 0.07, s * 0.03, light)
    return c


def poster_shadow():
    """Behind a poster and 6 px larger: its right and bottom bands are a soft shadow."""
    c = Canvas(24, 24)
    fill_rounded(c, 0, 0, 24, 24, 4, BLACK, 0.18)
    fill_rounded(c, 1, 1, 23, 23, 3, BLACK, 0.12)
    return c


def detail_art():
    return {
        "detail_favourite_on": caption_button(150, 64, "찜하기", WHITE, SEPARATOR, BLACK, "full"),
        "detail_favourite_on_focused": caption_button(150, 64, "찜하기", FOCUS_FILL, ACCENT_STRONG, BLACK, "full"),
        "detail_favourite_off": caption_button(150, 64, "찜하기", WHITE, SEPARATOR, BLACK, "line"),
        "detail_favourite_off_focused": caption_button(150, 64, "찜하기", FOCUS_FILL, ACCENT_STRONG, BLACK, "line"),
        "detail_reserve": caption_button(150, 64, "예매하기", ACCENT, None, WHITE),
        "detail_reserve_disabled": caption_button(150, 64, "예매하기", SEPARATOR, None, GREY_TEXT),
        "detail_poster_placeholder": placeholder(260, 372),
        "summary_poster_placeholder": placeholder(138, 196),
        "detail_poster_shadow": poster_shadow(),
        "heading_favourites": heading(138, 60, "찜한영화"),
        "heading_ranking": heading(240, 60, "예매 순위"),
        "heading_coming": heading(240, 60, "개봉 예정작"),
        "heading_running": heading(240, 60, "현재 상영작"),
    }


def carousel_background():
    """The stage behind the poster carousel (800 x 320): white behind the
    posters, a flat floor of the stage grey from row 214 on, where the
    reflections fall."""
    c = Canvas(800, 320)
    fill(c, WHITE)
    for y in range(214, 320):
        c.px[y] = [STAGE + (255,)] * 800
    return c


def reflection_shade():
    """Laid over each poster's reflection: the stage grey, more opaque downwards."""
    c = Canvas(180, 50)
    for y in range(50):
        a = round(255 * (0.55 + 0.45 * (y / 49)))
        c.px[y] = [(STAGE[0], STAGE[1], STAGE[2], a)] * 180
    return c


def wide_art():
    flat = Canvas(32, 32)
    fill(flat, WHITE)
    return {
        "wide_carousel_background": carousel_background(),
        "wide_page_background": flat,
        "wide_reflection_shade": reflection_shade(),
    }


DAY_W, DAY_H = 64, 56


def day(d, rgb, dot=None):
    c = Canvas(DAY_W, DAY_H)
    draw_text_centred(c, str(d), DAY_W / 2, DAY_H / 2 - 3, 26, rgb)
    if dot:
        c.shape(circle(DAY_W / 2, DAY_H - 9, 2.5), dot)
    return c


def digit(ch, w, h, size, rgb, back=None):
    c = Canvas(w, h)
    if back:
        fill(c, back)
    draw_text_centred(c, ch, w / 2, h / 2, size, rgb)
    return c


def date_art():
    images = {"date_digit_%d" % n: digit(str(n), 24, 40, 34, NAVY) for n in range(10)}
    images["date_selection"] = button_face(DAY_W, DAY_H, ACCENT)
    for d in range(1, 32):
        images["day_play_%02d" % d] = day(d, BLACK, ACCENT)
        images["day_off_%02d" % d] = day(d, OUTLINE)
        images["day_selected_%02d" % d] = day(d, WHITE, WHITE)
        images["sunday_play_%02d" % d] = day(d, RED, ACCENT)
        images["sunday_off_%02d" % d] = day(d, SUNDAY_OFF)
    return images


def screen_number(n):
    c = Canvas(60, 32)
    c.shape(frame(rounded(0, 0, 60, 32, 8), rounded(2, 2, 58, 30, 6)), ACCENT)
    draw_text_centred(c, "%d관" % n, 30, 16, 20, ACCENT)
    return c


def row_arrow():
    c = Canvas(22, 30)
    chevron(c, 11, 15, 9, 3, GREY_TEXT, "right")
    return c


def timetable_art():
    images = {
        "confirm_button": button_face(24, 24, ACCENT, None, 5),
        "confirm_button_focused": button_face(24, 24, ACCENT_STRONG, FOCUS, 5),
    }
    images.update({"screen_%02d" % n: screen_number(n) for n in range(1, 21)})
    images["row_arrow"] = row_arrow()
    return images


CELL_W, CELL_H = 76, 72
SEAT_TEXT = NAVY


def seat_cell(fill, line=None):
    """One seat of the zoomed seat map, filling its 76 x 72 cell but for a gap."""
    c = Canvas(CELL_W, CELL_H)
    fill_rounded(c, 3, 3, CELL_W - 3, CELL_H - 3, 10, line or fill)
    if line:
        fill_rounded(c, 6, 6, CELL_W - 6, CELL_H - 6, 7, fill)
    return c


def seat_small(fill, line=None):
    c = Canvas(14, 14)
    c.shape(rounded(0, 0, 14, 14, 3), line or fill)
    if line:
        c.shape(rounded(1.5, 1.5, 12.5, 12.5, 2), fill)
    return c


def seat_art():
    chosen = tinted(WHITE, ACCENT, 0.3)
    images = {
        "seat_taken_small": seat_small(OUTLINE),
        "seat_taken_cell": seat_cell(OUTLINE),
        "seat_chosen_small": seat_small(ACCENT),
        "seat_chosen_cell": seat_cell(chosen, ACCENT),
        "seat_free_small": seat_small(WHITE, OUTLINE),
        "seat_free_cell": seat_cell(WHITE, OUTLINE),
    }
    # the seat code: the row letter at (8, 6) of the cell, the two digits at
    # (22, 32) and (42, 32)
    for i in range(25):
        images["seat_row_%s" % chr(ord("A") + i)] = digit(chr(ord("A") + i), 20, 22, 18, SEAT_TEXT)
    for n in range(10):
        images["seat_digit_%d" % n] = digit(str(n), 20, 30, 28, SEAT_TEXT)
    return images


def check_toggle(on, focused):
    """The other-number toggle: a 28 px check box in a 48 x 48 touch area."""
    c = Canvas(48, 48)
    if focused:
        fill_rounded(c, 0, 0, 48, 48, 10, FOCUS, 60 / 255)
    if on:
        c.shape(rounded(10, 10, 38, 38, 6), ACCENT)
        c.shape(segment(16.5, 24.5, 22, 30, 3), WHITE)
        c.shape(segment(22, 30, 31.5, 19, 3), WHITE)
    else:
        c.shape(frame(rounded(10, 10, 38, 38, 6), rounded(12.5, 12.5, 35.5, 35.5, 4)),
                ACCENT_STRONG if focused else OUTLINE)
        c.shape(rounded(12.5, 12.5, 35.5, 35.5, 4), WHITE)
    return c


def composed_label(caption, rgb):
    c = Canvas(200, 60)
    draw_text_centred(c, caption, 100, 30, 24, rgb)
    return c


def payment_art():
    return {
        "pay_code_base": button_face(200, 60, WHITE, SEPARATOR, 5),
        "pay_code_base_focused": button_face(200, 60, FOCUS_FILL, ACCENT_STRONG, 5),
        "pay_code_label": composed_label("인증번호 받기", BUTTON_TEXT),
        "pay_code_label_focused": composed_label("인증번호 받기", ACCENT_STRONG),
        "pay_messages_label": composed_label("문자 확인", BUTTON_TEXT),
        "pay_messages_label_focused": composed_label("문자 확인", ACCENT_STRONG),
        "pay_box": panel(32, 32, 10, WHITE, SEPARATOR),
        "pay_other_open": check_toggle(True, False),
        "pay_other_open_focused": check_toggle(True, True),
        "pay_other_closed": check_toggle(False, False),
        "pay_other_closed_focused": check_toggle(False, True),
        "pay_field_frame": panel(32, 32, 8, WHITE, OUTLINE),
        "pay_field_frame_focused": panel(32, 32, 8, WHITE, ACCENT, 3),
        "heading_phone_payment": heading(240, 60, "휴대폰 결제"),
    }


KEY_W, KEY_H = 156, 94


def key(kind, focused):
    if kind == "done":
        c = button_face(KEY_W, KEY_H, ACCENT_STRONG if focused else ACCENT, FOCUS if focused else None, 12, 4, 3)
        draw_text_centred(c, "완료", KEY_W / 2, KEY_H / 2, 30, WHITE)
        return c
    c = button_face(KEY_W, KEY_H, FOCUS_FILL if focused else WHITE, ACCENT_STRONG if focused else SEPARATOR, 12, 4)
    ink = ACCENT_STRONG if focused else BLACK
    if kind == "back":
        cx, cy = KEY_W / 2, KEY_H / 2
        body = [(cx - 30, cy), (cx - 14, cy - 17), (cx + 28, cy - 17), (cx + 28, cy + 17), (cx - 14, cy + 17)]
        for a, b in zip(body, body[1:] + body[:1]):
            c.shape(segment(a[0], a[1], b[0], b[1], 3.5), ink)
        c.shape(segment(cx - 2, cy - 8, cx + 14, cy + 8, 3.5), ink)
        c.shape(segment(cx - 2, cy + 8, cx + 14, cy - 8, 3.5), ink)
    else:
        draw_text_centred(c, kind, KEY_W / 2, KEY_H / 2, 40, ink)
    return c


def keypad_art():
    panel_art = Canvas(480, 404)
    fill(panel_art, PAGE_GREY)
    panel_art.px[0] = [SEPARATOR + (255,)] * 480
    images = {"keypad_panel": panel_art}
    for kind in [str(n) for n in range(10)] + ["back", "done"]:
        images["key_%s" % kind] = key(kind, False)
        images["key_%s_focused" % kind] = key(kind, True)
    return images


def delete_mark(focused):
    c = Canvas(42, 40)
    if focused:
        c.shape(circle(21, 20, 19), RED, 0.3)
    c.shape(circle(21, 20, 14), (0xB0, 0x1E, 0x1E) if focused else RED)
    c.shape(rounded(13, 18.5, 29, 21.5, 1.5), WHITE)
    return c


def favourites_art():
    images = {
        "favourite_delete": delete_mark(False),
        "favourite_delete_focused": delete_mark(True),
    }
    images.update({"count_digit_%d" % n: digit(str(n), 21, 60, 30, WHITE, NAVY) for n in range(10)})
    images.update({
        "favourite_edit_done": caption_button(96, 56, "완료", WHITE, ACCENT, ACCENT),
        "favourite_edit_done_focused": caption_button(96, 56, "완료", FOCUS_FILL, ACCENT_STRONG, ACCENT_STRONG),
        "favourite_edit": caption_button(96, 56, "편집", ACCENT, None, WHITE),
        "favourite_edit_focused": caption_button(96, 56, "편집", ACCENT_STRONG, FOCUS, WHITE),
        # the button while it cannot be pressed (no favourites, the rows still
        # coming): the disabled face, a light grey fill with grey text
        "favourite_edit_disabled": caption_button(96, 56, "편집", SEPARATOR, None, GREY_TEXT),
        "favourite_edit_done_disabled": caption_button(96, 56, "완료", SEPARATOR, None, GREY_TEXT),
    })
    return images


# ---- Start page ---------------------------------------------------------------
# Rank numbers, age grades, stars, the favourite mark, the poster stand-in and
# the tab faces of the start page. Numerals and the "전체" mark are NanumGothic
# Bold (artlib's font renderer), never hand-stroked.

RANK_SIZE = 28  # as the row's 28 px title, no heavier
RANK_BASELINE = 33  # ink ends above row 37 of the 54 x 80 cell (the rate text starts 38 below the cell's top)
RANK_RIGHT = 48  # digits 1 to 9 end here; "0" starts at RANK_ZERO_LEFT so that "10" reads as one number
RANK_ZERO_LEFT = 2


def ink_box(ch, size, name=BOLD):
    """Left and right ink edges of one glyph, in pixels from its pen position."""
    f = font(name)
    xs = [x for contour in f.contours(f.cmap[ord(ch)]) for x, _, _ in contour]
    return min(xs) * size / f.units, max(xs) * size / f.units


def rank_digit(d):
    """One rank numeral for a 54 x 80 cell, in the accent colour. The ranking
    row puts the units in one cell and, for rank 10, the tens "1" in the cell
    to its left; both cells overlap the reservation-rate line from row 38
    down, so the ink stays in the band above it. Digits 1 to 9 end at
    RANK_RIGHT; "0" (only ever the units of 10) starts near the cell's left
    edge, close to the tens "1" on its left."""
    c = Canvas(54, 80)
    left, right = ink_box(str(d), RANK_SIZE)
    x = RANK_ZERO_LEFT - left if d == 0 else RANK_RIGHT - right
    draw_text(c, str(d), x, RANK_BASELINE, RANK_SIZE, ACCENT)
    return c


GRADE_COLOURS = [(0x2E, 0x9E, 0x44), (0x1E, 0x6F, 0xD9), (0xF0, 0x8C, 0x00), (0xD6, 0x28, 0x28)]


def grade_badge(index):
    """The round age-grade badge by rating index: all ages ("전체"), 12, 15, 18,
    white NanumGothic Bold on the grade colour."""
    c = Canvas(28, 28)
    c.shape(circle(14, 14, 13.5), GRADE_COLOURS[index])
    if index == 0:
        draw_hangul_centred(c, "전체", 14, 14, 11.5, WHITE)
    else:
        draw_text_centred(c, ("12", "15", "18")[index - 1], 14, 14.5, 14, WHITE)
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


def favourite_mark():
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


def tab_face(state):
    """A 160 x 60 tab face (its caption is the button's text): navy on the bar,
    white with a 4 px accent underline when selected, accent strong while
    pressed."""
    c = Canvas(160, 60)
    if state == "selected":
        fill(c, WHITE)
        c.shape(lambda x, y: y >= 56, ACCENT)
    elif state == "pressed":
        fill(c, ACCENT_STRONG)
    else:
        fill(c, NAVY)
        c.shape(lambda x, y: y >= 59, (0x17, 0x26, 0x3F))
    return c


def start_page_art():
    images = {"rank_digit_%d" % d: rank_digit(d) for d in range(10)}
    # The grade icons in rating-index order (ratingIndex: 12, 15, 18, all
    # ages), each the badge of its grade.
    images.update({"grade_%d" % i: grade_badge((i + 1) % 4) for i in range(4)})
    for name in ("running", "coming", "ranking"):
        images["tab_" + name] = tab_face("normal")
        images["tab_%s_selected" % name] = tab_face("selected")
        images["tab_%s_pressed" % name] = tab_face("pressed")
    images.update({
        "star_full": star(True),
        "star_empty": star(False),
        "favourite_mark": favourite_mark(),
        "poster_placeholder": poster_stand_in(),
    })
    return images

# ---- end of start page --------------------------------------------------------


if __name__ == "__main__":
    sys.exit(write_sheet(sys.argv, sheet, "common_art.py"))
