"""Requests as the services expect them, so that a client speaking wrongly is
caught: the head exactly as the client writes it (the request line "GET
<path and query> HTTP/1.0" and the one header line "HOST: <host>"), the path
in its exact case, the HOST naming the request's service, the query written
as key=value pairs joined by "&", its keys in their order with their fixed
values, enciphered values percent-encoded, and the same user id and user
name where both carry the handset's number. head() and check() give the
first way a request deviates; the stand-in answers it with status 400 and
the reason (405 for another method, 404 for a path that does not exist), and
logs the reason.

Reasons name keys and hosts, never values, and show names and paths only as
privacy lets them be shown."""

import urllib.parse

import privacy
from privacy import ENCIPHERED_KEYS
from services import MOVIE, RESERVE

# The protocol the client speaks, and the one header it sends.
_VERSION = "HTTP/1.0"
_HOST = "HOST"

# The query of each route: keys in order; "key=value" fixes the value,
# "key?" may be left out.
_CARD_PAYMENT = ("pageCode=FINALEX booking_type=t reserve_id cardNum cardPwd validPeriod creditCode "
                 "creditCost userId userName juminNum otherJuminNum? phone_mobile generalCnt generalCost "
                 "studentCnt studentCost totalCost thearterCode screenCode movieCode qevYMD playNum "
                 "jojoCode timeCode req_site=YUX")
_PHONE_PAYMENT = ("pageCode=FINALEX booking_type=t reserve_id hpnum hpjuminnum commid=YUX hpprice "
                  "mob_trans_no hpsmsval phoneid userId userName juminNum phone_mobile generalCnt "
                  "generalCost studentCnt studentCost totalCost thearterCode screenCode movieCode qevYMD "
                  "playNum jojoCode timeCode req_site=YUX")
_QUERIES = {
    "areas": "",
    "GetSchedules": "AreaCd TheaterCd MovieCd PlayYMD BookingType= AuthKey",
    "GetTimeTable": "TheaterCd MovieCd PlayYMD BookingType= AuthKey",
    "GetMap": "TheaterCd ScreenCd MovieCd PlayYMD PlayNum SeatQty AuthKey",
    "ReserveSeatsYUX": "UserId UserName JuminNo Theater Screen PlayYMD PlayNum Seats PlayCl AuthKey",
    "booking2:PM": ("pageCode=PM qevDay qevMonth qevYear jojoCode juminNum movieCode playNum req_site=YUX "
                    "screenCode thearterCode timeCode"),
    "booking2:MOB": "pageCode=MOB hpnum JuminNum Commid=YUX hpprice",
    "MyReserveList": "userId juminNo",
    "MyReserveCancel": "juminno userid reserve_id booking_no play_ymd start_hm",
    "GetRunningMoive": "",
    "GetNextMovie": "",
    "GetMovieChart": "ChartType=R",
    "poster": "",
}
# Routes whose user id and user name both carry the handset's number.
_SAME_USER = {"ReserveSeatsYUX": ("UserId", "UserName"), "phone payment": ("userId", "userName"),
              "card payment": ("userId", "userName")}
_SERVICE_NAMES = {RESERVE: "reservation", MOVIE: "movie-information"}


def request_target(line):
    """The method and the target of a request line, read leniently for
    routing and the log (head() judges its form)."""
    words = line.split()
    return (words[0] if words else ""), (words[1] if len(words) > 1 else "")


def origin_form(target):
    """The path and query of a target, also of one written as an absolute
    URI (which head() refuses)."""
    if target[:7].lower() == "http://":
        rest = target[7:]
        return "/" + rest.split("/", 1)[1] if "/" in rest else "/"
    return target


def host_line(header_lines):
    """The value of the first header line named HOST in any case ("" when
    there is none)."""
    for line in header_lines:
        name, _, value = line.partition(":")
        if name.strip().lower() == "host":
            return value.strip()
    return ""


def head(line, header_lines, ending):
    """(status, reason) of the first way a request's head is not written as
    the client writes it, or None. line: the request line; header_lines: the
    lines between it and the blank line (decoded as Latin-1); ending: what is
    wrong with the line ends or the extra CR LF, or None.

    The method GET (else 405), the line ends, then the request line: "GET",
    one blank, the target (the path and its query: an absolute URI is not),
    one blank, "HTTP/1.0"; then one header line, "HOST: <host>", with the
    name in capitals and one blank after the colon. The client sends no other
    header, and the services take none."""
    method, target = request_target(line)
    if method != "GET":
        return 405, "method %r: the services take GET only" % privacy.token(method)
    if ending:
        return 400, ending
    words = line.split()
    if len(words) < 2:
        return 400, "the request line has no target"
    if len(words) < 3:
        return 400, "the request line has no protocol version: the client ends it with %s" % _VERSION
    if len(words) > 3 or line != " ".join(words):
        return 400, ("the request line is not the method, the target and %s with one blank between them"
                     % _VERSION)
    if words[2] != _VERSION:
        return 400, "the request line's protocol version is not %s, which the client speaks" % _VERSION
    if origin_form(target) != target:
        return 400, "the target is an absolute URI: the client sends the path and its query alone"
    if not target.startswith("/"):
        return 400, "the target is not a path"
    names = [l.partition(":")[0] for l in header_lines]
    hosts = [i for i, n in enumerate(names) if n.strip().lower() == "host"]
    if not hosts:
        return 400, "the request has no HOST header"
    if len(hosts) > 1:
        return 400, "the request has %d HOST header lines: the client sends one" % len(hosts)
    name, _, value = header_lines[hosts[0]].partition(":")
    if name != _HOST:
        return 400, "the HOST header is written %r" % privacy.token(name.strip())
    if not value.startswith(" ") or value[1:] != value.strip() or not value.strip():
        return 400, "the HOST header line is not written 'HOST: <host>'"
    for i, n in enumerate(names):
        if i != hosts[0]:
            return 400, ("header line %d (%r) is not expected: the client sends the HOST header alone"
                         % (i + 1, privacy.token(n.strip())))
    return None


