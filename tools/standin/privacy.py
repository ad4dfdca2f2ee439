"""What of a request may appear in the stand-in's log and on its console.

By default no personal value appears as it is: phone numbers, card numbers and
user ids keep at most their last four characters (and only when they have
eight or more), resident numbers, card passwords, validities, certification
codes and the enciphered texts (which the known key turns back into resident
numbers) become stars. With reveal (--reveal-personal, for tests that check
what the client sent) they appear as they are, except the card number and its
password, which are never shown."""

# the enciphered values and what their plain text is
_ENCIPHERED_RESIDENT = frozenset(["JuminNo", "juminNum", "hpjuminnum", "juminNo", "juminno"])
_ENCIPHERED_USER = frozenset(["UserId", "UserName", "userId", "userName", "userid"])
ENCIPHERED_KEYS = _ENCIPHERED_RESIDENT | _ENCIPHERED_USER

# plain query values: kept to their last digits, or all stars
_TAIL_KEYS = frozenset(["hpnum", "phone_mobile"])
_SECRET_KEYS = frozenset(["JuminNum", "otherJuminNum", "hpsmsval", "validPeriod"])
# masked even with reveal
_CARD_KEYS = {"cardNum": "tail", "cardPwd": "stars"}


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


def query_value(key, value, reveal=False):
    """A decoded query value as the log shows it."""
    if key in _CARD_KEYS:
        return _masked(_CARD_KEYS[key], value)
    if reveal:
        return value
    if key in _TAIL_KEYS:
        return tail(value)
    if key in _SECRET_KEYS or key in ENCIPHERED_KEYS:
        return stars(value)
    return value


def deciphered_value(key, plain, reveal=False):
    """The plain text of an enciphered value (None when it did not decipher)."""
    if plain is None or reveal:
        return plain
    return stars(plain) if key in _ENCIPHERED_RESIDENT else tail(plain)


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
