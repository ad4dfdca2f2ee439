"""Tests of the loopback stand-in of the web services: real server processes,
real HTTP/1.0 requests over loopback, replies read the way the client reads
them."""

import base64
import ctypes
import ctypes.util
import datetime
import hashlib
import json
import os
import random
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import unittest

import gifenc
import seed

STANDIN = os.path.join(os.path.dirname(os.path.abspath(seed.__file__)), "standin.py")
TODAY = datetime.date.today()
TOMORROW = (TODAY + datetime.timedelta(days=1)).strftime("%Y%m%d")
# A card expiry as the client sends it (year, then month) that is valid on
# any day the tests run: October of the year after next.
CARD_EXPIRY = "%02d10" % ((TODAY.year + 2) % 100)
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
    return http_raw(port, ("GET %s HTTP/1.0\r\nHOST: %s\r\n\r\n\r\n" % (target, host)).encode("ascii"),
                    timeout=timeout)


def http_raw(port, request, timeout=10.0):
    """Sends the bytes of a request and reads everything until the server
    closes: (Response, "closed" or "reset")."""
    s = socket.create_connection(("127.0.0.1", port), timeout=timeout)
    try:
        s.sendall(request)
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

RESERVE_HOST = "reserve.example"
MOVIE_HOST = "movie.example"


class Server:
    """The stand-in as a process. Its requests name reserve.example and
    movie.example as their hosts; its stderr is read as it comes."""

    def __init__(self, state=None, extra=()):
        args = [sys.executable, STANDIN, "--port", "0", "--today", TODAY.strftime("%Y%m%d"),
                "--reserve-host", RESERVE_HOST, "--movie-host", MOVIE_HOST]
        if state:
            args += ["--state", state]
        self.proc = subprocess.Popen(args + list(extra), stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)
        self.err_lines = []
        self._err_changed = threading.Condition()
        self._err_reader = threading.Thread(target=self._read_err, daemon=True)
        self._err_reader.start()
        line = self.proc.stdout.readline()
        if not line.startswith("PORT "):
            self.stop()
            raise RuntimeError("stand-in did not start: %r %s" % (line, "".join(self.err_lines)))
        self.port = int(line.split()[1])

    def _read_err(self):
        for line in self.proc.stderr:
            with self._err_changed:
                self.err_lines.append(line)
                self._err_changed.notify_all()

    def err_line(self, start, timeout=10.0):
        """The newest stderr line beginning with start, waiting for one."""
        with self._err_changed:
            self._err_changed.wait_for(lambda: any(l.startswith(start) for l in self.err_lines), timeout)
            found = [l for l in self.err_lines if l.startswith(start)]
        return found[-1] if found else None

    def lines_around(self, line, timeout=10.0):
        """The stderr lines just before and just after the newest copy of line."""
        with self._err_changed:
            at = len(self.err_lines) - 1 - self.err_lines[::-1].index(line)
            self._err_changed.wait_for(lambda: len(self.err_lines) > at + 1, timeout)
            return (self.err_lines[at - 1] if at > 0 else None,
                    self.err_lines[at + 1] if len(self.err_lines) > at + 1 else None)

    def get(self, target, host=None, **kw):
        if host is None:
            movie = target.lower().startswith(("/qevwebservice/", "/upload/"))
            host = MOVIE_HOST if movie else RESERVE_HOST
        return http_get(self.port, target, host=host, **kw)[0]

    def control(self, path):
        r = self.get("/_standin/" + path)
        assert r.status == 200, r.raw
        return r.body.decode("utf-8")

    def log(self):
        return [json.loads(l) for l in self.control("log").splitlines() if l]

    def stop(self):
        if self.proc.stdout.closed:
            return
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self._err_reader.join(10)
        self.stdout_rest = self.proc.stdout.read()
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


def seat_map(test, server, theater, show, date):
    """The seat map of a show as the client reads it: {(row, column): (code, status)}."""
    r = server.get("/RESERVE/SrvGetinfo.asmx/GetMap?TheaterCd=%s&ScreenCd=%02d&MovieCd=%s&PlayYMD=%s"
                   "&PlayNum=%s&SeatQty=2&AuthKey=%s" % (theater, int(show["Screen"]), show["Movie"], date,
                                                        show["PlayNum"], ACCESS_KEY))
    test.assertEqual((r.status, r.length), (200, len(r.body)))
    text = r.body.decode("ascii")
    rows_n = int(between(text, "<NumOfRows>", "</NumOfRows>")[len("<NumOfRows>"):])
    cols_n = int(between(text, "<NumOfColumns>", "</NumOfColumns>")[len("<NumOfColumns>"):])
    seats = {}
    for rec in scan(text, "<CSeat>", "</CSeat>"):
        f = fields(rec, ["Row", "Column", "SeatCd", "Available"])
        r, c = int(f["Row"]) - 1, int(f["Column"]) - 1
        test.assertTrue(0 <= r < rows_n and 0 <= c < cols_n)
        code = (f["SeatCd"] or "")[:3]
        status = "A" if not code or code[0] == " " else ("Y" if f["Available"].startswith("t") else "N")
        seats[(r, c)] = (code, status)
    test.assertEqual(len(seats), rows_n * cols_n)
    return seats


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


# -- the services --------------------------------------------------------------------

class SharedServer(unittest.TestCase):
    """One stand-in for all tests of the class."""

    @classmethod
    def setUpClass(cls):
        cls.server = Server()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()