def query_form(target):
    """(status, reason) of the first way the query of a target is not
    written as the client writes it, or None: none, or after the "?" pairs
    key=value joined by "&" (a value may be empty, its "=" is still there)."""
    if "?" not in target:
        return None
    text = target.partition("?")[2]
    if not text:
        return 400, "the target ends with a '?' and no query: the client writes the '?' only before a query"
    for i, pair in enumerate(text.split("&")):
        if not pair:
            return 400, "query pair %d is empty: no '&' without a pair on each side" % (i + 1)
        if "=" not in pair:
            key = urllib.parse.unquote_to_bytes(pair).decode("cp949", "replace")
            return 400, ("query key %r has no '=': the client writes every key with its '=' and value"
                         % privacy.key_name(key))
    return None


def _expected(name, keys):
    """[(key, fixed value or None)] the route expects, or None for a booking
    page that does not exist."""
    if name == "booking2:FINALEX":
        phone = len(keys) > 3 and keys[3] == "hpnum"
        name, layout = ("phone payment", _PHONE_PAYMENT) if phone else ("card payment", _CARD_PAYMENT)
    else:
        layout = _QUERIES.get(name)
        if layout is None:
            return name, None
    return name, _layout(layout, keys)


def _layout(layout, keys):
    out = []
    for item in layout.split():
        if item.endswith("?"):
            if item[:-1] in keys:
                out.append((item[:-1], None))
            continue
        key, eq, value = item.partition("=")
        out.append((key, value if eq else None))
    return out


def keys_in_place(route, query):
    """The keys of a request that stand where its route takes them (none
    without a route): a value under any other key is misplaced."""
    if route is None:
        return frozenset()
    keys = [k for k, _ in query.pairs]
    _, expected = _expected(route.name, keys)
    expected = expected or []
    first = {}
    for i, k in enumerate(keys):
        first.setdefault(k, i)
    return frozenset(k for k, i in first.items() if i < len(expected) and expected[i][0] == k)


def check(route, path, target, query, host, hosts, shown_path):
    """(status, reason) of the first deviation of a request whose head has
    the client's form (head()), or None. route: services.Route; target: the
    request line's target; host: the HOST header; hosts: service -> host
    name; shown_path: the path as privacy lets it be shown."""
    if path != route.canonical:
        expects = route.canonical if route.name != "poster" else "/Upload/Movie/<id>/bp.gif"
        return 400, "path %r is not in the case the service expects: %s" % (shown_path, expects)
    if host != hosts[route.service]:
        return 400, "HOST %r does not name the %s host %s" % (
            privacy.token(host), _SERVICE_NAMES[route.service], hosts[route.service])
    form = query_form(target)
    if form:
        return form
    keys = [k for k, _ in query.pairs]
    name, expected = _expected(route.name, keys)
    if expected is None:
        return 404, "no booking page %r" % privacy.token(route.name.partition(":")[2])
    for i, ((want, _), got) in enumerate(zip(expected, keys)):
        if want != got:
            return 400, "query key %d is %r where the service expects %r" % (i + 1, privacy.key_name(got), want)
    if len(keys) < len(expected):
        return 400, "query key %r is missing" % expected[len(keys)][0]
    if len(keys) > len(expected):
        return 400, "query key %r is not expected" % privacy.key_name(keys[len(expected)])
    for (key, fixed), (_, value) in zip(expected, query.pairs):
        if fixed is not None and value != fixed:
            return 400, "%s must be %r" % (key, fixed)
    for (key, _), raw in zip(query.pairs, query.raw):
        if key in ENCIPHERED_KEYS and any(ch in raw for ch in "+/="):
            return 400, ("%s is not percent-encoded: the '+', '/' and '=' of its Base64 text "
                         "go as %%2B, %%2F and %%3D" % key)
    same = _SAME_USER.get(name)
    if same and query.get(same[0]) != query.get(same[1]):
        return 400, "%s differs from %s: both carry the handset's number" % (same[1], same[0])
    return None
