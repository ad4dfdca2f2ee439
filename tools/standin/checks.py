"""Requests as the services expect them, so that a client speaking wrongly is
caught: the path in its exact case, the HOST naming the request's service, the
query keys in their order with their fixed values, enciphered values
percent-encoded, and the same user id and user name where both carry the
handset's number. check() gives the first way a request deviates; the
stand-in answers it with status 400 and the reason, and logs the reason.

Reasons name keys and hosts, never values, and show names and paths only as
privacy lets them be shown."""

import privacy
from privacy import ENCIPHERED_KEYS
from services import MOVIE, RESERVE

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
_SAME_USER = {"ReserveSeatsYUX": ("UserId", "UserName"), "phone payment": ("userId", "userName")}
_SERVICE_NAMES = {RESERVE: "reservation", MOVIE: "movie-information"}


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


def check(route, path, query, host, hosts, shown_path):
    """(status, reason) of the first deviation of a request, or None.
    route: services.Route; host: the HOST header; hosts: service -> host name;
    shown_path: the path as privacy lets it be shown."""
    if path != route.canonical:
        expects = route.canonical if route.name != "poster" else "/Upload/Movie/<id>/bp.gif"
        return 400, "path %r is not in the case the service expects: %s" % (shown_path, expects)
    if host != hosts[route.service]:
        return 400, "HOST %r does not name the %s host %s" % (
            privacy.token(host), _SERVICE_NAMES[route.service], hosts[route.service])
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
