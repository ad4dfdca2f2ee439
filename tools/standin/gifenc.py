"""A small GIF89a encoder (one image, a global palette, LZW) and a canvas of
palette indexes to draw the stand-in's posters on."""

import struct


def lzw_encode(indices, min_code_size):
    """LZW compression as GIF uses it: variable code sizes up to 12 bits,
    codes packed from the least significant bit, a clear code first and
    whenever the table is full, the end code last."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    acc = 0
    nbits = 0

    def emit(code, size):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    size = min_code_size + 1
    table = {}
    nxt = end + 1
    emit(clear, size)
    if not indices:
        emit(end, size)
    else:
        w = indices[0]
        for k in indices[1:]:
            key = (w << 8) | k
            code = table.get(key)
            if code is not None:
                w = code
                continue
            emit(w, size)
            table[key] = nxt
            if nxt >= (1 << size) and size < 12:
                size += 1
            nxt += 1
            if nxt == 4096:
                emit(clear, size)
                table.clear()
                size = min_code_size + 1
                nxt = end + 1
            w = k
        emit(w, size)
        emit(end, size)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def encode_gif(width, height, palette, indices):
    """GIF89a bytes of one image. palette: list of (r, g, b), at most 256;
    indices: width * height palette indexes, row by row."""
    if not (0 < width < 65536 and 0 < height < 65536):
        raise ValueError("bad image size")
    if len(indices) != width * height:
        raise ValueError("pixel count does not match the size")
    bits = 1
    while (1 << bits) < len(palette):
        bits += 1
    if bits > 8:
        raise ValueError("more than 256 colours")
    colours = list(palette) + [(0, 0, 0)] * ((1 << bits) - len(palette))
    min_code_size = max(2, bits)
    data = lzw_encode(bytes(indices), min_code_size)
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", width, height, 0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0)
    for r, g, b in colours:
        out += bytes((r, g, b))
    out += b"," + struct.pack("<HHHHB", 0, 0, width, height, 0)
    out.append(min_code_size)
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out += b"\x00;"
    return bytes(out)


class Canvas:
    """Palette-indexed drawing surface."""

    def __init__(self, width, height, fill=0):
        self.width = width
        self.height = height
        self.px = bytearray([fill]) * (width * height)

    def rect(self, x0, y0, x1, y1, c):
        x0, x1 = max(0, x0), min(self.width, x1)
        y0, y1 = max(0, y0), min(self.height, y1)
        if x0 >= x1:
            return
        row = bytes([c]) * (x1 - x0)
        for y in range(y0, y1):
            o = y * self.width
            self.px[o + x0:o + x1] = row

    def circle(self, cx, cy, r, c):
        for y in range(max(0, cy - r), min(self.height, cy + r + 1)):
            dy = y - cy
            span = int((r * r - dy * dy) ** 0.5)
            self.rect(cx - span, y, cx + span + 1, y + 1, c)

    def triangle(self, apex_x, apex_y, base_y, half_width, c):
        """An upright (or, with base above apex, hanging) isosceles triangle."""
        h = base_y - apex_y
        if h == 0:
            return
        step = 1 if h > 0 else -1
        for i, y in enumerate(range(apex_y, base_y, step)):
            span = half_width * i // abs(h)
            self.rect(apex_x - span, y, apex_x + span + 1, y + 1, c)

    def diagonal_stripes(self, x0, y0, x1, y1, period, thickness, c):
        for y in range(max(0, y0), min(self.height, y1)):
            o = y * self.width
            for x in range(max(0, x0), min(self.width, x1)):
                if (x + y) % period < thickness:
                    self.px[o + x] = c

    def frame(self, thickness, c):
        t = thickness
        self.rect(0, 0, self.width, t, c)
        self.rect(0, self.height - t, self.width, self.height, c)
        self.rect(0, 0, t, self.height, c)
        self.rect(self.width - t, 0, self.width, self.height, c)

    def gif(self, palette):
        return encode_gif(self.width, self.height, palette, self.px)
