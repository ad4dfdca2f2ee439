"""Drawing primitives of the art generators: an RGBA canvas whose shapes are
sampled 4 x 4 per pixel for their coverage, written as 8-bit RGBA PNGs
through zlib, so that the same drawing always gives the same bytes.

Shapes are predicates inside(x, y) over pixel coordinates (pixel centres at
+0.5); the palette is the style guide's.
"""
import math
import os
import struct
import sys
import zlib

WHITE = (0xFF, 0xFF, 0xFF)
SEPARATOR = (0xE2, 0xE5, 0xEA)
ACCENT = (0x25, 0x5A, 0xC5)
ACCENT_STRONG = (0x31, 0x75, 0xC6)
FOCUS = (0x56, 0xBD, 0xFF)
NAVY = (0x21, 0x35, 0x56)
OUTLINE = (0xB0, 0xB4, 0xBA)
GREY_TEXT = (0x9E, 0x9E, 0x9E)
MUTED = (0xD0, 0xD4, 0xDA)
RED = (0xD6, 0x28, 0x28)
BLACK = (0, 0, 0)

SS = 4  # samples per pixel along each axis


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def blend(self, x, y, rgb, alpha):
        if alpha <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        r0, g0, b0, a0 = self.px[y][x]
        a0 /= 255.0
        out = alpha + a0 * (1 - alpha)
        if out <= 0:
            return
        c = [(rgb[i] * alpha + (r0, g0, b0)[i] * a0 * (1 - alpha)) / out for i in range(3)]
        self.px[y][x] = (round(c[0]), round(c[1]), round(c[2]), round(out * 255))

    def shape(self, inside, rgb, alpha=1.0, box=None):
        """Blends the shape in; box (x0, y0, x1, y1) limits the pixels tried."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                n = sum(1 for sy in range(SS) for sx in range(SS)
                        if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS))
                if n:
                    self.blend(x, y, rgb, alpha * n / (SS * SS))

    def png(self):
        raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in self.px)

        def chunk(kind, data):
            c = kind + data
            return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

        head = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def frame(outer, inner):
    return lambda x, y: outer(x, y) and not inner(x, y)


def segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (width / 2) ** 2
    return inside


def panel(w, h, radius, fill, line=None, line_width=2, alpha=1.0):
    c = Canvas(w, h)
    c.shape(rounded(0, 0, w, h, radius), fill, alpha)
    if line:
        inner = rounded(line_width, line_width, w - line_width, h - line_width, radius - line_width)
        c.shape(frame(rounded(0, 0, w, h, radius), inner), line)
    return c


def tinted(base, tint, alpha):
    return tuple(round(base[i] * (1 - alpha) + tint[i] * alpha) for i in range(3))


def write_sheet(argv, sheet, script):
    """The command line of a generator: argv[1] is the folder that gets one
    PNG per image of sheet(); 2 with a usage line for a wrong call."""
    if len(argv) != 2:
        sys.stderr.write("usage: %s OUTPUT_FOLDER\n" % script)
        return 2
    os.makedirs(argv[1], exist_ok=True)
    for name, canvas in sorted(sheet().items()):
        with open(os.path.join(argv[1], name + ".png"), "wb") as f:
            f.write(canvas.png())
    return 0
# ---- Text from the system's TrueType fonts ----------------------------------
# Glyph outlines are read from the font file (quadratic contours of the glyf
# table), flattened and filled by the non-zero rule on the same 4 x 4 samples
# per pixel as the shapes, so text drawn into images is as reproducible as
# the shapes are.

FONT_DIR = "/usr/share/fonts/truetype/nanum"
BOLD = "NanumGothicBold.ttf"
REGULAR = "NanumGothic.ttf"

_fonts = {}


class Font:
    def __init__(self, path):
        import struct as st
        with open(path, "rb") as f:
            self.data = d = f.read()
        self.tables = {}
        for i in range(st.unpack(">H", d[4:6])[0]):
            tag, _, off, length = st.unpack(">4sIII", d[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode()] = (off, length)
        head = self.tables["head"][0]
        self.units = st.unpack(">H", d[head + 18:head + 20])[0]
        self.long_loca = st.unpack(">h", d[head + 50:head + 52])[0] == 1
        hhea = self.tables["hhea"][0]
        self.ascent, self.descent = st.unpack(">hh", d[hhea + 4:hhea + 8])
        self.metrics = st.unpack(">H", d[hhea + 34:hhea + 36])[0]
        self.cmap = self._cmap()

    def _u16(self, at):
        return (self.data[at] << 8) | self.data[at + 1]

    def _i16(self, at):
        v = self._u16(at)
        return v - 0x10000 if v & 0x8000 else v

    def _cmap(self):
        base = self.tables["cmap"][0]
        table = None
        for i in range(self._u16(base + 2)):
            platform, encoding = self._u16(base + 4 + 8 * i), self._u16(base + 6 + 8 * i)
            off = int.from_bytes(self.data[base + 8 + 8 * i:base + 12 + 8 * i], "big")
            if platform == 3 and encoding == 1 and self._u16(base + off) == 4:
                table = base + off
        segs = self._u16(table + 6) // 2
        ends, starts = table + 14, table + 16 + 2 * segs
        deltas, ranges = starts + 2 * segs, starts + 4 * segs
        out = {}
        for s in range(segs):
            end, start = self._u16(ends + 2 * s), self._u16(starts + 2 * s)
            delta, rng = self._i16(deltas + 2 * s), self._u16(ranges + 2 * s)
            for c in range(start, min(end, 0xFFFE) + 1):
                if rng == 0:
                    g = (c + delta) & 0xFFFF
                else:
                    g = self._u16(ranges + 2 * s + rng + 2 * (c - start))
                    g = (g + delta) & 0xFFFF if g else 0
                out[c] = g
        return out

    def advance(self, glyph):
        hmtx = self.tables["hmtx"][0]
        return self._u16(hmtx + 4 * min(glyph, self.metrics - 1))

    def _glyph_range(self, glyph):
        loca = self.tables["loca"][0]
        if self.long_loca:
            a = int.from_bytes(self.data[loca + 4 * glyph:loca + 4 * glyph + 4], "big")
            b = int.from_bytes(self.data[loca + 4 * glyph + 4:loca + 4 * glyph + 8], "big")
        else:
            a, b = 2 * self._u16(loca + 2 * glyph), 2 * self._u16(loca + 2 * glyph + 2)
        return self.tables["glyf"][0] + a, b - a

    def contours(self, glyph):
        """The glyph's contours as lists of (x, y, on_curve) in font units."""
        at, size = self._glyph_range(glyph)
        if size == 0:
            return []
        count = self._i16(at)
        if count < 0:
            return self._composite(at + 10)
        ends = [self._u16(at + 10 + 2 * i) for i in range(count)]
        p = at + 10 + 2 * count
        p += 2 + self._u16(p)
        n = ends[-1] + 1 if ends else 0
        flags = []
        while len(flags) < n:
            f = self.data[p]
            p += 1
            flags.append(f)
            if f & 8:
                flags.extend([f] * self.data[p])
                p += 1
        coords = []
        for short, same in ((2, 16), (4, 32)):
            v, values = 0, []
            for f in flags[:n]:
                if f & short:
                    d = self.data[p]
                    p += 1
                    v += d if f & same else -d
                elif not f & same:
                    v += self._i16(p)
                    p += 2
                values.append(v)
            coords.append(values)
        out, first = [], 0
        for e in ends:
            out.append([(coords[0][i], coords[1][i], flags[i] & 1) for i in range(first, e + 1)])
            first = e + 1
        return out

    def _composite(self, p):
        out = []
        while True:
            flags, glyph = self._u16(p), self._u16(p + 2)
            p += 4
            if flags & 1:
                dx, dy = self._i16(p), self._i16(p + 2)
                p += 4
            else:
                dx, dy = self.data[p], self.data[p + 1]
                dx, dy = dx - 256 if dx > 127 else dx, dy - 256 if dy > 127 else dy
                p += 2
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = d = self._i16(p) / 16384
                p += 2
            elif flags & 0x40:
                a, d = self._i16(p) / 16384, self._i16(p + 2) / 16384
                p += 4
            elif flags & 0x80:
                a, b, c, d = (self._i16(p + 2 * i) / 16384 for i in range(4))
                p += 8
            for contour in self.contours(glyph):
                out.append([(a * x + c * y + dx, b * x + d * y + dy, on) for x, y, on in contour])
            if not flags & 0x20:
                return out