class ServiceTest(SharedServer):

    def get(self, target, status=200, host=None):
        r = self.server.get(target, host=host)
        self.assertEqual(r.status, status, r.raw[:300])
        # what the client's HTTP layer needs: an HTTP/1.0 status line, few head
        # lines ended by CR LF, the exact body length
        self.assertTrue(r.status_line.startswith("HTTP/1.0 %d " % status))
        self.assertTrue(r.complete_head)
        self.assertLessEqual(len(r.header_lines), 10)
        self.assertEqual(r.length, len(r.body))
        return r.body

    def test_every_request_type(self):
        self.server.control("log/clear")
        rows = {}

        def utf8(body):
            self.assertTrue(utf8_fits_client(body))
            return body.decode("utf-8")

        def cp949(body):
            return body.decode("cp949")

        areas = scan(utf8(self.get("/RESERVE/SCHEDULE_XML/areas.xml")), "<CArea>", "</CArea>")
        rows[0] = [fields(a, ["AreaCd", "AreaName"]) for a in areas]
        self.assertIn({"AreaCd": "01", "AreaName": "서울"}, rows[0])

        for rtype, target in [(1, schedules()), (2, schedules(area="01")), (3, schedules(theater="1001")),
                              (20, schedules("01", "1001", "010101")), (21, schedules())]:
            text = utf8(self.get(target))
            rows[rtype] = {
                "films": [fields(m, ["MovieCd", "MovieName", "RatingCd", "RatingName"])
                          for m in scan(text, "<CMovie>", "</CMovie>")],
                "theaters": [fields(t, ["TheaterCd", "TheaterName", "AreaCd"])
                             for t in scan(text, "<CTheater>", "</CTheater>")],
                "dates": scan(between(text, "<PlayYYYYMMDD>", "</PlayYYYYMMDD>"), "<string>", "</string>"),
            }
            week = [(TODAY + datetime.timedelta(days=d)).strftime("%Y%m%d") for d in range(7)]
            dates = rows[rtype]["dates"]
            self.assertTrue(dates and set(dates) <= set(week) and dates == sorted(dates), rtype)
            if rtype != 20:
                self.assertEqual(dates, week, rtype)
        self.assertTrue(all(t["AreaCd"] == "01" for t in rows[2]["theaters"]))
        self.assertGreaterEqual(len(rows[2]["theaters"]), 2)
        self.assertGreaterEqual(len(rows[1]["films"]), 8)
        self.assertIn("청소년 관람불가", [f["RatingName"] for f in rows[1]["films"]])

        tt = scan(cp949(self.get(timetable("1001", "", TOMORROW))), "<CTimeTable>", "</CTimeTable>")
        rows[4] = [fields(t, TIMETABLE_FIELDS) for t in tt]
        self.assertGreater(len(rows[4]), 10)
        for r in rows[4]:
            self.assertRegex(r["StartHHMM"], r"^\d{4}$")
            self.assertIn(r["PlayCl"], ("1", "2"))
            self.assertLessEqual(int(r["SeatQty"]), int(r["SeatTot"]))
        self.assertIn("0", [r["SeatQty"] for r in rows[4]])        # one sold-out show
        self.assertIn("2", [r["PlayCl"] for r in rows[4]])         # early shows
        # the films of a theater on a day are those of its timetable
        films_that_day = scan(utf8(self.get(schedules(theater="1001", date=TOMORROW))), "<MovieCd>", "</MovieCd>")
        self.assertEqual(sorted(films_that_day), sorted({r["Movie"] for r in rows[4]}))

        for rtype, path in [(5, "/QEVWebservice/service.asmx/GetRunningMoive"),
                            (6, "/QEVWebservice/service.asmx/GetNextMovie")]:
            text = utf8(self.get(path, host="movie.example"))
            index = scan(between(text, "<Table diffgr", "<Table1 diffgr"), "<Table diffgr", "</Table>")
            detail = scan(between(text, "<Table1 diffgr", "<Table2 diffgr"), "<Table1 diffgr", "</Table1>")
            rows[rtype] = [fields(r, DETAIL_FIELDS) for r in detail]
            self.assertTrue(index and detail, rtype)
            for r in index:
                f = fields(r, ["MovieIdx", "QEVCode", "KoreaTitle", "isTicket", "Isindi"])
                self.assertRegex(f["MovieIdx"], r"^\d{5}$")
            for d in rows[rtype]:
                self.assertRegex(d["Genre"], r"^(\d+\^)+$")
                self.assertRegex(d["OpenDate"], r"^\d{8}$")
                self.assertRegex(d["Grade"], r"^23[0-3]$")
        self.assertEqual(len(rows[5]) + len(rows[6]), 12)
        self.assertTrue(all(d["OpenDate"] > TODAY.strftime("%Y%m%d") for d in rows[6]))
        running = {d["MovieIdx"] for d in rows[5]}

        text = utf8(self.get("/qevwebservice/service.asmx/GetMovieChart?ChartType=R"))
        chart = [fields(r, ["MOVIEIDX", "TICKETRATE", "RANK"])
                 for r in scan(between(text, "<NewDataSet", "</NewDataSet>"), "<Table diffgr:", "</Table>")]
        self.assertEqual([int(c["RANK"]) for c in chart], list(range(1, len(chart) + 1)))
        self.assertEqual({c["MOVIEIDX"] for c in chart}, running)

        for idx in sorted(running)[:2]:
            body = self.get("/Upload/Movie/%s/bp.gif" % idx, host="movie.example")
            w, h, _ = gif_pixels(body)
            self.assertEqual((w, h), (200, 286))

        # seat map of the first show that has free seats
        show = next(r for r in rows[4] if r["SeatQty"] != "0")
        rows[11] = seat_map(self, self.server, "1001", show, TOMORROW)
        self.assertEqual(sum(1 for s in rows[11].values() if s[1] == "Y"), int(show["SeatQty"]))
        self.assertEqual(sum(1 for s in rows[11].values() if s[1] in "YN"), int(show["SeatTot"]))

        price = cp949(self.get("/RESERVE/ticket/booking/booking2.aspx?pageCode=PM&qevDay=%s&qevMonth=%s"
                               "&qevYear=%s&jojoCode=%s&juminNum=%s&movieCode=%s&playNum=%s&req_site=YUX"
                               "&screenCode=%02d&thearterCode=1001&timeCode=%s"
                               % (TOMORROW[6:], TOMORROW[4:6], TOMORROW[:4], show["PlayCl"], enc(JUMIN),
                                  show["Movie"], show["PlayNum"], int(show["Screen"]), show["StartHHMM"])))
        self.assertRegex(kv(price, "generalCost0"), r"^[1-9]\d+$")
        self.assertRegex(kv(price, "studentCost0"), r"^[1-9]\d+$")
        self.assertTrue(price.endswith("&"))
        # every request above is in the client's form
        self.assertEqual([(e["path"], e["deviation"]) for e in self.server.log() if e["deviation"]], [])

    def test_refusals(self):
        # a wrong access key and unknown codes give empty replies, not errors
        text = self.get(schedules(area="01", key="wrong"), status=400).decode()
        self.assertEqual(scan(text, "<CTheater>", "</CTheater>"), [])
        self.assertEqual(scan(between(text, "<PlayYYYYMMDD>", "</PlayYYYYMMDD>"), "<string>", "</string>"), [])
        text = self.get(schedules(theater="9999")).decode()
        self.assertEqual(scan(text, "<CMovie>", "</CMovie>"), [])
        self.assertNotIn("<PlayYYYYMMDD>", text)         # the client then keeps its dates
        self.assertEqual(scan(self.get(timetable("1001", "", "19990101")).decode("cp949"),
                              "<CTimeTable>", "</CTimeTable>"), [])
        self.assertNotIn("<NumOfRows>", self.get("/RESERVE/SrvGetinfo.asmx/GetMap?TheaterCd=1001&ScreenCd=01"
                                                 "&MovieCd=x&PlayYMD=%s&PlayNum=1&SeatQty=1&AuthKey=%s"
                                                 % (TOMORROW, ACCESS_KEY)).decode())
        # poster ids are checked before anything is looked up
        for movie in ["..", "%2e%2e", "a" * 33, "30101;rm", "99999", ""]:
            self.get("/Upload/Movie/%s/bp.gif" % movie, status=404)
        self.get("/nothing/here", status=404)
        self.get("/RESERVE/ticket/booking/booking2.aspx?pageCode=XYZ", status=404)


def reserve_target(show, seats, phone=PHONE, jumin=JUMIN, theater="1002", user_name=None):
    """A seat hold of a show on TOMORROW."""
    return ("/RESERVE/SrvGetinfo.asmx/ReserveSeatsYUX?UserId=%s&UserName=%s&JuminNo=%s&Theater=%s"
            "&Screen=%02d&PlayYMD=%s&PlayNum=%s&Seats=%s&PlayCl=%s&AuthKey=%s"
            % (enc(phone), enc(user_name or phone), enc(jumin), theater, int(show["Screen"]), TOMORROW,
               show["PlayNum"], ",".join(seats), show["PlayCl"], ACCESS_KEY))


