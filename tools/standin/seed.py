"""SEED block cipher (128-bit block, 128-bit key) and the Base64 form the
client uses for the personal values of its booking queries.

The S-boxes are built from their algebraic definition: in GF(2^8) reduced by
x^8 + x^6 + x^5 + x + 1, S1(x) = A1 * x^247 + 0xA9 and S2(x) = A2 * x^251 + 0x38,
with A1 and A2 the affine matrices below (rows from the most significant output
bit, columns from the most significant input bit).
"""

import base64
import binascii

_POLY = 0x163

_A1 = ("10001010", "11111110", "10000101", "01000010",
       "01000101", "00100001", "10001000", "00010100")
_A2 = ("01000101", "10000101", "11111110", "00100001",
       "10001010", "10001000", "01000010", "00010100")

_M = (0xFC, 0xF3, 0xCF, 0x3F)
_MASK32 = 0xFFFFFFFF


def _gf_mul(a, b):
    r = 0
    while b:
        if b & 1:
            r ^= a
        a <<= 1
        if a & 0x100:
            a ^= _POLY
        b >>= 1
    return r


def _gf_pow(a, e):
    r = 1
    while e:
        if e & 1:
            r = _gf_mul(r, a)
        a = _gf_mul(a, a)
        e >>= 1
    return r


def _affine(rows, y, c):
    out = 0
    for r, row in enumerate(rows):
        bit = 0
        for j, ch in enumerate(row):
            if ch == "1":
                bit ^= (y >> (7 - j)) & 1
        out |= bit << (7 - r)
    return out ^ c


def _build_tables():
    s1 = [_affine(_A1, _gf_pow(x, 247) if x else 0, 0xA9) for x in range(256)]
    s2 = [_affine(_A2, _gf_pow(x, 251) if x else 0, 0x38) for x in range(256)]
    m0, m1, m2, m3 = _M
    # G(X) = SS0[X0] ^ SS1[X1] ^ SS2[X2] ^ SS3[X3], X0 the lowest byte.
    ss0, ss1, ss2, ss3 = [], [], [], []
    for x in range(256):
        a, b = s1[x], s2[x]
        ss0.append((a & m3) << 24 | (a & m2) << 16 | (a & m1) << 8 | (a & m0))
        ss1.append((b & m0) << 24 | (b & m3) << 16 | (b & m2) << 8 | (b & m1))
        ss2.append((a & m1) << 24 | (a & m0) << 16 | (a & m3) << 8 | (a & m2))
        ss3.append((b & m2) << 24 | (b & m1) << 16 | (b & m0) << 8 | (b & m3))
    return s1, s2, ss0, ss1, ss2, ss3


S1, S2, _SS0, _SS1, _SS2, _SS3 = _build_tables()


def _g(x):
    return (_SS0[x & 0xFF] ^ _SS1[(x >> 8) & 0xFF]
            ^ _SS2[(x >> 16) & 0xFF] ^ _SS3[(x >> 24) & 0xFF])


# Round constants: the golden-ratio word, rotated left by one per round.
_KC = []
_k = 0x9E3779B9
for _ in range(16):
    _KC.append(_k)
    _k = ((_k << 1) | (_k >> 31)) & _MASK32
del _k


def key_schedule(key):
    if len(key) != 16:
        raise ValueError("SEED key must be 16 bytes")
    k0, k1, k2, k3 = (int.from_bytes(key[i:i + 4], "big") for i in range(0, 16, 4))
    rk = []
    for i in range(16):
        rk.append(_g((k0 + k2 - _KC[i]) & _MASK32))
        rk.append(_g((k1 - k3 + _KC[i]) & _MASK32))
        if i % 2 == 0:
            # (k0 || k1) rotated right by 8 bits
            t = k0
            k0 = ((k0 >> 8) | (k1 << 24)) & _MASK32
            k1 = ((k1 >> 8) | (t << 24)) & _MASK32
        else:
            # (k2 || k3) rotated left by 8 bits
            t = k2
            k2 = ((k2 << 8) | (k3 >> 24)) & _MASK32
            k3 = ((k3 << 8) | (t >> 24)) & _MASK32
    return rk


def _f(ka, kb, c, d):
    t0 = c ^ ka
    t1 = (d ^ kb) ^ t0
    t1 = _g(t1)
    t0 = _g((t0 + t1) & _MASK32)
    t1 = _g((t1 + t0) & _MASK32)
    t0 = (t0 + t1) & _MASK32
    return t0, t1


def _crypt_block(rk, block, decrypt):
    l0, l1, r0, r1 = (int.from_bytes(block[i:i + 4], "big") for i in range(0, 16, 4))
    order = range(15, -1, -1) if decrypt else range(16)
    for i in order:
        t0, t1 = _f(rk[2 * i], rk[2 * i + 1], r0, r1)
        l0, l1, r0, r1 = r0, r1, l0 ^ t0, l1 ^ t1
    # the last round does not swap the halves
    return b"".join(v.to_bytes(4, "big") for v in (r0, r1, l0, l1))


class Seed:
    """SEED in ECB mode over whole 16-byte blocks."""

    def __init__(self, key):
        if isinstance(key, str):
            key = key.encode("latin-1")
        self._rk = key_schedule(bytes(key[:16]).ljust(16, b"\0"))

    def encrypt(self, data):
        if len(data) % 16:
            raise ValueError("data must be whole 16-byte blocks")
        return b"".join(_crypt_block(self._rk, data[i:i + 16], False)
                        for i in range(0, len(data), 16))

    def decrypt(self, data):
        if len(data) % 16:
            raise ValueError("data must be whole 16-byte blocks")
        return b"".join(_crypt_block(self._rk, data[i:i + 16], True)
                        for i in range(0, len(data), 16))


DEFAULT_KEY = "@58&kumarawed-p7"


def pad(data):
    """Zero bytes up to a whole block, the last byte holding the count added;
    a text of whole blocks (also the empty one) is left as it is."""
    n = (-len(data)) % 16
    if n == 0:
        return bytes(data)
    return bytes(data) + b"\0" * (n - 1) + bytes([n])


def unpad(data):
    """Removes the padding that pad() adds, when it is there."""
    if not data:
        return data
    n = data[-1]
    if 1 <= n <= 15 and len(data) >= n and all(b == 0 for b in data[-n:-1]):
        return data[:-n]
    return data


def encrypt_to_base64(text, key=DEFAULT_KEY):
    if isinstance(text, str):
        text = text.encode("cp949")
    return base64.b64encode(Seed(key).encrypt(pad(text))).decode("ascii")


def decrypt_from_base64(text, key=DEFAULT_KEY):
    """Deciphers a Base64 value as the client writes it and removes its padding.
    Raises ValueError when the value is not whole enciphered blocks."""
    if isinstance(text, bytes):
        text = text.decode("latin-1")
    alphabet = set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
    clean = "".join(ch for ch in text if ch in alphabet)
    clean += "=" * ((-len(clean)) % 4)
    try:
        raw = base64.b64decode(clean)
    except (binascii.Error, ValueError) as e:
        raise ValueError("not Base64") from e
    if not raw or len(raw) % 16:
        if not raw and not clean:
            return b""
        raise ValueError("not whole cipher blocks")
    return unpad(Seed(key).decrypt(raw))
