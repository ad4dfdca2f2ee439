"""Drawing primitives of the art generators: an RGBA canvas whose shapes are
sampled 4 x 4 per pixel for their coverage, written as 8-bit RGBA PNGs
through zlib, so that the same drawing always gives the same bytes.

Shapes are predicates inside(x, y) over pixel coordinates (pixel centres at
+0.5); the palette is the style guide's.
"""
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
