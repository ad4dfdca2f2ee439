"""What of a request may appear in the stand-in's log, its replies and on its
console. It masks by allowing: what is shown as it is must be known not to be
personal, and everything else is masked.

- Query values appear as they are only for keys that are not personal and
  that stand where the request's route takes them (a value under a misspelt
  or misplaced key could be anything, so it becomes stars). Phone numbers, card numbers and
  user ids keep at most their last four characters (and only when they have
  eight or more); resident numbers, card passwords, validities,
  certification codes, the access key and the enciphered texts (which the
  known key turns back into resident numbers) become stars.
- Paths appear as they are when they are paths the services name (a poster
  path only with a film of the catalogue); otherwise each segment that is not
  a segment of those paths becomes stars.
- Key names appear as they are when they are keys of the services or plain
  words (a misspelt name cannot carry a number); others become stars. Other
  texts of a request (the method, a header's name, the HOST value) appear
  only when they are short words, names or addresses without a long run of
  digits.

With reveal (--reveal-personal, for tests that check what the client sent)
the personal values of expected keys appear as they are, except the card
number and its password, which are never shown."""

import re

# the enciphered values and what their plain text is
_ENCIPHERED_RESIDENT = frozenset(["JuminNo", "juminNum", "hpjuminnum", "juminNo", "juminno"])
_ENCIPHERED_USER = frozenset(["UserId", "UserName", "userId", "userName", "userid"])
ENCIPHERED_KEYS = _ENCIPHERED_RESIDENT | _ENCIPHERED_USER

# plain query values: kept to their last digits, or all stars
_TAIL_KEYS = frozenset(["hpnum", "phone_mobile", "phoneid"])
_SECRET_KEYS = frozenset(["JuminNum", "otherJuminNum", "hpsmsval", "validPeriod", "AuthKey"])
# masked even with reveal
_CARD_KEYS = {"cardNum": "tail", "cardPwd": "stars"}
# the values that are not personal: shown where the route expects them
_PLAIN_KEYS = frozenset("""
    AreaCd TheaterCd MovieCd PlayYMD BookingType ScreenCd PlayNum SeatQty Theater Screen Seats PlayCl
    pageCode qevDay qevMonth qevYear jojoCode movieCode playNum req_site screenCode thearterCode timeCode
    Commid commid hpprice booking_type reserve_id creditCode creditCost generalCnt generalCost studentCnt
    studentCost totalCost qevYMD mob_trans_no booking_no play_ymd start_hm ChartType""".split())
KNOWN_KEYS = ENCIPHERED_KEYS | _TAIL_KEYS | _SECRET_KEYS | frozenset(_CARD_KEYS) | _PLAIN_KEYS

_WORD = re.compile(r"[A-Za-z_]{1,40}\Z")
_TOKEN = re.compile(r"[A-Za-z0-9._:\-\[\]]{1,255}\Z")
_LONG_NUMBER = re.compile(r"[0-9]{6}")


def stars(value):
    return "*" * len(value)


def tail(value):
    """Only the last four characters, and those only of a value of eight or
    more (a phone or card number)."""
    if len(value) < 8:
        return stars(value)
    return stars(value[:-4]) + value[-4:]


def _masked(how, value):
    return tail(value) if how == "tail" else stars(value)


def query_value(key, value, expected, reveal=False):
    """A decoded query value as the log shows it; expected: the keys that
    stand where the request's route takes them."""
    if key in _CARD_KEYS:
        return _masked(_CARD_KEYS[key], value)
    if key not in expected or key not in KNOWN_KEYS:
        return stars(value)
    if key in _PLAIN_KEYS or reveal:
        return value
    if key in _TAIL_KEYS:
        return tail(value)
    return stars(value)


def deciphered_value(key, plain, expected, reveal=False):
    """The plain text of an enciphered value (None when it did not decipher)."""
    if plain is None:
        return None
    if reveal and key in expected:
        return plain
    return stars(plain) if key in _ENCIPHERED_RESIDENT or key not in expected else tail(plain)


def key_name(key):
    """A query key's name as the log and the reasons show it."""
    return key if key in KNOWN_KEYS or _WORD.match(key) else stars(key)


def token(text):
    """A short text of a request (method, header name, host) as it may be shown."""
    text = text or ""
    if _TOKEN.match(text) and not _LONG_NUMBER.search(text):
        return text
    return stars(text)


def path(text, named, segments):
    """A request's path as it may be shown: as it is when the services name
    it (named), else with every segment that is not one of theirs (segments,
    in lower case) masked."""
    if named:
        return text
    return "/".join(seg if seg.lower() in segments else stars(seg) for seg in text.split("/"))


def note(note, reveal=False):
    """A service's note on a request: the certified phone number and its code."""
    if reveal or not note:
        return note
    out = dict(note)
    if "hpnum" in out:
        out["hpnum"] = tail(out["hpnum"])
    if "sms_code" in out:
        out["sms_code"] = stars(out["sms_code"])
    return out
