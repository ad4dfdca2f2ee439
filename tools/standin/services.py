"""The three web services as the client expects them: the reservation service,
the movie-information service and the poster image host. Each handler takes the
decoded query and answers (status, content type, body bytes); the texts are
UTF-8 or CP949 as the client reads each reply."""

import collections
import datetime
import functools
import re
import threading

import catalogue
import posters
import seed
from state import SeatTaken

UTF8_XML = "text/xml; charset=utf-8"
EUCKR_XML = "text/xml; charset=euc-kr"
EUCKR_TEXT = "text/html; charset=euc-kr"

_XSI = ('xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
        'xmlns:xsd="http://www.w3.org/2001/XMLSchema"')

POSTER_ID = re.compile(r"[0-9A-Za-z_-]{1,32}\Z")
_PHONE = re.compile(r"0[0-9]{8,10}\Z")
_JUMIN = re.compile(r"[0-9]{13}\Z")
# The password of every test card: two digits that differ, so that a
# password whose digits were swapped on the way is refused.
CARD_PASSWORD = "12"

# The two services a request belongs to; poster requests name the
# movie-information host in their HOST header.
RESERVE = "reserve"
MOVIE = "movie"

# name: route name ("booking2:<pageCode>" for the booking pages); type: the
# request type or None; canonical: the path exactly as the client sends it.
Route = collections.namedtuple("Route", "name type handler canonical service")


class Reply:
    def __init__(self, status, ctype, body, note=None):
        self.status = status
        self.ctype = ctype
        self.body = body
        self.note = note or {}


class Query:
    """The decoded query of one request: pairs in order, first value wins;
    raw holds each value as it was sent (before percent-decoding)."""

    def __init__(self, pairs, raw=None):
        self.pairs = pairs
        self.raw = raw if raw is not None else [v for _, v in pairs]
        self.first = {}
        for k, v in pairs:
            self.first.setdefault(k, v)

    def get(self, key, default=""):
        return self.first.get(key, default)

    def has(self, key):
        return key in self.first


def _int(text, default=None):
    try:
        return int(text)
    except (TypeError, ValueError):
        return default


@functools.lru_cache(maxsize=4)
def _shows(today):
    return tuple(catalogue.shows(today))