def phone_payment(reserve_id, mob, sms, phone_id, show, phone=PHONE, jumin=JUMIN, user_name=None):
    """A phone-bill payment of one adult at 9000 for a show of theater 1002."""
    return ("/RESERVE/ticket/booking/booking2.aspx?pageCode=FINALEX&booking_type=t&reserve_id=%s&hpnum=%s"
            "&hpjuminnum=%s&commid=YUX&hpprice=9000&mob_trans_no=%s&hpsmsval=%s&phoneid=%s&userId=%s"
            "&userName=%s&juminNum=%s&phone_mobile=%s&generalCnt=1&generalCost=9000&studentCnt=0"
            "&studentCost=0&totalCost=9000&thearterCode=1002&screenCode=%02d&movieCode=%s&qevYMD=%s"
            "&playNum=%s&jojoCode=1&timeCode=%s&req_site=YUX"
            % (reserve_id, phone, enc(jumin), mob, sms, phone_id, enc(phone), enc(user_name or phone),
               enc(jumin), phone, int(show["Screen"]), show["Movie"], TOMORROW, show["PlayNum"],
               show["StartHHMM"]))


def card_payment(show, reserve_id, adults, kids, total, card="1234567812345678", theater="1002", phone=PHONE,
                 jumin=JUMIN, other_jumin=None, expiry=CARD_EXPIRY, user_name=None, password="12"):
    """A card payment of a show on TOMORROW (adults at 9000, youths at 7000)."""
    return ("/RESERVE/ticket/booking/booking2.aspx?pageCode=FINALEX&booking_type=t&reserve_id=%s"
            "&cardNum=%s&cardPwd=%s&validPeriod=%s&creditCode=SHC&creditCost=%d&userId=%s&userName=%s"
            "&juminNum=%s%s&phone_mobile=%s&generalCnt=%d&generalCost=%d&studentCnt=%d&studentCost=%d"
            "&totalCost=%d&thearterCode=%s&screenCode=%02d&movieCode=%s&qevYMD=%s&playNum=%s&jojoCode=%s"
            "&timeCode=%s&req_site=YUX"
            % (reserve_id, card, password, expiry, total, enc(phone), enc(user_name or phone), enc(jumin),
               "&otherJuminNum=" + other_jumin if other_jumin else "", phone, adults, adults * 9000,
               kids, kids * 7000, total, theater, int(show["Screen"]), show["Movie"], TOMORROW,
               show["PlayNum"], show["PlayCl"], show["StartHHMM"]))


class BookingClient:
    """The booking requests of the client against self.server."""

    extra = ()

    def restart(self):
        self.server.stop()
        self.server = Server(self.state, self.extra)

    def get_text(self, target, encoding):
        r = self.server.get(target)
        self.assertEqual(r.status, 200, r.raw[:300])
        self.assertEqual(r.length, len(r.body))
        return r.body.decode(encoding)

    def pick_show(self, theater="1002"):
        text = self.get_text(timetable(theater, "", TOMORROW), "cp949")
        shows = [fields(t, TIMETABLE_FIELDS) for t in scan(text, "<CTimeTable>", "</CTimeTable>")]
        return next(s for s in shows if int(s["SeatQty"]) > 10 and s["PlayCl"] == "1")

    def seats(self, show, theater="1002"):
        """{seat code: status} of a show."""
        return {code: st for code, st in seat_map(self, self.server, theater, show, TOMORROW).values() if code.strip()}

    def seat_qty(self, show, theater="1002"):
        text = self.get_text(timetable(theater, show["Movie"], TOMORROW), "cp949")
        for t in scan(text, "<CTimeTable>", "</CTimeTable>"):
            f = fields(t, TIMETABLE_FIELDS)
            if f["PlayNum"] == show["PlayNum"] and f["Screen"] == show["Screen"]:
                return int(f["SeatQty"])
        raise AssertionError("show gone")

    def reserve(self, show, seats, phone=PHONE, jumin=JUMIN, theater="1002"):
        return string_result(self.get_text(reserve_target(show, seats, phone, jumin, theater), "ascii"))

    def pay_card(self, show, reserve_id, adults, kids, total, card="1234567812345678", theater="1002",
                 phone=PHONE, jumin=JUMIN, other_jumin=None, expiry=CARD_EXPIRY, password="12"):
        return self.get_text(card_payment(show, reserve_id, adults, kids, total, card, theater, phone, jumin,
                                          other_jumin, expiry, password=password), "cp949")

    def my_list(self, jumin=JUMIN, phone=PHONE):
        text = self.get_text("/RESERVE/ticket/booking/MyReserveList.aspx?userId=%s&juminNo=%s"
                             % (enc(phone), enc(jumin)), "cp949")
        inner = between(text, "<Reserve>", "</Reserve>")
        return [{a: attr(m, a) for a in RESERVATION_ATTRS + ["Error"]} for m in scan(inner, "<Movie", "/>")]

    def cancel(self, row, jumin=JUMIN):
        text = self.get_text("/RESERVE/ticket/booking/MyReserveCancel.aspx?juminno=%s&userid=%s&reserve_id=%s"
                             "&booking_no=%s&play_ymd=%s&start_hm=%s"
                             % (enc(jumin), enc(row["MemberName"]), row["ReserveId"], row["BookingNo"],
                                row["PlayYMD"], row["StartHM"]), "utf-8")
        self.assertTrue(utf8_fits_client(text.encode("utf-8")))
        return string_result(text)