def font(name=BOLD):
    if name not in _fonts:
        import os
        _fonts[name] = Font(os.path.join(FONT_DIR, name))
    return _fonts[name]


def _flatten(contour, steps=8):
    """Points of one quadratic contour as a closed polyline."""
    pts = list(contour)
    if not pts:
        return []
    if not pts[0][2]:
        # start on an on-curve point (real or implied)
        last = pts[-1]
        start = last if last[2] else ((last[0] + pts[0][0]) / 2, (last[1] + pts[0][1]) / 2, 1)
        pts = [start] + pts
    out = [(pts[0][0], pts[0][1])]
    cur, ctrl = pts[0], None
    for pt in pts[1:] + [pts[0]]:
        if pt[2]:
            if ctrl is None:
                out.append((pt[0], pt[1]))
            else:
                for i in range(1, steps + 1):
                    t = i / steps
                    out.append(((1 - t) ** 2 * cur[0] + 2 * t * (1 - t) * ctrl[0] + t * t * pt[0],
                                (1 - t) ** 2 * cur[1] + 2 * t * (1 - t) * ctrl[1] + t * t * pt[1]))
            cur, ctrl = pt, None
        else:
            if ctrl is not None:
                mid = ((ctrl[0] + pt[0]) / 2, (ctrl[1] + pt[1]) / 2, 1)
                for i in range(1, steps + 1):
                    t = i / steps
                    out.append(((1 - t) ** 2 * cur[0] + 2 * t * (1 - t) * ctrl[0] + t * t * mid[0],
                                (1 - t) ** 2 * cur[1] + 2 * t * (1 - t) * ctrl[1] + t * t * mid[1]))
                cur = mid
            ctrl = pt
    return out