class Services:
    def __init__(self, state, access_key, seed_key, namespace, today=None):
        self.state = state
        self.access_key = access_key
        self.seed_key = seed_key
        self.namespace = namespace
        self.fixed_today = today
        self._replies = {}          # (name, day): reply body
        self._replies_lock = threading.Lock()
        # (canonical path, route name, request type, service, handler), found
        # by the path in lower case so that a request in the wrong case is
        # told apart from one to an unknown path
        paths = [
            ("/RESERVE/SCHEDULE_XML/areas.xml", "areas", 0, RESERVE, self.areas),
            ("/RESERVE/SrvGetinfo.asmx/GetSchedules", "GetSchedules", None, RESERVE, self.schedules),
            ("/RESERVE/SrvGetinfo.asmx/GetTimeTable", "GetTimeTable", 4, RESERVE, self.timetable),
            ("/RESERVE/SrvGetinfo.asmx/GetMap", "GetMap", 11, RESERVE, self.seat_map),
            ("/RESERVE/SrvGetinfo.asmx/ReserveSeatsYUX", "ReserveSeatsYUX", 12, RESERVE, self.reserve_seats),
            ("/RESERVE/ticket/booking/booking2.aspx", "booking2", None, RESERVE, self.booking),
            ("/RESERVE/ticket/booking/MyReserveList.aspx", "MyReserveList", 16, RESERVE, self.my_reservations),
            ("/RESERVE/ticket/booking/MyReserveCancel.aspx", "MyReserveCancel", 17, RESERVE, self.cancel),
            ("/QEVWebservice/service.asmx/GetRunningMoive", "GetRunningMoive", 5, MOVIE, self.running_films),
            ("/QEVWebservice/service.asmx/GetNextMovie", "GetNextMovie", 6, MOVIE, self.coming_films),
            # the chart path is the one in lower case
            ("/qevwebservice/service.asmx/GetMovieChart", "GetMovieChart", 18, MOVIE, self.chart),
        ]
        self.routes = {r[0].lower(): r for r in paths}
        # the segments of the services' paths, which a log may show
        self.segments = frozenset(seg.lower() for r in paths for seg in r[0].split("/")) | {
            "upload", "movie", "bp.gif"}

    # -- routing ----------------------------------------------------------
    def today(self):
        return self.fixed_today or datetime.date.today()

    def now(self):
        return datetime.datetime.combine(self.today(), datetime.datetime.now().time())

    def route(self, path, query):
        """The Route of a path, found ignoring case, or None."""
        p = path.lower()
        if p in self.routes:
            canonical, name, rtype, service, handler = self.routes[p]
            if name == "GetSchedules":
                rtype = self._schedule_type(query)
            elif name == "booking2":
                code = query.get("pageCode")
                rtype = {"FINALEX": 13, "PM": 14, "MOB": 15}.get(code)
                name = "booking2:" + code
            return Route(name, rtype, handler, canonical, service)
        m = re.match(r"/upload/movie/([^/]*)/bp\.gif\Z", p)
        if m:
            movie = path[m.start(1):m.end(1)]
            return Route("poster", None, self.poster, "/Upload/Movie/%s/bp.gif" % movie, MOVIE)
        return None

    def named(self, path):
        """True when the path is one the services name (in any case): a
        service's path, or the poster path of a film of the catalogue."""
        p = path.lower()
        if p in self.routes:
            return True
        m = re.match(r"/upload/movie/([^/]*)/bp\.gif\Z", p)
        return bool(m) and path[m.start(1):m.end(1)] in catalogue.FILM_BY_IDX

    @staticmethod
    def _schedule_type(q):
        area, theater, movie, date = (q.get(k) for k in ("AreaCd", "TheaterCd", "MovieCd", "PlayYMD"))
        if area and theater and movie:
            return 20
        if area:
            return 2
        if theater or date:
            return 3
        return 1      # also the dates-only request 21, which sends the same query

    def decipher(self, value):
        """Plain text of an enciphered value, or None when it is not one."""
        try:
            return seed.decrypt_from_base64(value, self.seed_key).decode("cp949")
        except (ValueError, UnicodeDecodeError):
            return None

    # -- common pieces ----------------------------------------------------
    def _xml(self, root, inner, encoding="utf-8"):
        text = ('<?xml version="1.0" encoding="%s"?>\r\n<%s %s xmlns="%s">\r\n%s</%s>'
                % (encoding, root, _XSI, self.namespace, inner, root))
        return text.encode("utf-8" if encoding == "utf-8" else "cp949")

    def _string_result(self, text, encoding="utf-8"):
        body = ('<?xml version="1.0" encoding="%s"?>\r\n<string xmlns="%s">%s</string>'
                % (encoding, self.namespace, text))
        return body.encode("utf-8" if encoding == "utf-8" else "cp949")

    def _key_ok(self, q):
        return q.get("AuthKey") == self.access_key

    def _show_seats(self, show):
        taken = show.fixture_taken() | self.state.taken(show.key)
        return show.screen.seat_set(), taken

    # -- reservation service: areas, schedules, timetable -------------------
    def areas(self, path, q):
        inner = "".join("  <CArea><AreaCd>%s</AreaCd><AreaName>%s</AreaName></CArea>\r\n" % a
                        for a in catalogue.AREAS)
        return Reply(200, UTF8_XML, self._xml("ArrayOfCArea", inner))

    def _filter(self, area="", theater="", movie="", date=""):
        out = []
        for s in _shows(self.today()):
            if area and s.area != area:
                continue
            if theater and s.theater != theater:
                continue
            if movie and s.code != movie:
                continue
            if date and s.date != date:
                continue
            out.append(s)
        return out

    def schedules(self, path, q):
        area, theater, movie, date = (q.get(k) for k in ("AreaCd", "TheaterCd", "MovieCd", "PlayYMD"))
        if not self._key_ok(q):
            return Reply(400, UTF8_XML, self._xml("Schedule", "  <PlayYYYYMMDD />\r\n"),
                         {"refused": "access key"})
        shows = self._filter(area, theater, movie, date)
        theaters = sorted({s.theater for s in shows})
        codes = []
        for s in shows:
            if s.code not in codes:
                codes.append(s.code)
        codes.sort()
        # the dates offered are those of the other filters: the day asked for is one of them
        dates = sorted({s.date for s in self._filter(area, theater, movie)})
        parts = ["  <Theaters>\r\n"]
        for code in theaters:
            t = catalogue.THEATER_BY_CODE[code]
            parts.append("    <CTheater><TheaterCd>%s</TheaterCd><TheaterName>%s</TheaterName>"
                         "<AreaCd>%s</AreaCd></CTheater>\r\n" % (t[0], t[1], t[2]))
        parts.append("  </Theaters>\r\n  <Movies>\r\n")
        for code in codes:
            film, suffix = catalogue.FILM_BY_CODE[code]
            parts.append("    <CMovie><MovieCd>%s</MovieCd><MovieName>%s%s</MovieName>"
                         "<RatingCd>%s</RatingCd><RatingName>%s</RatingName></CMovie>\r\n"
                         % (code, film.title, suffix, film.rating, catalogue.RATINGS[film.rating][0]))
        parts.append("  </Movies>\r\n")
        if dates:
            parts.append("  <PlayYYYYMMDD>\r\n")
            parts.extend("    <string>%s</string>\r\n" % d for d in dates)
            parts.append("  </PlayYYYYMMDD>\r\n")
        else:
            parts.append("  <PlayYYYYMMDD />\r\n")
        return Reply(200, UTF8_XML, self._xml("Schedule", "".join(parts)))

    def timetable(self, path, q):
        # read by the client as it arrives: CP949
        if not self._key_ok(q):
            return Reply(400, EUCKR_XML, self._xml("ArrayOfCTimeTable", "", "euc-kr"),
                         {"refused": "access key"})
        theater, movie, date = q.get("TheaterCd"), q.get("MovieCd"), q.get("PlayYMD")
        rows = []
        if theater and date:
            shows = sorted(self._filter("", theater, movie, date),
                           key=lambda s: (s.start, s.screen.number))
            for s in shows:
                seats, taken = self._show_seats(s)
                film, suffix = catalogue.FILM_BY_CODE[s.code]
                rows.append(
                    "  <CTimeTable><Movie>%s</Movie><MovieNm>%s%s</MovieNm><Rating>%s</Rating>"
                    "<RatingNm>%s</RatingNm><Screen>%d</Screen><SeatTot>%d</SeatTot>"
                    "<PlayNum>%d</PlayNum><StartHHMM>%s</StartHHMM><PlayCl>%s</PlayCl>"
                    "<SeatQty>%d</SeatQty></CTimeTable>\r\n"
                    % (s.code, film.title, suffix, film.rating, catalogue.RATINGS[film.rating][0],
                       s.screen.number, len(seats), s.play_num, s.start, s.play_cl,
                       len(seats - taken)))
        return Reply(200, EUCKR_XML, self._xml("ArrayOfCTimeTable", "".join(rows), "euc-kr"))

    # -- reservation service: seats -------------------------------------------
    def seat_map(self, path, q):
        if not self._key_ok(q):
            return Reply(400, UTF8_XML, self._xml("SeatMap", ""), {"refused": "access key"})
        show = catalogue.find_show(self.today(), q.get("TheaterCd"), q.get("ScreenCd"),
                                   q.get("PlayYMD"), q.get("PlayNum"))
        if show is None or show.code != q.get("MovieCd"):
            return Reply(200, UTF8_XML, self._xml("SeatMap", ""), {"refused": "no such show"})
        _seats, taken = self._show_seats(show)
        parts = ["  <NumOfRows>%d</NumOfRows>\r\n  <NumOfColumns>%d</NumOfColumns>\r\n  <Seats>\r\n"
                 % (show.screen.rows, show.screen.columns)]
        for r, c, code in show.screen.seat_codes():
            parts.append("    <CSeat><Row>%d</Row><Column>%d</Column><SeatCd>%s</SeatCd>"
                         "<Available>%s</Available></CSeat>\r\n"
                         % (r, c, code or " ", "false" if (code is None or code in taken) else "true"))
        parts.append("  </Seats>\r\n")
        return Reply(200, UTF8_XML, self._xml("SeatMap", "".join(parts)))

    def reserve_seats(self, path, q):
        def refuse(why):
            return Reply(200, UTF8_XML, self._string_result(""), {"refused": why})
        if not self._key_ok(q):
            r = refuse("access key")
            r.status = 400
            return r
        user = self.decipher(q.get("UserId"))
        jumin = self.decipher(q.get("JuminNo"))
        if not user or not _PHONE.match(user):
            return refuse("user id")
        if jumin is None or not _JUMIN.match(jumin):
            return refuse("resident number")
        show = catalogue.find_show(self.today(), q.get("Theater"), q.get("Screen"),
                                   q.get("PlayYMD"), q.get("PlayNum"))
        if show is None:
            return refuse("no such show")
        wanted = [s for s in q.get("Seats").split(",") if s]
        seats = show.screen.seat_set()
        if not (1 <= len(wanted) <= 8) or len(set(wanted)) != len(wanted) \
                or any(s not in seats for s in wanted):
            return refuse("seats")
        if any(s in show.fixture_taken() for s in wanted):
            return refuse("seat taken")
        try:
            row = self.state.hold(show, self.state.user_key(user), self.state.jumin_key(jumin), wanted)
        except SeatTaken:
            return refuse("seat taken")
        return Reply(200, UTF8_XML, self._string_result(row["reserve_id"]),
                     {"reserve_id": row["reserve_id"]})

    # -- reservation service: booking pages (key=value text, CP949) ---------
    @staticmethod
    def _kv(pairs):
        return "&".join("%s=%s" % kv for kv in pairs).encode("cp949")

    def booking(self, path, q):
        code = q.get("pageCode")
        if code == "PM":
            return self.price(q)
        if code == "MOB":
            return self.certify(q)
        if code == "FINALEX":
            return self.payment(q)
        return Reply(404, "text/plain", b"unknown page\n")

    def _price_of(self, q):
        date = q.get("qevYear") + q.get("qevMonth") + q.get("qevDay") if q.has("qevYear") \
            else q.get("qevYMD")
        show = catalogue.find_show(self.today(), q.get("thearterCode"), q.get("screenCode"),
                                   date, q.get("playNum"))
        return show

    def price(self, q):
        show = self._price_of(q)
        adult, youth = show.prices() if show else (0, 0)
        # the youth price is read only when an "&" follows it
        body = self._kv([("generalCost0", adult), ("studentCost0", youth)]) + b"&"
        return Reply(200, EUCKR_TEXT, body, None if show else {"refused": "no such show"})

    def certify(self, q):
        hpnum = q.get("hpnum")
        price = _int(q.get("hpprice"))
        if not _PHONE.match(hpnum):
            msg = "휴대폰 번호를 확인해 주세요."
        elif price is None or price <= 0:
            msg = "결제 금액이 올바르지 않습니다."
        else:
            cert = self.state.certify(hpnum, price)
            body = self._kv([("answer", "ok"), ("msg", "인증번호를 발송하였습니다."),
                             ("mob_trans_no", cert["mob_trans_no"]), ("phoneid", cert["phone_id"]),
                             ("van_cd", "VAN01")])
            return Reply(200, EUCKR_TEXT, body, {"sms_code": cert["code"], "hpnum": hpnum,
                                                 "mob_trans_no": cert["mob_trans_no"]})
        body = self._kv([("answer", "error"), ("msg", msg), ("mob_trans_no", ""), ("phoneid", ""),
                         ("van_cd", "")])
        return Reply(200, EUCKR_TEXT, body, {"refused": msg})

    def payment(self, q):
        reserve_id = q.get("reserve_id")

        def fail(msg):
            body = self._kv([("answer", "error"), ("msg", msg), ("reserve_id", reserve_id),
                             ("pay_id", ""), ("booking_no", "")])
            return Reply(200, EUCKR_TEXT, body, {"refused": msg})

        hold = self.state.live_hold(reserve_id)
        if hold is None:
            return fail("좌석 예약 정보가 없습니다. 다시 예매해 주세요.")
        user = self.decipher(q.get("userId"))
        if user is None or self.state.user_key(user) != hold["user_key"]:
            return fail("예매자 정보가 일치하지 않습니다.")
        jumin = self.decipher(q.get("juminNum"))
        if jumin is None or not _JUMIN.match(jumin):
            return fail("주민등록번호를 확인해 주세요.")
        show = catalogue.find_show(self.today(), hold["theater"], hold["screen"],
                                   hold["play_ymd"], hold["play_num"])
        if show is None:
            return fail("상영 정보가 없습니다.")
        adults, kids = _int(q.get("generalCnt"), -1), _int(q.get("studentCnt"), -1)
        seats = hold["seats"].split(",")
        if adults < 0 or kids < 0 or adults + kids != len(seats):
            return fail("인원수와 좌석수가 일치하지 않습니다.")
        adult_price, youth_price = show.prices()
        expected = adults * adult_price + kids * youth_price
        total = _int(q.get("totalCost"))
        if total != expected:
            return fail("결제 금액이 올바르지 않습니다.")
        mob = None
        if q.has("mob_trans_no") or q.has("hpnum"):
            mob = q.get("mob_trans_no")
            cert = self.state.certification(mob)
            if (cert is None or cert["phone_id"] != q.get("phoneid")
                    or cert["hpnum_key"] != self.state.phone_key(q.get("hpnum"))
                    or cert["code_key"] != self.state.code_key(q.get("hpsmsval"))):
                return fail("인증번호가 일치하지 않습니다.")
            if _int(q.get("hpprice")) != expected:
                return fail("결제 금액이 올바르지 않습니다.")
            pay_type = "휴대폰"
        else:
            if not (re.match(r"[0-9]{16}\Z", q.get("cardNum")) and re.match(r"[0-9]{2}\Z", q.get("cardPwd"))
                    and re.match(r"[0-9]{4}\Z", q.get("validPeriod"))):
                return fail("카드 정보를 확인해 주세요.")
            if not self._valid_expiry(q.get("validPeriod")):
                return fail("카드 유효기간을 확인해 주세요.")
            if q.get("cardPwd") != CARD_PASSWORD:
                return fail("카드 비밀번호가 일치하지 않습니다.")
            if not re.match(r"[A-Za-z0-9]{3}\Z", q.get("creditCode")):
                return fail("카드사를 확인해 주세요.")
            if _int(q.get("creditCost")) != expected:
                return fail("결제 금액이 올바르지 않습니다.")
            if q.get("cardNum").startswith("0000"):
                return fail("카드 승인이 거절되었습니다.")
            pay_type = "신용카드"
        row = self.state.pay(reserve_id, self.state.jumin_key(jumin), pay_type, expected,
                             adults, kids, mob, day=self.today().strftime("%Y%m%d"))
        if row is None:
            return fail("좌석 예약 정보가 없습니다. 다시 예매해 주세요.")
        body = self._kv([("answer", "ok"), ("msg", "결제가 완료되었습니다."), ("reserve_id", reserve_id),
                         ("pay_id", row["pay_id"]), ("booking_no", row["booking_no"])])
        return Reply(200, EUCKR_TEXT, body, {"booking_no": row["booking_no"]})

    def _valid_expiry(self, expiry):
        """The card's expiry as the card company takes it, YYMM: the year,
        then a month 01 to 12, of a card that has not expired (that month or
        a later one). Written month first, the expiry of a card still valid
        reads as a month that is no month (its year) or as a year long past
        (its month, 01 to 12): so the order is proven too."""
        year, month = 2000 + int(expiry[:2]), int(expiry[2:])
        today = self.today()
        return 1 <= month <= 12 and (year, month) >= (today.year, today.month)

    # -- reservation service: my reservations and cancellation ---------------
    def my_reservations(self, path, q):
        # read by the client as it arrives: CP949
        user = self.decipher(q.get("userId"))
        jumin = self.decipher(q.get("juminNo"))
        head = '<?xml version="1.0" encoding="euc-kr"?>\r\n<Reserve>\r\n'
        if not user or jumin is None or not _JUMIN.match(jumin):
            text = head + '<Movie Error="회원 정보를 확인할 수 없습니다." />\r\n</Reserve>'
            return Reply(200, EUCKR_XML, text.encode("cp949"), {"refused": "member"})
        parts = [head]
        for b in self.state.bookings(self.state.user_key(user), self.state.jumin_key(jumin)):
            film, suffix = catalogue.FILM_BY_CODE.get(b["movie_code"], (None, ""))
            theater = catalogue.THEATER_BY_CODE.get(b["theater"])
            attrs = [
                ("MemberName", user), ("MovieCD", b["movie_code"]),
                ("MovieName", (film.title + suffix) if film else ""),
                ("TheaterName", theater[1] if theater else ""), ("TheaterCode", b["theater"]),
                ("Screen", "%02d" % b["screen"]), ("ReserveId", b["reserve_id"]),
                ("ReserveNo", str(b["number"])), ("ReserveQty", str(len(b["seats"].split(",")))),
                ("BookingNo", b["booking_no"]), ("StartHM", b["start_hm"]), ("PlayYMD", b["play_ymd"]),
                ("PlayNum", str(b["play_num"])), ("CancelYN", "N"), ("PayAmtType", b["pay_type"]),
                ("PayTotal", str(b["total"])), ("Seats", b["seats"]),
                ("RatingCD", film.rating if film else ""), ("Error", ""),
            ]
            parts.append("<Movie " + " ".join('%s="%s"' % a for a in attrs) + " />\r\n")
        parts.append("</Reserve>")
        return Reply(200, EUCKR_XML, "".join(parts).encode("cp949"))

    def cancel(self, path, q):
        # converted from UTF-8 by the client; an empty result means done
        def refuse(msg):
            return Reply(200, UTF8_XML, self._string_result(msg), {"refused": msg})
        user = self.decipher(q.get("userid"))
        jumin = self.decipher(q.get("juminno"))
        b = self.state.reservation(q.get("reserve_id"))
        if (b is None or b["state"] == "held" or not user or jumin is None
                or b["user_key"] != self.state.user_key(user) or b["jumin_key"] != self.state.jumin_key(jumin)
                or b["booking_no"] != q.get("booking_no") or b["play_ymd"] != q.get("play_ymd")
                or b["start_hm"] != q.get("start_hm")):
            return refuse("예매 내역을 찾을 수 없습니다.")
        if b["state"] == "cancelled":
            return refuse("이미 취소된 예매입니다.")
        start = datetime.datetime.strptime(b["play_ymd"] + b["start_hm"], "%Y%m%d%H%M")
        if start <= self.now():
            return refuse("상영이 시작된 예매는 취소할 수 없습니다.")
        if not self.state.cancel(b["reserve_id"]):
            return refuse("이미 취소된 예매입니다.")
        return Reply(200, UTF8_XML, self._string_result(""), {"cancelled": b["reserve_id"]})

    # -- movie-information service: DataSet diffgrams (UTF-8) ---------------
    _SCHEMA = ('<xs:schema id="NewDataSet" xmlns="" xmlns:xs="http://www.w3.org/2001/XMLSchema" '
               'xmlns:msdata="urn:schemas-microsoft-com:xml-msdata">'
               '<xs:element name="NewDataSet" msdata:IsDataSet="true" msdata:UseCurrentLocale="true">'
               '<xs:complexType><xs:choice minOccurs="0" maxOccurs="unbounded">%s'
               '</xs:choice></xs:complexType></xs:element></xs:schema>')

    def _dataset(self, tables):
        """tables: [(table name, [(column, value)] rows)]."""
        schema = "".join(
            '<xs:element name="%s"><xs:complexType><xs:sequence>%s</xs:sequence></xs:complexType>'
            '</xs:element>' % (name, "".join('<xs:element name="%s" type="xs:string" minOccurs="0" />'
                                             % col for col, _ in rows[0]) if rows else "")
            for name, rows in tables)
        parts = ['<?xml version="1.0" encoding="utf-8"?>\r\n<DataSet xmlns="%s">\r\n  ' % self.namespace,
                 self._SCHEMA % schema,
                 '\r\n  <diffgr:diffgram xmlns:msdata="urn:schemas-microsoft-com:xml-msdata" '
                 'xmlns:diffgr="urn:schemas-microsoft-com:xml-diffgram-v1">\r\n    <NewDataSet xmlns="">\r\n']
        for name, rows in tables:
            for i, row in enumerate(rows):
                parts.append('      <%s diffgr:id="%s%d" msdata:rowOrder="%d">\r\n' % (name, name, i + 1, i))
                parts.extend("        <%s>%s</%s>\r\n" % (col, val, col) for col, val in row)
                parts.append("      </%s>\r\n" % name)
        parts.append("    </NewDataSet>\r\n  </diffgr:diffgram>\r\n</DataSet>")
        return "".join(parts).encode("utf-8")

    def _film_tables(self, films):
        today = self.today()
        index, detail = [], []
        for f in films:
            for code, suffix in f.codes:
                index.append([("MovieIdx", f.idx), ("QEVCode", code), ("KoreaTitle", f.title + suffix),
                              ("isTicket", "1" if f.running else "0"), ("Isindi", str(f.indie))])
            detail.append([
                ("MovieIdx", f.idx), ("GroupTitle", f.title), ("Genre", "".join(g + "^" for g in f.genres)),
                ("Grade", f.grade), ("RunningTime", str(f.minutes)), ("OpenDate", f.open_date(today)),
                ("MakingYear", f.year), ("HomepageURL", "http://www.example.com/movie/%s" % f.idx),
                ("Synopsis", f.synopsis), ("DirectorName", "".join(n + "^" for n in f.director)),
                ("HeroName", "".join(n + "^" for n in f.heroes)), ("NationName", f.nation),
                ("AverageSpoint", f.spoint), ("NowTicketRank", str(f.ticket_rank)),
                ("NowViewerRank", str(f.viewer_rank)),
            ])
        info = [[("ListDate", today.strftime("%Y%m%d")), ("ListCount", str(len(films)))]]
        return self._dataset([("Table", index), ("Table1", detail), ("Table2", info)])

    def _made_once(self, name, make):
        """The reply body `name` of today, made once (a large catalogue's
        lists take a while to put together)."""
        key = (name, self.today())
        with self._replies_lock:
            body = self._replies.get(key)
            if body is None:
                body = self._replies[key] = make()
            return body

    def running_films(self, path, q):
        return Reply(200, UTF8_XML, self._made_once("running", lambda: self._film_tables(catalogue.RUNNING)))

    def coming_films(self, path, q):
        return Reply(200, UTF8_XML, self._made_once("coming", lambda: self._film_tables(catalogue.COMING)))

    def _chart(self):
        ranked = sorted(catalogue.RUNNING, key=lambda f: f.ticket_rank)
        weights = [len(ranked) - i + 2 for i in range(len(ranked))]
        total = float(sum(weights))
        rows = [[("MOVIEIDX", f.idx), ("TICKETRATE", "%.2f" % (100.0 * w / total)), ("RANK", str(i + 1))]
                for i, (f, w) in enumerate(zip(ranked, weights))]
        return self._dataset([("Table", rows)])

    def chart(self, path, q):
        return Reply(200, UTF8_XML, self._made_once("chart", self._chart))

    # -- poster image host ----------------------------------------------------
    def poster(self, path, q):
        parts = path.split("/")
        movie = parts[3] if len(parts) > 3 else ""
        if not POSTER_ID.match(movie):
            return Reply(404, "text/plain", b"not found\n", {"refused": "bad poster id"})
        film = catalogue.FILM_BY_IDX.get(movie)
        if film is None:
            return Reply(404, "text/plain", b"not found\n", {"refused": "no such film"})
        return Reply(200, "image/gif", posters.poster(film))
