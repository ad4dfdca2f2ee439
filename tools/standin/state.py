"""The stand-in's changing state in SQLite: seat holds and bookings, the seats
they take, and the phone-bill certifications. Every statement takes its values
as parameters; one lock serialises the request threads.

No personal value is kept as it is: user ids, resident numbers, phone numbers
and certification codes are kept only as keyed digests (HMAC-SHA256), enough
to match a later request. The key lives in its own file beside the state
(FILE.key), so the state file alone cannot be searched for a number. Both
files are readable by their owner only."""

import hashlib
import hmac
import os
import secrets
import sqlite3
import threading
import time

HOLD_SECONDS = 20 * 60          # an unpaid seat hold lapses after this
CERT_SECONDS = 10 * 60          # a certification code is good for this long

SCHEMA_VERSION = "2"
_TABLES = ("taken_seats", "reservations", "certifications", "meta")

_SCHEMA = """
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS reservations (
    reserve_id TEXT PRIMARY KEY,
    number INTEGER NOT NULL,
    user_key TEXT NOT NULL,
    jumin_key TEXT NOT NULL,
    theater TEXT NOT NULL,
    screen INTEGER NOT NULL,
    play_ymd TEXT NOT NULL,
    play_num INTEGER NOT NULL,
    start_hm TEXT NOT NULL,
    movie_code TEXT NOT NULL,
    play_cl TEXT NOT NULL,
    seats TEXT NOT NULL,
    state TEXT NOT NULL,            -- held, paid, cancelled
    created REAL NOT NULL,
    booking_no TEXT,
    pay_id TEXT,
    pay_type TEXT,
    total INTEGER,
    adult_cnt INTEGER,
    kid_cnt INTEGER
);
CREATE TABLE IF NOT EXISTS taken_seats (
    theater TEXT NOT NULL,
    screen INTEGER NOT NULL,
    play_ymd TEXT NOT NULL,
    play_num INTEGER NOT NULL,
    seat TEXT NOT NULL,
    reserve_id TEXT NOT NULL REFERENCES reservations(reserve_id),
    PRIMARY KEY (theater, screen, play_ymd, play_num, seat)
);
CREATE TABLE IF NOT EXISTS certifications (
    mob_trans_no TEXT PRIMARY KEY,
    phone_id TEXT NOT NULL,
    hpnum_key TEXT NOT NULL,
    code_key TEXT NOT NULL,
    price INTEGER NOT NULL,
    created REAL NOT NULL,
    used INTEGER NOT NULL DEFAULT 0
);
"""


class SeatTaken(Exception):
    pass


def _private_file(path):
    """Creates path (or takes the one there) readable by its owner only."""
    fd = os.open(path, os.O_RDWR | os.O_CREAT, 0o600)
    try:
        os.fchmod(fd, 0o600)
    finally:
        os.close(fd)


def _digest_key(path):
    """The digest key kept in path, made when there is none; (key, made)."""
    try:
        with open(path, "rb") as f:
            os.fchmod(f.fileno(), 0o600)
            text = f.read().strip()
    except FileNotFoundError:
        key = secrets.token_bytes(32)
        tmp = "%s.%d.tmp" % (path, os.getpid())
        fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
        try:
            os.write(fd, key.hex().encode("ascii") + b"\n")
            os.fsync(fd)
        finally:
            os.close(fd)
        try:
            os.link(tmp, path)     # never over a key another start has made
        except FileExistsError:
            os.unlink(tmp)
            return _digest_key(path)
        os.unlink(tmp)
        return key, True
    try:
        key = bytes.fromhex(text.decode("ascii"))
    except (UnicodeDecodeError, ValueError):
        key = b""
    if len(key) != 32:
        raise ValueError("%s is not a digest key of this stand-in" % path)
    return key, False