def text_width(text, size, name=BOLD):
    f = font(name)
    return sum(f.advance(f.cmap.get(ord(ch), 0)) for ch in text) * size / f.units


def draw_text(c, text, x, baseline, size, rgb, name=BOLD, alpha=1.0):
    """Draws text with its pen starting at (x, baseline), size in pixels per em."""
    f = font(name)
    scale = size / f.units
    edges = []
    pen = x
    for ch in text:
        g = f.cmap.get(ord(ch), 0)
        for contour in f.contours(g):
            poly = [(pen + px * scale, baseline - py * scale) for px, py in _flatten(contour)]
            edges.extend(zip(poly, poly[1:] + poly[:1]))
        pen += f.advance(g) * scale
    if not edges:
        return
    y0 = max(0, int(min(min(a[1], b[1]) for a, b in edges)))
    y1 = min(c.h, int(max(max(a[1], b[1]) for a, b in edges)) + 1)
    for y in range(y0, y1):
        counts = {}
        near = [e for e in edges if min(e[0][1], e[1][1]) < y + 1 and max(e[0][1], e[1][1]) >= y]
        for sy in range(SS):
            yc = y + (sy + 0.5) / SS
            hits = []
            for (ax, ay), (bx, by) in near:
                if (ay <= yc < by) or (by <= yc < ay):
                    hits.append((ax + (yc - ay) * (bx - ax) / (by - ay), 1 if by > ay else -1))
            hits.sort()
            wind = 0
            for i, (hx, d) in enumerate(hits):
                before = wind
                wind += d
                if before == 0 and wind != 0:
                    start = hx
                elif before != 0 and wind == 0:
                    first = max(0, math.ceil(start * SS - 0.5))
                    last = min(c.w * SS, math.ceil(hx * SS - 0.5))
                    for s in range(first, last):
                        counts[s // SS] = counts.get(s // SS, 0) + 1
        for px, n in counts.items():
            c.blend(px, y, rgb, alpha * n / (SS * SS))


def draw_text_centred(c, text, cx, cy, size, rgb, name=BOLD, alpha=1.0):
    """Draws text centred on (cx, cy): horizontally by its advance, vertically
    by the font's cap height (the height of its digits)."""
    f = font(name)
    digit = f.contours(f.cmap[ord("0")])
    top = max(y for contour in digit for _, y, _ in contour) * size / f.units
    draw_text(c, text, cx - text_width(text, size, name) / 2, cy + top / 2, size, rgb, name, alpha)


def draw_hangul_centred(c, text, cx, cy, size, rgb, name=BOLD):
    """Draws text centred on (cx, cy) by the ink box of its glyphs (for
    Hangul, whose ink does not sit on the digits' cap height)."""
    f = font(name)
    ys = [y for ch in text for contour in f.contours(f.cmap.get(ord(ch), 0)) for _, y, _ in contour]
    top, bottom = max(ys) * size / f.units, min(ys) * size / f.units
    draw_text(c, text, cx - text_width(text, size, name) / 2, cy + (top + bottom) / 2, size, rgb, name)


def fill(c, rgb):
    """Covers the whole canvas with one opaque colour."""
    c.px = [[(rgb[0], rgb[1], rgb[2], 255)] * c.w for _ in range(c.h)]


def fill_rounded(c, x0, y0, x1, y1, r, rgb, alpha=1.0):
    """The same pixels as c.shape(rounded(x0, y0, x1, y1, r), rgb, alpha), with
    the samples taken only where the edge passes: a pixel whose samples all lie
    in the rectangle's full-width or full-height band is covered whole."""
    inside = rounded(x0, y0, x1, y1, r)
    lo, hi = 0.5 / SS, 1 - 0.5 / SS
    for y in range(max(0, int(y0) - 1), min(c.h, int(y1) + 2)):
        for x in range(max(0, int(x0) - 1), min(c.w, int(x1) + 2)):
            ax, bx, ay, by = x + lo, x + hi, y + lo, y + hi
            if bx < x0 or ax >= x1 or by < y0 or ay >= y1:
                continue
            if ((ax >= x0 + r and bx <= x1 - r and ay >= y0 and by < y1) or
                    (ax >= x0 and bx < x1 and ay >= y0 + r and by <= y1 - r)):
                c.blend(x, y, rgb, alpha)
                continue
            n = sum(1 for sy in range(SS) for sx in range(SS)
                    if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS))
            if n:
                c.blend(x, y, rgb, alpha * n / (SS * SS))
