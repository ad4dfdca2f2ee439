"""Tests of the loopback stand-in of the web services: real server processes,
real HTTP/1.0 requests over loopback, replies read the way the client reads
them."""

import base64
import ctypes
import ctypes.util
import datetime
import json
import os
import random
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

import gifenc
import seed

STANDIN = os.path.join(os.path.dirname(os.path.abspath(seed.__file__)), "standin.py")
TODAY = datetime.date.today()
TOMORROW = (TODAY + datetime.timedelta(days=1)).strftime("%Y%m%d")
ACCESS_KEY = "ticket_mole"
PHONE = "01012345678"
JUMIN = "8001011234567"
NS = "http://tempuri.org/"


# -- the client's side ---------------------------------------------------------

def url_encode(text):
    """Percent-encoding of the client: letters, digits, "-", "." and "_" stay."""
    return "".join(ch if ch.isascii() and (ch.isalnum() or ch in "-._") else "%%%02X" % ord(ch)
                   for ch in text)


def enc(text):
    return url_encode(seed.encrypt_to_base64(text))


class Response:
    def __init__(self, raw):
        self.raw = raw
        head, sep, self.body = raw.partition(b"\r\n\r\n")
        self.complete_head = bool(sep)
        lines = head.split(b"\r\n")
        self.status_line = lines[0].decode("latin-1")
        self.header_lines = [l.decode("latin-1") for l in lines[1:]]
        parts = self.status_line.split(" ")
        self.status = int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else -1
        # the client takes the first line beginning with the exact name
        self.length = None
        for l in self.header_lines:
            if l.startswith("Content-Length"):
                self.length = int(l.split(":", 1)[1].strip())
                break


def http_get(port, target, host="127.0.0.1", timeout=10.0):
    """One request as the client sends it (note the extra CR LF at the end);
    reads everything until the server closes."""
    s = socket.create_connection(("127.0.0.1", port), timeout=timeout)
    try:
        s.sendall(("GET %s HTTP/1.0\r\nHOST: %s\r\n\r\n\r\n" % (target, host)).encode("ascii"))
        data = b""
        while True:
            try:
                b = s.recv(65536)
            except ConnectionResetError:
                return Response(data), "reset"
            if not b:
                return Response(data), "closed"
            data += b
    finally:
        s.close()


def scan(text, open_tag, close_tag):
    """Records of the client's tag scanning."""
    out, pos = [], 0
    while len(out) < 1000:
        a = text.find(open_tag, pos)
        if a < 0:
            break
        b = text.find(close_tag, a + len(open_tag))
        if b < 0:
            break
        out.append(text[a + len(open_tag):b])
        pos = b + len(close_tag)
    return out


def fields(record, names):
    values, pos = {}, 0
    for n in names:
        a = record.find("<%s>" % n, pos)
        if a < 0:
            values[n] = None
            continue
        b = record.find("</%s>" % n, a)
        if b < 0:
            raise AssertionError("field %s not closed" % n)
        values[n] = record[a + len(n) + 2:b]
        pos = b + len(n) + 3
    return values


def between(text, start, end):
    a = text.find(start)
    if a < 0:
        return ""
    b = text.find(end, a)
    return text[a:b] if b >= 0 else ""


def kv(text, key):
    """Value of a key=value reply as the client reads it; None when absent
    or not ended by "&" (unless to_end)."""
    a = text.find(key + "=")
    if a < 0:
        return None
    a += len(key) + 1
    b = text.find("&", a)
    return text[a:] if b < 0 else text[a:b]


def string_result(text):
    tag = '<string xmlns="%s">' % NS
    a = text.find(tag)
    if a < 0:
        return None
    a += len(tag)
    return text[a:text.find("</string>", a)]


def attr(element, name):
    a = element.find(name + '="')
    if a < 0:
        return None
    a += len(name) + 2
    return element[a:element.find('"', a)]


def utf8_fits_client(body):
    """True when every non-ASCII character is a Hangul syllable, the only
    characters the client's re-encoding keeps."""
    return all(ord(ch) < 0x80 or 0xAC00 <= ord(ch) <= 0xD7A3 for ch in body.decode("utf-8"))


# -- the server under test -----------------------------------------------------