class State:
    def __init__(self, path):
        self._lock = threading.RLock()
        if path:
            _private_file(path)
            self._key, made = _digest_key(path + ".key")
        else:
            self._key, made = secrets.token_bytes(32), True
        self._db = sqlite3.connect(path or ":memory:", check_same_thread=False,
                                   isolation_level=None)
        self._db.row_factory = sqlite3.Row
        # deleted rows are overwritten, not left in free pages
        self._db.execute("PRAGMA secure_delete = ON")
        with self._lock:
            self._upgrade()
            self._db.executescript(_SCHEMA)
            if self._meta("schema") is None:
                self._set_meta("schema", SCHEMA_VERSION)
            if self._meta("counter") is None:
                self._set_meta("counter", "0")
            if made:
                # digests made with a lost key match nothing any more
                self.reset()

    def _upgrade(self):
        """Drops the tables of an earlier layout (which kept user ids and
        phone numbers as they were) and squeezes their bytes out of the file."""
        names = {r[0] for r in self._db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
        if not names:
            return
        version = None
        if "meta" in names:
            row = self._db.execute("SELECT value FROM meta WHERE key = 'schema'").fetchone()
            version = row[0] if row else None
        if version == SCHEMA_VERSION:
            return
        for table in _TABLES:
            self._db.execute("DROP TABLE IF EXISTS " + table)
        self._db.execute("VACUUM")

    def close(self):
        with self._lock:
            self._db.close()

    # -- helpers ----------------------------------------------------------
    def _meta(self, key):
        row = self._db.execute("SELECT value FROM meta WHERE key = ?", (key,)).fetchone()
        return row["value"] if row else None

    def _set_meta(self, key, value):
        self._db.execute("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)", (key, value))

    def _next_number(self):
        n = int(self._meta("counter")) + 1
        self._set_meta("counter", str(n))
        return n

    def _digest(self, kind, value):
        return hmac.new(self._key, (kind + "\0" + value).encode("utf-8", "replace"),
                        hashlib.sha256).hexdigest()

    def user_key(self, user_id):
        return self._digest("user", user_id)

    def jumin_key(self, jumin):
        return self._digest("jumin", jumin)

    def phone_key(self, hpnum):
        return self._digest("phone", hpnum)

    def code_key(self, code):
        return self._digest("code", code)

    def _expire(self, now):
        cut = now - HOLD_SECONDS
        self._db.execute(
            "DELETE FROM taken_seats WHERE reserve_id IN "
            "(SELECT reserve_id FROM reservations WHERE state = 'held' AND created < ?)", (cut,))
        self._db.execute("DELETE FROM reservations WHERE state = 'held' AND created < ?", (cut,))

    def reset(self):
        with self._lock:
            self._db.execute("BEGIN IMMEDIATE")
            for table in ("taken_seats", "reservations", "certifications"):
                self._db.execute("DELETE FROM " + table)
            self._set_meta("counter", "0")
            self._db.execute("COMMIT")

    # -- seats ------------------------------------------------------------
    def taken(self, show_key):
        theater, screen, date, play_num = show_key
        with self._lock:
            self._expire(time.time())
            rows = self._db.execute(
                "SELECT seat FROM taken_seats WHERE theater = ? AND screen = ? AND play_ymd = ? "
                "AND play_num = ?", (theater, screen, date, play_num)).fetchall()
        return {r["seat"] for r in rows}

    def hold(self, show, user_key, jumin_key, seats):
        """Holds the seats of a show for a user; an unpaid hold of the same
        user for the same show is given up first. Returns the hold's row."""
        theater, screen, date, play_num = show.key
        now = time.time()
        with self._lock:
            self._db.execute("BEGIN IMMEDIATE")
            try:
                self._expire(now)
                old = self._db.execute(
                    "SELECT reserve_id FROM reservations WHERE state = 'held' AND user_key = ? "
                    "AND theater = ? AND screen = ? AND play_ymd = ? AND play_num = ?",
                    (user_key, theater, screen, date, play_num)).fetchall()
                for r in old:
                    self._db.execute("DELETE FROM taken_seats WHERE reserve_id = ?", (r["reserve_id"],))
                    self._db.execute("DELETE FROM reservations WHERE reserve_id = ?", (r["reserve_id"],))
                number = self._next_number()
                reserve_id = "R%08d" % number
                self._db.execute(
                    "INSERT INTO reservations (reserve_id, number, user_key, jumin_key, theater, screen, "
                    "play_ymd, play_num, start_hm, movie_code, play_cl, seats, state, created) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'held', ?)",
                    (reserve_id, number, user_key, jumin_key, theater, screen, date, play_num,
                     show.start, show.code, show.play_cl, ",".join(seats), now))
                for s in seats:
                    self._db.execute(
                        "INSERT INTO taken_seats (theater, screen, play_ymd, play_num, seat, reserve_id) "
                        "VALUES (?, ?, ?, ?, ?, ?)", (theater, screen, date, play_num, s, reserve_id))
            except sqlite3.IntegrityError:
                self._db.execute("ROLLBACK")
                raise SeatTaken()
            except BaseException:
                self._db.execute("ROLLBACK")
                raise
            self._db.execute("COMMIT")
            return self.reservation(reserve_id)

    def reservation(self, reserve_id):
        with self._lock:
            row = self._db.execute("SELECT * FROM reservations WHERE reserve_id = ?",
                                   (reserve_id,)).fetchone()
        return dict(row) if row else None

    def live_hold(self, reserve_id):
        with self._lock:
            self._expire(time.time())
            row = self._db.execute(
                "SELECT * FROM reservations WHERE reserve_id = ? AND state = 'held'",
                (reserve_id,)).fetchone()
        return dict(row) if row else None

    def pay(self, reserve_id, jumin_key, pay_type, total, adult_cnt, kid_cnt, mob_trans_no=None, day=None):
        """Turns a live hold into a booking; returns the booking row or None
        when the hold is gone. The booking number starts with the service's
        day (yyyymmdd), the wall date by default."""
        with self._lock:
            self._db.execute("BEGIN IMMEDIATE")
            try:
                self._expire(time.time())
                row = self._db.execute(
                    "SELECT number, play_ymd FROM reservations WHERE reserve_id = ? AND state = 'held'",
                    (reserve_id,)).fetchone()
                if row is None:
                    self._db.execute("ROLLBACK")
                    return None
                booking_no = "%s%05d" % (day or time.strftime("%Y%m%d"), row["number"] % 100000)
                pay_id = "P%08d" % row["number"]
                self._db.execute(
                    "UPDATE reservations SET state = 'paid', jumin_key = ?, booking_no = ?, pay_id = ?, "
                    "pay_type = ?, total = ?, adult_cnt = ?, kid_cnt = ? WHERE reserve_id = ?",
                    (jumin_key, booking_no, pay_id, pay_type, total, adult_cnt, kid_cnt, reserve_id))
                if mob_trans_no:
                    self._db.execute("UPDATE certifications SET used = 1 WHERE mob_trans_no = ?",
                                     (mob_trans_no,))
            except BaseException:
                self._db.execute("ROLLBACK")
                raise
            self._db.execute("COMMIT")
            return self.reservation(reserve_id)

    def bookings(self, user_key, jumin_key):
        with self._lock:
            rows = self._db.execute(
                "SELECT * FROM reservations WHERE state = 'paid' AND user_key = ? AND jumin_key = ? "
                "ORDER BY play_ymd, start_hm, number", (user_key, jumin_key)).fetchall()
        return [dict(r) for r in rows]

    def cancel(self, reserve_id):
        """Cancels a booking and frees its seats; False when it is not paid."""
        with self._lock:
            self._db.execute("BEGIN IMMEDIATE")
            try:
                cur = self._db.execute(
                    "UPDATE reservations SET state = 'cancelled' WHERE reserve_id = ? AND state = 'paid'",
                    (reserve_id,))
                ok = cur.rowcount == 1
                if ok:
                    self._db.execute("DELETE FROM taken_seats WHERE reserve_id = ?", (reserve_id,))
            except BaseException:
                self._db.execute("ROLLBACK")
                raise
            self._db.execute("COMMIT")
            return ok

    # -- phone-bill certification -------------------------------------------
    def certify(self, hpnum, price):
        """A new certification; its code is returned, only its digest kept."""
        code = "%06d" % secrets.randbelow(1000000)
        with self._lock:
            self._db.execute("BEGIN IMMEDIATE")
            number = self._next_number()
            mob = "M%010d" % number
            phone_id = "PH%08d" % number
            self._db.execute(
                "INSERT INTO certifications (mob_trans_no, phone_id, hpnum_key, code_key, price, created) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                (mob, phone_id, self.phone_key(hpnum), self.code_key(code), price, time.time()))
            self._db.execute("COMMIT")
        return {"mob_trans_no": mob, "phone_id": phone_id, "code": code}

    def certification(self, mob_trans_no):
        with self._lock:
            row = self._db.execute(
                "SELECT * FROM certifications WHERE mob_trans_no = ? AND used = 0 AND created >= ?",
                (mob_trans_no, time.time() - CERT_SECONDS)).fetchone()
        return dict(row) if row else None