class BookingTest(BookingClient, unittest.TestCase):
    """Seat holds, payments, the reservation list and cancellations, kept in
    the state file across restarts."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="standin-")
        self.state = os.path.join(self.dir, "state.sqlite")
        self.server = Server(self.state)

    def tearDown(self):
        self.server.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    def test_book_list_restart_cancel(self):
        show = self.pick_show()
        free = [code for code, st in self.seats(show).items() if st == "Y"]
        before = self.seat_qty(show)
        reserve_id = self.reserve(show, free[:2])
        self.assertTrue(reserve_id)
        taken = self.seats(show)
        self.assertEqual((taken[free[0]], taken[free[1]]), ("N", "N"))
        self.assertEqual(self.seat_qty(show), before - 2)
        # a second user cannot have them
        self.assertEqual(self.reserve(show, free[1:3], phone="01099998888"), "")

        reply = self.pay_card(show, reserve_id, 1, 1, 16000)
        self.assertEqual(kv(reply, "answer"), "ok")
        booking_no = reply[reply.find("booking_no=") + len("booking_no="):]   # runs to the end
        self.assertRegex(booking_no, r"^\d+$")
        self.assertNotIn("&", kv(reply, "msg"))

        self.restart()
        self.assertEqual(self.seats(show)[free[0]], "N")
        rows = self.my_list()
        self.assertEqual(len(rows), 1)
        row = rows[0]
        self.assertEqual((row["MemberName"], row["BookingNo"], row["Seats"], row["PlayYMD"], row["Error"]),
                         (PHONE, booking_no, ",".join(free[:2]), TOMORROW, ""))
        self.assertEqual((row["MovieCD"], row["StartHM"], row["ReserveQty"], row["PayTotal"], row["CancelYN"]),
                         (show["Movie"], show["StartHHMM"], "2", "16000", "N"))
        self.assertEqual(row["PayAmtType"], "신용카드")
        self.assertEqual(self.my_list(jumin="8001011234568"), [])          # another person's number

        self.assertEqual(self.cancel(row, jumin="8001011234568"), "예매 내역을 찾을 수 없습니다.")
        self.assertEqual(self.cancel(row), "")
        self.assertEqual(self.seat_qty(show), before)
        self.assertEqual(self.my_list(), [])
        self.assertEqual(self.cancel(row), "이미 취소된 예매입니다.")
        self.restart()
        self.assertEqual(self.seat_qty(show), before)
        self.assertTrue(self.reserve(show, free[:2], phone="01099998888"))

    def test_holds_and_payment_checks(self):
        show = self.pick_show()
        free = [code for code, st in self.seats(show).items() if st == "Y"]
        taken = [code for code, st in self.seats(show).items() if st == "N"]
        for seats in ([taken[0]], ["Z99"], [], free[:9], [free[0], free[0]]):
            self.assertEqual(self.reserve(show, seats), "", seats)
        self.assertEqual(self.reserve(show, free[:1], jumin="123"), "")
        first = self.reserve(show, free[:2])
        # choosing again replaces the user's own unpaid hold
        second = self.reserve(show, free[1:3])
        self.assertTrue(first and second and first != second)
        self.assertTrue(self.reserve(show, free[:1], phone="01099998888"))
        for adults, kids, total, card in [(2, 0, 16000, "1234567812345678"),   # wrong amount
                                          (1, 0, 9000, "1234567812345678"),    # fewer persons than seats
                                          (2, 0, 18000, "12345678"),           # bad card number
                                          (2, 0, 18000, "0000111122223333")]:  # the declined test card
            reply = self.pay_card(show, second, adults, kids, total, card)
            self.assertEqual(kv(reply, "answer"), "error")
            self.assertTrue(kv(reply, "msg"))
            self.assertEqual(reply[reply.find("booking_no=") + 11:], "")
        # the expiry is the year, then a month, of a card not expired: the
        # same card's expiry written month first is refused (read year
        # first, its month is no month, or its year is a month, long past),
        # and so is a month that is no month, a card that expired last month
        # and an expiry of another length (the year in four digits among
        # them)
        year, month = TODAY.year % 100, TODAY.month
        next_year = (year + 1) % 100
        last_month = "%02d%02d" % ((year, month - 1) if month > 1 else ((year - 1) % 100, 12))
        for expiry in (CARD_EXPIRY[2:] + CARD_EXPIRY[:2], "01%02d" % next_year, "1012", "1210",
                       "%02d13" % next_year, "%02d00" % next_year, last_month, "281", "20%s" % CARD_EXPIRY):
            reply = self.pay_card(show, second, 2, 0, 18000, expiry=expiry)
            self.assertEqual(kv(reply, "answer"), "error", expiry)
            self.assertEqual(kv(reply, "msg"), "카드 유효기간을 확인해 주세요." if len(expiry) == 4 else
                             "카드 정보를 확인해 주세요.", expiry)
            self.assertEqual(reply[reply.find("booking_no=") + 11:], "")
        self.assertEqual(kv(self.pay_card(show, first, 2, 0, 18000), "answer"), "error")   # given up
        # a card is good to the end of its month
        this_month = "%02d%02d" % (year, month)
        self.assertEqual(kv(self.pay_card(show, second, 2, 0, 18000, expiry=this_month), "answer"), "ok")
        self.assertEqual(kv(self.pay_card(show, second, 2, 0, 18000), "answer"), "error")  # paid already

    def test_the_card_password(self):
        # the test cards' password is 12: its digits swapped, any other two
        # digits, and the password of a declined card too, are refused as
        # the card company refuses them, and the hold stays to be paid
        show = self.pick_show()
        hold = self.reserve(show, [code for code, st in self.seats(show).items() if st == "Y"][:1])
        self.assertTrue(hold)
        for card, password in (("1234567812345678", "21"), ("1234567812345678", "11"),
                               ("4931726538575527", "46"), ("0000111122223333", "21")):
            reply = self.pay_card(show, hold, 1, 0, 9000, card, password=password)
            self.assertEqual((kv(reply, "answer"), kv(reply, "msg")), ("error", "카드 비밀번호가 일치하지 않습니다."),
                             (card, password))
            self.assertEqual(reply[reply.find("booking_no=") + 11:], "")
        self.assertEqual(kv(self.pay_card(show, hold, 1, 0, 9000, "4931726538575527"), "answer"), "ok")

    def test_one_seat_one_holder(self):
        show = self.pick_show()
        seat = next(code for code, st in self.seats(show).items() if st == "Y")
        results = [None] * 8

        def attempt(i):
            results[i] = self.reserve(show, [seat], phone="0101111%04d" % i)
        threads = [threading.Thread(target=attempt, args=(i,)) for i in range(len(results))]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(sum(1 for r in results if r), 1, results)
        self.server.control("reset")
        self.assertEqual(self.seats(show)[seat], "Y")

    def test_faults_carry_their_request_out_or_not(self):
        # by default nolength, short, close and trickle carry the request out
        # and the others do not; carry=1 and carry=0 say otherwise, and the
        # reply on the wire is the fault's all the same
        show = self.pick_show()
        seats = [code for code, st in self.seats(show).items() if st == "Y"][:2]
        target = reserve_target(show, seats)
        for kind in ("500", "404", "nolength", "short", "stall", "close", "garbage", "trickle"):
            for carry in (None, "0", "1"):
                self.server.control("reset")
                armed = json.loads(self.server.control(
                    "fault?path=/RESERVE/SrvGetinfo.asmx/ReserveSeatsYUX&kind=%s&seconds=0.05%s"
                    % (kind, "" if carry is None else "&carry=" + carry)))
                carried = kind in ("nolength", "short", "close", "trickle") if carry is None else carry == "1"
                self.assertEqual(armed["carry"], carried, (kind, carry))
                r, _ = http_get(self.server.port, target, host=RESERVE_HOST)
                self.assertEqual(self.seats(show)[seats[0]], "N" if carried else "Y", (kind, carry))
                entry = [e for e in self.server.log() if e["type"] == 12][-1]
                self.assertEqual((entry["fault"], "reserve_id" in (entry.get("note") or {})), (kind, carried))
                # the wire looks the same whether the service carried it out or not
                if kind in ("500", "404"):
                    self.assertEqual(r.status, int(kind))
                elif kind == "stall":
                    self.assertEqual(r.raw, b"")
                elif kind == "nolength":
                    self.assertEqual((r.status, r.length), (200, None))
                elif kind in ("short", "close"):
                    self.assertLess(len(r.body), r.length)
                elif kind == "garbage":
                    self.assertNotIn(b"<string", r.body)
        self.assertEqual(self.server.get("/_standin/fault?kind=stall&carry=2").status, 400)

    def test_phone_bill(self):
        show = self.pick_show()
        free = [code for code, st in self.seats(show).items() if st == "Y"]
        reserve_id = self.reserve(show, free[:1])
        bad = self.get_text("/RESERVE/ticket/booking/booking2.aspx?pageCode=MOB&hpnum=12&JuminNum=&Commid=YUX"
                            "&hpprice=9000", "cp949")
        self.assertEqual(kv(bad, "answer"), "error")
        reply = self.get_text("/RESERVE/ticket/booking/booking2.aspx?pageCode=MOB&hpnum=%s&JuminNum=%s"
                              "&Commid=YUX&hpprice=9000" % (PHONE, JUMIN), "cp949")
        self.assertEqual(kv(reply, "answer"), "ok")
        mob, phone_id = kv(reply, "mob_trans_no"), kv(reply, "phoneid")
        self.assertTrue(mob and phone_id and reply.endswith("van_cd=" + kv(reply, "van_cd")))
        # the code reaches the user as the handset would show it: on the console
        line = self.server.err_line("standin: SMS to ")
        self.assertRegex(line, r"^standin: SMS to \*{7}5678: certification code \d{6}$")
        # framed by rules as long as the message, so that it stands out of the
        # client's debug log when both share a terminal
        rule = "standin: " + "=" * len(line.rstrip("\n")[len("standin: "):]) + "\n"
        self.assertEqual(self.server.lines_around(line), (rule, rule))
        code = line.split()[-1]

        def pay(sms):
            return self.get_text(phone_payment(reserve_id, mob, sms, phone_id, show), "cp949")

        wrong = "%06d" % ((int(code) + 1) % 1000000)
        self.assertEqual(kv(pay(wrong), "answer"), "error")
        self.assertEqual(kv(pay(""), "answer"), "error")
        self.assertEqual(kv(pay(code), "answer"), "ok")
        self.assertEqual(self.my_list()[0]["PayAmtType"], "휴대폰")


class CatalogueSizeTest(unittest.TestCase):
    """--films N: a catalogue of N running films and half as many coming,
    the same on every run, with posters and shows for its films."""

    FILM_LISTS = [("/QEVWebservice/service.asmx/GetRunningMoive", "running"),
                  ("/QEVWebservice/service.asmx/GetNextMovie", "coming")]

    def lists(self, server):
        out = {}
        for path, name in self.FILM_LISTS:
            r = server.get(path)
            self.assertEqual((r.status, r.length), (200, len(r.body)))
            self.assertTrue(utf8_fits_client(r.body))
            out[name] = r.body
        return out

    def test_sizes(self):
        default = Server()
        eight = Server(extra=["--films", "8"])
        try:
            # eight films are the fixture as it is
            self.assertEqual(self.lists(default), self.lists(eight))
        finally:
            default.stop()
            eight.stop()
        made = []
        for _run in range(2):
            server = Server(extra=["--films", "500"])
            try:
                made.append(self.lists(server))
                text = made[-1]["running"].decode("utf-8")
                index = scan(between(text, "<Table diffgr", "<Table1 diffgr"), "<Table diffgr", "</Table>")
                detail = [fields(r, DETAIL_FIELDS) for r in
                          scan(between(text, "<Table1 diffgr", "<Table2 diffgr"), "<Table1 diffgr", "</Table1>")]
                coming = made[-1]["coming"].decode("utf-8")
                self.assertEqual(len(detail), 500)
                self.assertEqual(len(index), 501)   # one film of the fixture has two reservation codes
                self.assertEqual(coming.count("<Table1 diffgr"), 250)
                idxs = [d["MovieIdx"] for d in detail]
                self.assertEqual(len(set(idxs)), 500)
                self.assertTrue(all(len(i) == 5 for i in idxs))   # the client's posters are kept by 5
                self.assertEqual(idxs[:8], ["3010%d" % i for i in range(1, 9)])
                for d in detail:
                    self.assertRegex(d["Genre"], r"^(\d+\^)+$")
                    self.assertRegex(d["OpenDate"], r"^\d{8}$")
                    self.assertLessEqual(d["OpenDate"], TODAY.strftime("%Y%m%d"))
                    self.assertTrue(d["GroupTitle"] and d["Synopsis"])
                # a made-up film has its poster; the chart ranks every running film
                for idx in (idxs[8], idxs[-1]):
                    w, h, _ = gif_pixels(server.get("/Upload/Movie/%s/bp.gif" % idx).body)
                    self.assertEqual((w, h), (200, 286))
                chart = server.get("/qevwebservice/service.asmx/GetMovieChart?ChartType=R").body.decode("utf-8")
                self.assertEqual(set(scan(chart, "<MOVIEIDX>", "</MOVIEIDX>")), set(idxs[:1000]))
                # the shows of the week are of films of the catalogue
                codes = set(scan(between(text, "<Table diffgr", "<Table1 diffgr"), "<QEVCode>", "</QEVCode>"))
                shown = scan(server.get(schedules(theater="1001", date=TOMORROW)).body.decode("utf-8"),
                             "<MovieCd>", "</MovieCd>")
                self.assertTrue(shown and set(shown) <= codes)
                self.assertEqual([e["path"] for e in server.log() if e["deviation"]], [])
            finally:
                server.stop()
        # the same catalogue on every run
        self.assertEqual(made[0], made[1])

    def test_bad_sizes(self):
        for bad in ["0", "40001", "many"]:
            p = subprocess.run([sys.executable, STANDIN, "--port", "0", "--films", bad],
                               capture_output=True, text=True, timeout=30)
            self.assertEqual(p.returncode, 2, bad)
            self.assertIn("--films", p.stderr)


class ControlTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="standin-")
        cls.logfile = os.path.join(cls.dir, "log.jsonl")
        # deciphered values as they are: the log test checks them
        cls.server = Server(extra=["--log", cls.logfile, "--port-file", os.path.join(cls.dir, "port"),
                                   "--reveal-personal"])

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def setUp(self):
        self.server.control("fault?kind=clear")

    def test_port_file_and_fixed_port(self):
        with open(os.path.join(self.dir, "port")) as f:
            self.assertEqual(int(f.read()), self.server.port)
        # the command line of scripts/run: a given port and a state file; a
        # port found free can be taken by another program before the stand-in
        # binds it, and then the next one is tried
        for _attempt in range(5):
            with socket.socket() as s:
                s.bind(("127.0.0.1", 0))
                port = s.getsockname()[1]
            p = subprocess.Popen([sys.executable, STANDIN, "--port", str(port), "--state",
                                  os.path.join(self.dir, "run.sqlite")], stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, text=True)
            line = p.stdout.readline()
            if line:
                break
            p.wait(10)
            p.stdout.close()
        try:
            self.assertEqual(line, "PORT %d\n" % port)
            self.assertEqual(http_get(port, "/_standin/ping")[0].body, b"ok\n")
        finally:
            p.terminate()
            p.wait(10)
            p.stdout.close()

    def test_faults(self):
        areas = "/RESERVE/SCHEDULE_XML/areas.xml"
        full = self.server.get(areas)
        for kind, check in [
            ("500", lambda r, how: r.status == 500 and r.length == len(r.body)),
            ("404", lambda r, how: r.status == 404),
            ("nolength", lambda r, how: r.status == 200 and r.length is None and r.body == full.body),
            ("short", lambda r, how: r.status == 200 and r.length == len(full.body) and len(r.body) < r.length),
            ("close", lambda r, how: len(r.body) < len(full.body)),
        ]:
            self.server.control("fault?path=/RESERVE/&kind=%s&count=2" % kind)
            for _ in range(2):
                r, how = http_get(self.server.port, areas, host=RESERVE_HOST)
                self.assertTrue(check(r, how), (kind, r.raw[:200], how))
            again = self.server.get(areas)
            self.assertEqual((again.status, again.body), (200, full.body), kind)

        # a stall sends nothing and ends the connection after its time
        self.server.control("fault?path=/RESERVE/SCHEDULE&kind=stall&seconds=1")
        r, how = http_get(self.server.port, areas, host=RESERVE_HOST, timeout=20)
        self.assertEqual((r.raw, how), (b"", "closed"))

        # faults keep to their prefix and, with count 0, stay until cleared
        self.server.control("fault?path=/qevwebservice/&kind=500&count=0")
        for _ in range(3):
            self.assertEqual(self.server.get("/QEVWebservice/service.asmx/GetNextMovie").status, 500)
        self.assertEqual(self.server.get(areas).status, 200)
        self.assertEqual(len(json.loads(self.server.control("faults"))), 1)
        self.server.control("faults/clear")
        self.assertEqual(self.server.get("/QEVWebservice/service.asmx/GetNextMovie").status, 200)
        self.assertEqual(self.server.get("/_standin/fault?kind=bogus").status, 400)

        # a skip lets that many requests of the prefix pass first, and no
        # later fault takes them meanwhile
        self.server.control("fault?path=/RESERVE/SCHEDULE&kind=500&skip=2")
        self.server.control("fault?path=/RESERVE/&kind=404")
        self.assertEqual([self.server.get(areas).status for _ in range(4)], [200, 200, 500, 404])
        self.assertEqual(self.server.get(areas).status, 200)
        self.assertEqual(json.loads(self.server.control("faults")), [])

    def test_log(self):
        self.server.control("log/clear")
        start = self.server.log()
        self.assertEqual(start, [])
        self.server.get("/RESERVE/ticket/booking/MyReserveList.aspx?userId=%s&juminNo=%s"
                        % (enc(PHONE), enc(JUMIN)), host="reserve.example")
        self.server.control("fault?path=/RESERVE/ticket&kind=500")
        self.server.get("/RESERVE/ticket/booking/booking2.aspx?pageCode=FINALEX&reserve_id=R1&cardNum=1234567812345678"
                        "&cardPwd=12&userId=%s&userName=not-enciphered" % enc(PHONE))
        entries = self.server.log()
        self.assertEqual(len(entries), 2)
        first, second = entries
        self.assertEqual((first["route"], first["type"], first["host"]), ("MyReserveList", 16, "reserve.example"))
        self.assertEqual(first["deciphered"], {"userId": PHONE, "juminNo": JUMIN})
        self.assertEqual(first["keys"], ["userId", "juminNo"])
        self.assertEqual((second["type"], second["fault"], second["status"]), (13, "500", 500))
        # the payment's keys are out of place (booking_type is missing): even
        # revealed, a misplaced personal value stays masked
        self.assertEqual(second["deciphered"], {"userId": "*" * len(PHONE), "userName": None})
        self.assertEqual(second["query"]["cardNum"], "************5678")
        self.assertEqual(second["query"]["cardPwd"], "**")
        self.assertEqual([e["seq"] for e in self.server.log()[1:]], [second["seq"]])
        self.assertEqual([json.loads(l)["seq"] for l in self.server.control("log?since=%d" % first["seq"]).splitlines()],
                         [second["seq"]])
        with open(self.logfile, encoding="utf-8") as f:
            text = f.read()
        self.assertEqual([json.loads(l) for l in text.splitlines()][-2:], entries)
        self.assertNotIn("1234567812345678", text)


def request(target, host="HOST: " + RESERVE_HOST, method="GET", eol="\r\n", extra="\r\n", line=None):
    """The bytes of a request, by default in the client's exact form; line:
    another request line."""
    head = (line if line is not None else "%s %s HTTP/1.0" % (method, target)) + eol
    head += (host + eol if host else "") + eol
    return (head + extra).encode("latin-1")


class DeviationTest(SharedServer):
    """Requests that differ from what the services expect are answered 400
    with the reason (404 for a path that does not exist), not carried out,
    and the reason is in the log."""

    def test_each_check(self):
        areas = "/RESERVE/SCHEDULE_XML/areas.xml"
        chart = "/qevwebservice/service.asmx/GetMovieChart"
        show = {"Screen": "01", "PlayNum": "1", "PlayCl": "1", "Movie": "010101", "StartHHMM": "0830"}
        hold = reserve_target(show, ["A01"], theater="1001")
        poster = "HOST: " + MOVIE_HOST
        rows = [
            # (what, request bytes, status, a piece of the reason)
            ("the chart path in lower case", request(chart.lower() + "?ChartType=R", poster), 400,
             "case the service expects: " + chart),
            ("the chart path like the film lists", request("/QEVWebservice/service.asmx/GetMovieChart?ChartType=R",
                                                           poster), 400, "case"),
            ("a poster path in lower case", request("/upload/movie/30101/bp.gif", poster), 400, "case"),
            ("no HOST header", request(areas, host=None), 400, "no HOST header"),
            ("the HOST header written Host", request(areas, host="Host: " + RESERVE_HOST), 400,
             "written 'Host'"),
            ("without the extra CR LF", request(areas, extra=""), 400, "extra CR LF"),
            ("head lines ended by LF alone", request(areas, eol="\n"), 400, "not ended by CR LF"),
            ("a poster naming the poster host", request("/Upload/Movie/30101/bp.gif", "HOST: poster.example"),
             400, "the movie-information host " + MOVIE_HOST),
            ("a reservation request naming the movie host", request(areas, poster), 400,
             "the reservation host " + RESERVE_HOST),
            ("a key left out", request(schedules().replace("&BookingType=", "")), 400,
             "query key 5 is 'AuthKey' where the service expects 'BookingType'"),
            ("keys out of order", request("/RESERVE/SrvGetinfo.asmx/GetTimeTable?MovieCd=&TheaterCd=1001"
                                          "&PlayYMD=%s&BookingType=&AuthKey=%s" % (TOMORROW, ACCESS_KEY)),
             400, "query key 1 is 'MovieCd'"),
            ("a last key missing", request("/RESERVE/ticket/booking/MyReserveList.aspx?userId=" + enc(PHONE)),
             400, "'juminNo' is missing"),
            ("a key too many", request(areas + "?AuthKey=" + ACCESS_KEY), 400, "'AuthKey' is not expected"),
            ("a chart of another kind", request(chart + "?ChartType=M", poster), 400, "ChartType must be 'R'"),
            ("the chart without its query", request(chart, poster), 400, "'ChartType' is missing"),
            ("a fixed value changed", request("/RESERVE/ticket/booking/booking2.aspx?pageCode=MOB&hpnum=%s"
                                              "&JuminNum=&Commid=ABC&hpprice=9000" % PHONE),
             400, "Commid must be 'YUX'"),
            ("a raw Base64 value", request(hold.replace(enc(JUMIN), seed.encrypt_to_base64(JUMIN))), 400,
             "JuminNo is not percent-encoded"),
            ("a seat hold for another user name", request(reserve_target(show, ["A01"], theater="1001",
                                                                         user_name="01099998888")),
             400, "UserName differs from UserId"),
            ("a phone payment for another user name",
             request(phone_payment("R1", "M1", "123456", "PH1", show, user_name="Hong")), 400,
             "userName differs from userId"),
            ("an unknown path", request("/RESERVE/SrvGetinfo.asmx/GetNothing"), 404, "no such path"),
            ("an unknown booking page", request("/RESERVE/ticket/booking/booking2.aspx?pageCode=XYZ"), 404,
             "no booking page 'XYZ'"),
            ("another method", request(areas, method="POST"), 405, "GET only"),
            # the request line and the header lines as the client writes them
            ("HTTP/1.1", request(areas, line="GET %s HTTP/1.1" % areas), 400,
             "protocol version is not HTTP/1.0"),
            ("no version", request(areas, line="GET " + areas), 400, "has no protocol version"),
            ("no target", request(areas, line="GET"), 400, "has no target"),
            ("two blanks in the request line", request(areas, line="GET  %s HTTP/1.0" % areas), 400,
             "with one blank between them"),
            ("a blank after the version", request(areas, line="GET %s HTTP/1.0 " % areas), 400,
             "with one blank between them"),
            ("an absolute URI", request("http://%s%s" % (RESERVE_HOST, areas)), 400, "absolute URI"),
            ("a target that is no path", request("RESERVE/SCHEDULE_XML/areas.xml"), 400, "not a path"),
            ("an extra header line", request(areas, host="HOST: %s\r\nUser-Agent: ApacheBench/2.3" % RESERVE_HOST),
             400, "header line 2 ('User-Agent') is not expected"),
            ("an extra header line first", request(areas, host="Accept: */*\r\nHOST: " + RESERVE_HOST), 400,
             "header line 1 ('Accept') is not expected"),
            ("two HOST lines", request(areas, host="HOST: %s\r\nHOST: %s" % (RESERVE_HOST, RESERVE_HOST)), 400,
             "2 HOST header lines"),
            ("HOST without its blank", request(areas, host="HOST:" + RESERVE_HOST), 400,
             "not written 'HOST: <host>'"),
            ("HOST with two blanks", request(areas, host="HOST:  " + RESERVE_HOST), 400,
             "not written 'HOST: <host>'"),
            # the query as key=value pairs joined by "&"
            ("a '?' with an empty query", request(areas + "?"), 400, "ends with a '?' and no query"),
            ("a key without '='", request("/RESERVE/ticket/booking/MyReserveList.aspx?userId=%s&juminNo" % enc(PHONE)),
             400, "query key 'juminNo' has no '='"),
            ("a number as a key without '='", request(chart + "?ChartType=R&8001011234567", poster), 400,
             "query key '*************' has no '='"),
            ("an empty pair", request(schedules().replace("&BookingType=", "&&BookingType=")), 400,
             "query pair 5 is empty"),
            ("an '&' at the end", request(chart + "?ChartType=R&", poster), 400, "query pair 2 is empty"),
            ("an '&' at the start", request(chart + "?&ChartType=R", poster), 400, "query pair 1 is empty"),
            ("a card payment for another user name",
             request(card_payment(show, "R1", 1, 0, 9000, user_name="01099998888")), 400,
             "userName differs from userId"),
        ]
        for what, raw, status, reason in rows:
            with self.subTest(what):
                self.server.control("log/clear")
                r, _how = http_raw(self.server.port, raw)
                self.assertEqual(r.status, status, r.raw[:300])
                self.assertIn(reason, r.body.decode("utf-8"))
                self.assertNotIn(JUMIN, r.body.decode("utf-8"))
                entries = self.server.log()
                self.assertEqual(len(entries), 1)
                self.assertIn(reason, entries[0]["deviation"] or "")
                self.assertEqual((entries[0]["status"], entries[0]["note"]), (status, {}))   # not carried out
        # the hold above was refused before the service saw it: its seat is free
        r = self.server.get(hold)
        self.assertEqual(r.status, 200)
        self.assertTrue(string_result(r.body.decode()))
        self.assertIsNone(self.server.log()[-1]["deviation"])

    def test_the_client_form_passes(self):
        self.server.control("log/clear")
        for target in ["/RESERVE/SCHEDULE_XML/areas.xml", "/qevwebservice/service.asmx/GetMovieChart?ChartType=R",
                       "/Upload/Movie/30101/bp.gif", schedules(area="01")]:
            self.assertEqual(self.server.get(target).status, 200, target)
        self.assertEqual([e["deviation"] for e in self.server.log()], [None] * 4)


class PrivacyTest(BookingClient, unittest.TestCase):
    """No personal value in clear in the log, on the console or in the state
    file; the state keeps only digests whose key is not in it."""

    PHONE = "01077775555"
    JUMIN = "9001012345678"
    OTHER = "7001018765432"
    CARD = "4111222233334444"

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="standin-")
        self.state = os.path.join(self.dir, "state.sqlite")
        self.logfile = os.path.join(self.dir, "log.jsonl")
        self.extra = ["--log", self.logfile]
        self.server = Server(self.state, self.extra)

    def tearDown(self):
        self.server.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    def secrets(self):
        """Every form of the personal values that would give them away."""
        out = [self.PHONE, self.JUMIN, self.OTHER, self.CARD]
        for v in (self.PHONE, self.JUMIN):
            b64 = seed.encrypt_to_base64(v)
            out += [b64, url_encode(b64), hashlib.sha256(v.encode()).hexdigest()]
        return out

    def test_masked_everywhere(self):
        phone, jumin = self.PHONE, self.JUMIN
        show = self.pick_show()
        free = [code for code, st in self.seats(show).items() if st == "Y"]
        card_hold = self.reserve(show, free[:2], phone=phone, jumin=jumin)
        reply = self.pay_card(show, card_hold, 2, 0, 18000, card=self.CARD, phone=phone, jumin=jumin,
                              other_jumin=self.OTHER)
        self.assertEqual(kv(reply, "answer"), "ok")
        phone_hold = self.reserve(show, free[2:3], phone=phone, jumin=jumin)
        cert = self.get_text("/RESERVE/ticket/booking/booking2.aspx?pageCode=MOB&hpnum=%s&JuminNum=%s"
                             "&Commid=YUX&hpprice=9000" % (phone, jumin), "cp949")
        line = self.server.err_line("standin: SMS to ")
        self.assertEqual(line.split()[3], "*******5555:")
        code = line.split()[-1]
        reply = self.get_text(phone_payment(phone_hold, kv(cert, "mob_trans_no"), code, kv(cert, "phoneid"),
                                            show, phone=phone, jumin=jumin), "cp949")
        self.assertEqual(kv(reply, "answer"), "ok")
        rows = self.my_list(jumin=jumin, phone=phone)
        self.assertEqual([r["MemberName"] for r in rows], [phone, phone])
        self.assertEqual(self.cancel(rows[0], jumin=jumin), "")

        log = self.server.log()
        self.assertTrue(all(e["deviation"] is None for e in log))
        served = self.server.control("log")
        by_route = {e["route"]: e for e in log}
        card = [e for e in log if "cardNum" in e["query"]][0]
        self.assertEqual((card["query"]["cardNum"], card["query"]["cardPwd"], card["query"]["validPeriod"]),
                         ("************4444", "**", "****"))
        self.assertEqual((card["query"]["phone_mobile"], card["query"]["otherJuminNum"]),
                         ("*******5555", "*" * 13))
        self.assertEqual(card["deciphered"], {"userId": "*******5555", "userName": "*******5555",
                                              "juminNum": "*" * 13})
        mob = by_route["booking2:MOB"]
        self.assertEqual((mob["query"]["hpnum"], mob["query"]["JuminNum"], mob["note"]["sms_code"]),
                         ("*******5555", "*" * 13, "******"))
        self.assertEqual(by_route["booking2:FINALEX"]["query"]["hpsmsval"], "******")
        self.server.stop()
        with open(self.logfile, encoding="utf-8") as f:
            logged = f.read()
        console = self.server.stdout_rest + "".join(self.server.err_lines)
        with open(self.state, "rb") as f:
            stored = f.read()
        for secret in self.secrets():
            for where, text in [("log file", logged), ("log", served), ("console", console),
                                ("state", stored.decode("latin-1"))]:
                self.assertNotIn(secret, text, where)
        self.assertNotIn(code, stored.decode("latin-1"))
        for path in (self.state, self.state + ".key", self.logfile):
            self.assertEqual(os.stat(path).st_mode & 0o777, 0o600, path)

        # the state file alone matches nobody: its digest key is not in it
        alone = os.path.join(self.dir, "alone")
        os.mkdir(alone)
        shutil.copy(self.state, alone)
        self.state = os.path.join(alone, "state.sqlite")
        self.server = Server(self.state)
        self.assertEqual(self.my_list(jumin=jumin, phone=phone), [])
        # with its key the booking is found again
        self.server.stop()
        self.state = os.path.join(self.dir, "state.sqlite")
        self.server = Server(self.state)
        self.assertEqual(len(self.my_list(jumin=jumin, phone=phone)), 1)

    def test_only_what_is_known_shows(self):
        """Misspelt and misplaced keys, personal values in keys, paths and the
        head: refused with a reason that names the key, and masked in the
        reply, the log and the console, with --reveal-personal as well."""
        other, card, phone2 = self.OTHER, self.CARD, "01055556666"
        own = "userId=%s&juminNo=%s" % (enc(self.PHONE), enc(self.JUMIN))
        movie = "HOST: " + MOVIE_HOST
        rows = [
            # (what, request, status, a piece of the reason, what the entry shows)
            ("a misspelt card key", request("/RESERVE/ticket/booking/booking2.aspx?pageCode=FINALEX&booking_type=t"
                                            "&reserve_id=R1&cardnum=%s&cardPwd=12" % card),
             400, "query key 4 is 'cardnum' where the service expects 'cardNum'",
             {"keys": ["pageCode", "booking_type", "reserve_id", "cardnum", "cardPwd"]}),
            ("a resident number under a key the route does not take",
             request("/RESERVE/ticket/booking/MyReserveList.aspx?%s&JuminNum=%s" % (own, other)),
             400, "query key 'JuminNum' is not expected", {"query": {"JuminNum": "*" * 13}}),
            ("a phone number under another route's plain key",
             request("/RESERVE/SCHEDULE_XML/areas.xml?AreaCd=" + phone2), 400, "'AreaCd' is not expected",
             {"query": {"AreaCd": "*" * 11}}),
            ("a card number under a plain key that comes too early",
             request("/RESERVE/SrvGetinfo.asmx/GetMap?ScreenCd=%s&TheaterCd=1002" % card), 400,
             "query key 1 is 'ScreenCd' where the service expects 'TheaterCd'", {"query": {"ScreenCd": "*" * 16}}),
            ("a resident number as a key", request("/qevwebservice/service.asmx/GetMovieChart?ChartType=R&%s=1"
                                                   % other, movie),
             400, "query key '%s' is not expected" % ("*" * 13), {"keys": ["ChartType", "*" * 13]}),
            ("a resident number in a path", request("/RESERVE/ticket/booking/MyReserveList.aspx/%s?%s" % (other, own)),
             404, "no such path", {"path": "/RESERVE/ticket/booking/MyReserveList.aspx/" + "*" * 13}),
            ("a phone number as a poster id", request("/Upload/Movie/%s/bp.gif" % phone2, movie), 404, "",
             {"path": "/Upload/Movie/%s/bp.gif" % ("*" * 11)}),
            ("a phone number in a poster path in lower case", request("/upload/movie/%s/bp.gif" % phone2, movie),
             400, "path '/upload/movie/%s/bp.gif' is not in the case" % ("*" * 11), {}),
            ("a resident number as the HOST", request("/RESERVE/SCHEDULE_XML/areas.xml", "HOST: " + other), 400,
             "HOST '%s' does not name the reservation host" % ("*" * 13), {"host": "*" * 13}),
            ("a resident number as the method", request("/RESERVE/SCHEDULE_XML/areas.xml", method=other), 405,
             "method '%s'" % ("*" * 13), {"method": "*" * 13}),
        ]
        misplaced = [other, card, phone2]
        for reveal in (False, True):
            if reveal:
                self.server.stop()
                self.server = Server(self.state, self.extra + ["--reveal-personal"])
            bodies = ""
            for what, raw, status, reason, shows in rows:
                self.server.control("log/clear")
                r, _how = http_raw(self.server.port, raw)
                body = r.body.decode("utf-8")
                bodies += body
                self.assertEqual(r.status, status, (what, reveal, r.raw[:300]))
                self.assertIn(reason, body, (what, reveal))
                entry, = self.server.log()
                if status == 404 and not reason:
                    self.assertEqual(entry["note"], {"refused": "no such film"}, what)
                else:
                    self.assertIn(reason, entry["deviation"], (what, reveal))
                for field, want in shows.items():
                    if field == "query":
                        for key, value in want.items():
                            self.assertEqual(entry["query"][key], value, (what, reveal))
                    else:
                        self.assertEqual(entry[field], want, (what, reveal))
            served = self.server.control("log")
            self.server.stop()
            with open(self.logfile, encoding="utf-8") as f:
                logged = f.read()
            console = self.server.stdout_rest + "".join(self.server.err_lines)
            self.assertIn("standin: 404 for '/RESERVE/ticket/booking/MyReserveList.aspx/%s'" % ("*" * 13), console)
            for secret in misplaced + ([] if reveal else self.secrets()):
                for where, text in [("reply", bodies), ("log file", logged), ("log", served), ("console", console)]:
                    self.assertNotIn(secret, text, (where, reveal))
        self.server = Server(self.state)

    def test_an_earlier_state_layout_is_dropped(self):
        self.server.stop()
        os.remove(self.state)
        os.remove(self.state + ".key")
        db = sqlite3.connect(self.state)
        db.executescript("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                         "CREATE TABLE certifications (mob_trans_no TEXT PRIMARY KEY, hpnum TEXT, code TEXT);")
        db.executemany("INSERT INTO certifications VALUES (?, ?, '123456')",
                       [("M%d" % i, self.PHONE) for i in range(500)])
        db.commit()
        db.close()
        os.chmod(self.state, 0o644)
        self.server = Server(self.state)
        self.assertEqual(self.server.control("ping"), "ok\n")
        self.server.stop()
        with open(self.state, "rb") as f:
            self.assertNotIn(self.PHONE.encode(), f.read())
        self.assertEqual(os.stat(self.state).st_mode & 0o777, 0o600)
        self.server = Server(self.state)


if __name__ == "__main__":
    unittest.main()
