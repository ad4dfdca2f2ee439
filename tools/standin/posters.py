"""Poster art of the stand-in's films: simple drawn GIFs in each film's
colours (bands, shapes and a block "title"), made once per film."""

import threading
import zlib

from gifenc import Canvas

WIDTH = 200
HEIGHT = 286

_cache = {}
_lock = threading.Lock()


def _rng(seed):
    state = [seed & 0xFFFFFFFF or 1]

    def nxt(n):
        x = state[0]
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        state[0] = x
        return x % n
    return nxt


def draw(film):
    bg, c1, c2, c3 = film.colours
    palette = [bg, c1, c2, c3, (0, 0, 0), (255, 255, 255)]
    BG, C1, C2, C3, BLACK, WHITE = range(6)
    rnd = _rng(zlib.crc32(film.idx.encode()))
    cv = Canvas(WIDTH, HEIGHT, BG)
    # art area
    if film.motif == "circles":
        for _ in range(7):
            cv.circle(20 + rnd(160), 40 + rnd(150), 10 + rnd(30), (C1, C2, C3)[rnd(3)])
        cv.circle(WIDTH // 2, 120, 46, C1)
        cv.circle(WIDTH // 2, 120, 30, C2)
    elif film.motif == "stripes":
        cv.diagonal_stripes(0, 20, WIDTH, 210, 18, 7, C1)
        cv.rect(30, 80, 170, 150, C2)
        cv.diagonal_stripes(30, 80, 170, 150, 10, 3, C3)
    elif film.motif == "stars":
        for _ in range(60):
            x, y = rnd(WIDTH), 10 + rnd(200)
            cv.rect(x, y, x + 2, y + 2, C3)
        cv.circle(140, 70, 28, C2)
        cv.triangle(70, 90, 200, 26, C1)
        cv.rect(58, 200, 83, 215, C2)
    elif film.motif == "triangles":
        for i in range(5):
            x = 20 + i * 40
            cv.triangle(x, 60 + rnd(60), 210, 30 + rnd(20), (C1, C2, C3)[i % 3])
        cv.circle(150, 50, 18, C3)
    else:   # bands
        for i in range(6):
            cv.rect(0, 24 + i * 32, WIDTH, 40 + i * 32, (C1, C2, C3)[i % 3])
        cv.circle(WIDTH // 2, 118, 36, BG)
        cv.circle(WIDTH // 2, 118, 26, C3)
    # title band: one block per character of the title, words apart
    cv.rect(0, 222, WIDTH, 262, C1)
    cv.rect(0, 222, WIDTH, 224, C2)
    x = 12
    for ch in film.title:
        if ch == " ":
            x += 8
            continue
        if x + 14 > WIDTH - 10:
            break
        cv.rect(x, 232, x + 14, 252, WHITE if bg != (255, 255, 255) else BLACK)
        x += 18
    # rating mark in the corner
    cv.rect(WIDTH - 30, 6, WIDTH - 6, 30, {"01": C1, "02": C2, "03": C3}.get(film.rating, WHITE))
    cv.frame(3, BLACK)
    return cv.gif(palette)


def poster(film):
    # A made-up film of a large catalogue shows its template's art, drawn
    # from the template's own first film so that it is the same on every run.
    key = film.idx if film.poster_template is None else "template %d" % film.poster_template
    with _lock:
        data = _cache.get(key)
        if data is None:
            if film.poster_template is not None:
                import catalogue
                film = catalogue.template_film(film.poster_template)
            data = _cache[key] = draw(film)
        return data