class Server:
    def __init__(self, state=None, extra=()):
        args = [sys.executable, STANDIN, "--port", "0", "--today", TODAY.strftime("%Y%m%d")]
        if state:
            args += ["--state", state]
        self.proc = subprocess.Popen(args + list(extra), stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        if not line.startswith("PORT "):
            self.stop()
            raise RuntimeError("stand-in did not start: %r %s" % (line, self.proc.stderr.read()))
        self.port = int(line.split()[1])

    def get(self, target, **kw):
        return http_get(self.port, target, **kw)[0]

    def control(self, path):
        r = self.get("/_standin/" + path)
        assert r.status == 200, r.raw
        return r.body.decode("utf-8")

    def log(self):
        return [json.loads(l) for l in self.control("log").splitlines() if l]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc.stdout.close()
        self.proc.stderr.close()


def schedules(area="", theater="", movie="", date="", key=ACCESS_KEY):
    return ("/RESERVE/SrvGetinfo.asmx/GetSchedules?AreaCd=%s&TheaterCd=%s&MovieCd=%s&PlayYMD=%s"
            "&BookingType=&AuthKey=%s" % (area, theater, movie, date, key))


def timetable(theater, movie, date):
    return ("/RESERVE/SrvGetinfo.asmx/GetTimeTable?TheaterCd=%s&MovieCd=%s&PlayYMD=%s"
            "&BookingType=&AuthKey=%s" % (theater, movie, date, ACCESS_KEY))


TIMETABLE_FIELDS = ["Movie", "MovieNm", "Rating", "RatingNm", "Screen", "SeatTot", "PlayNum",
                    "StartHHMM", "PlayCl", "SeatQty"]
DETAIL_FIELDS = ["MovieIdx", "GroupTitle", "Genre", "Grade", "RunningTime", "OpenDate", "MakingYear",
                 "HomepageURL", "Synopsis", "DirectorName", "HeroName", "NationName", "AverageSpoint",
                 "NowTicketRank", "NowViewerRank"]
RESERVATION_ATTRS = ["MemberName", "MovieCD", "MovieName", "TheaterName", "TheaterCode", "Screen",
                     "ReserveId", "ReserveNo", "ReserveQty", "BookingNo", "StartHM", "PlayYMD",
                     "PlayNum", "CancelYN", "PayAmtType", "PayTotal", "Seats", "RatingCD"]


# -- SEED ----------------------------------------------------------------------

class SeedTest(unittest.TestCase):
    VECTORS = [  # RFC 4269, appendix B: key, plaintext, ciphertext
        ("00000000000000000000000000000000", "000102030405060708090A0B0C0D0E0F",
         "5EBAC6E0054E166819AFF1CC6D346CDB"),
        ("000102030405060708090A0B0C0D0E0F", "00000000000000000000000000000000",
         "C11F22F20140505084483597E4370F43"),
        ("4706480851E61BE85D74BFB3FD956185", "83A2F8A288641FB9A4E9A5CC2F131C7D",
         "EE54D13EBCAE706D226BC3142CD40D4A"),
        ("28DBC3BC49FFD87DCFA509B11D422BE7", "B41E6BE2EBA84A148E2EED84593C5EC7",
         "9B9B7BFCD1813CB95D0B3618F40F5122"),
    ]

    def test_rfc_vectors_both_ways(self):
        for key, pt, ct in self.VECTORS:
            c = seed.Seed(bytes.fromhex(key))
            self.assertEqual(c.encrypt(bytes.fromhex(pt)).hex().upper(), ct)
            self.assertEqual(c.decrypt(bytes.fromhex(ct)).hex().upper(), pt)

    def test_matches_openssl(self):
        if not shutil.which("openssl"):
            self.skipTest("no openssl")
        rnd = random.Random(4269)
        for _ in range(4):
            key = bytes(rnd.randrange(256) for _ in range(16))
            data = bytes(rnd.randrange(256) for _ in range(64))
            p = subprocess.run(["openssl", "enc", "-seed-ecb", "-nopad", "-provider", "legacy",
                                "-provider", "default", "-K", key.hex()],
                               input=data, capture_output=True)
            if p.returncode != 0:
                self.skipTest("openssl has no SEED (legacy provider missing)")
            self.assertEqual(seed.Seed(key).encrypt(data), p.stdout)

    def test_client_form(self):
        # (text, Base64 length, padding bytes after deciphering)
        for text, b64_len in [("", 0), ("8001011234567", 24), ("0123456789abcdef", 24),
                              ("0123456789abcdefg", 44), ("01012345678", 24)]:
            b64 = seed.encrypt_to_base64(text)
            self.assertEqual(len(b64), b64_len, text)
            self.assertEqual(seed.decrypt_from_base64(b64), text.encode(), text)
        b64 = seed.encrypt_to_base64("8001011234567")
        self.assertTrue(b64.endswith("=="))
        raw = seed.Seed(seed.DEFAULT_KEY).decrypt(base64.b64decode(seed.encrypt_to_base64("01012345678")))
        self.assertEqual(raw, b"01012345678" + b"\0" * 4 + b"\x05")
        # a 16-byte text gets no padding block
        self.assertEqual(len(base64.b64decode(seed.encrypt_to_base64("0123456789abcdef"))), 16)
        # percent-decoded by the server, "+" "/" "=" come back
        self.assertEqual(url_encode("a+b/c="), "a%2Bb%2Fc%3D")

    def test_bad_cipher_text(self):
        for bad in ["abc", "AAAA", "not base64 at all!!"]:
            with self.assertRaises(ValueError):
                seed.decrypt_from_base64(bad)


# -- GIF encoder -------------------------------------------------------------------

def lzw_decode(data, min_size, count):
    clear, end = 1 << min_size, (1 << min_size) + 1
    pos = bits = acc = 0
    size = min_size + 1
    table, prev, out = None, None, bytearray()
    while len(out) < count:
        while bits < size:
            acc |= data[pos] << bits
            pos += 1
            bits += 8
        code = acc & ((1 << size) - 1)
        acc >>= size
        bits -= size
        if code == clear:
            table = [bytes([i]) for i in range(clear)] + [b"", b""]
            size, prev = min_size + 1, None
            continue
        if code == end:
            break
        if prev is None:
            entry = table[code]
        else:
            entry = table[code] if code < len(table) else prev + prev[:1]
            table.append(prev + entry[:1])
            if len(table) == (1 << size) and size < 12:
                size += 1
        out += entry
        prev = entry
    return bytes(out)


def gif_pixels(data):
    """Width, height and palette indexes of a one-image GIF without extensions."""
    assert data[:6] == b"GIF89a" and data[-1:] == b";"
    w, h = int.from_bytes(data[6:8], "little"), int.from_bytes(data[8:10], "little")
    flags = data[10]
    pos = 13 + (3 * (2 << (flags & 7)) if flags & 0x80 else 0)
    assert data[pos:pos + 1] == b","
    pos += 10
    min_size = data[pos]
    pos += 1
    lzw = bytearray()
    while data[pos]:
        lzw += data[pos + 1:pos + 1 + data[pos]]
        pos += 1 + data[pos]
    return w, h, lzw_decode(bytes(lzw), min_size, w * h)


def libgif_pixels(data):
    """Decodes with giflib when the system has it (the client decodes with it)."""
    name = ctypes.util.find_library("gif")
    if not name:
        return None
    lib = ctypes.CDLL(name)

    class Desc(ctypes.Structure):
        _fields_ = [("Left", ctypes.c_int), ("Top", ctypes.c_int), ("Width", ctypes.c_int),
                    ("Height", ctypes.c_int), ("Interlace", ctypes.c_bool), ("ColorMap", ctypes.c_void_p)]

    class Saved(ctypes.Structure):
        _fields_ = [("ImageDesc", Desc), ("RasterBits", ctypes.POINTER(ctypes.c_ubyte)),
                    ("ExtensionBlockCount", ctypes.c_int), ("ExtensionBlocks", ctypes.c_void_p)]

    class Gif(ctypes.Structure):
        _fields_ = [("SWidth", ctypes.c_int), ("SHeight", ctypes.c_int), ("SColorResolution", ctypes.c_int),
                    ("SBackGroundColor", ctypes.c_int), ("AspectByte", ctypes.c_ubyte),
                    ("SColorMap", ctypes.c_void_p), ("ImageCount", ctypes.c_int), ("Image", Desc),
                    ("SavedImages", ctypes.POINTER(Saved)), ("ExtensionBlockCount", ctypes.c_int),
                    ("ExtensionBlocks", ctypes.c_void_p), ("Error", ctypes.c_int),
                    ("UserData", ctypes.c_void_p), ("Private", ctypes.c_void_p)]

    lib.DGifOpenFileName.restype = ctypes.POINTER(Gif)
    lib.DGifOpenFileName.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
    lib.DGifCloseFile.argtypes = [ctypes.POINTER(Gif), ctypes.POINTER(ctypes.c_int)]
    with tempfile.NamedTemporaryFile(suffix=".gif") as f:
        f.write(data)
        f.flush()
        err = ctypes.c_int(0)
        g = lib.DGifOpenFileName(f.name.encode(), ctypes.byref(err))
        if not g:
            raise AssertionError("giflib cannot open the GIF (%d)" % err.value)
        try:
            if lib.DGifSlurp(g) != 1:
                raise AssertionError("giflib cannot read the GIF (%d)" % g.contents.Error)
            img = g.contents.SavedImages[0].ImageDesc
            w, h = img.Width, img.Height
            return w, h, bytes(g.contents.SavedImages[0].RasterBits[:w * h])
        finally:
            lib.DGifCloseFile(g, ctypes.byref(err))


class GifTest(unittest.TestCase):
    def test_round_trip(self):
        rnd = random.Random(7)
        cases = [
            (1, 1, [(0, 0, 0)], bytes([0])),
            (3, 2, [(0, 0, 0), (255, 0, 0), (0, 255, 0)], bytes([0, 1, 2, 2, 1, 0])),
            (64, 64, [(i, i, i) for i in range(16)], bytes([(x * y) % 16 for y in range(64) for x in range(64)])),
            # noise fills the 12-bit table several times over
            (160, 120, [(i, 255 - i, i // 2) for i in range(256)], bytes(rnd.randrange(256) for _ in range(19200))),
        ]
        for w, h, pal, px in cases:
            data = gifenc.encode_gif(w, h, pal, px)
            self.assertEqual(gif_pixels(data), (w, h, px))
            other = libgif_pixels(data)
            if other is not None:
                self.assertEqual(other, (w, h, px))

    def test_bad_input(self):
        with self.assertRaises(ValueError):
            gifenc.encode_gif(2, 2, [(0, 0, 0)], bytes(3))
        with self.assertRaises(ValueError):
            gifenc.encode_gif(0, 2, [(0, 0, 0)], b"")
