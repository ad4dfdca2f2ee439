#!/usr/bin/env python3
"""Loopback stand-in of the client's three web services (reservation,
movie information, poster images), speaking HTTP/1.0 as the client expects.

    python3 standin.py --port PORT --state FILE [options]

See README.md beside this file for the options, the control paths and the
catalogue."""

import argparse
import datetime
import json
import os
import select
import signal
import socket
import socketserver
import sqlite3
import struct
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import catalogue               # noqa: E402
import checks                  # noqa: E402
import privacy                 # noqa: E402
import seed                    # noqa: E402
from privacy import ENCIPHERED_KEYS                      # noqa: E402
from services import MOVIE, RESERVE, Query, Reply, Services   # noqa: E402
from state import State        # noqa: E402

DEFAULT_ACCESS_KEY = "ticket_mole"
DEFAULT_NAMESPACE = "http://tempuri.org/"
FAULT_KINDS = ("500", "404", "nolength", "short", "stall", "close", "garbage", "trickle")
# the kinds that carry the request out unless the fault says otherwise (carry=0);
# the others do not unless it says so (carry=1)
CARRYING_KINDS = ("nolength", "short", "close", "trickle")
# the body of a garbage reply, and of a reply that stands in for one the
# service never gave (a fault that does not carry its request out)
GARBAGE_BODY = b"\x00\xff<html>gateway \x8f\xa1</html>&&==\r\n"

MAX_HEAD_LINE = 4096
MAX_HEAD_LINES = 64
READ_TIMEOUT = 15.0
# The client sends one more CR LF after the blank line of its head, in the
# same write; this long it may take to arrive.
EXTRA_CRLF_WAIT = 1.0

_REASONS = {200: "OK", 400: "Bad Request", 404: "Not Found", 405: "Method Not Allowed",
            500: "Internal Server Error"}


def parse_query(text):
    """The Query of a request: pairs in order, values percent-decoded (a "+"
    stays a "+") and read as CP949, and each value as it was sent."""
    pairs, raw = [], []
    for item in (text or "").split("&"):
        if not item:
            continue
        key, _, value = item.partition("=")
        k = urllib.parse.unquote_to_bytes(key).decode("cp949", "replace")
        v = urllib.parse.unquote_to_bytes(value).decode("cp949", "replace")
        pairs.append((k, v))
        raw.append(value)
    return Query(pairs, raw)


class Faults:
    """Faults armed per path prefix, used in the order they were armed."""

    def __init__(self):
        self._lock = threading.Lock()
        self._items = []
        self._next_id = 1

    def add(self, prefix, kind, count, seconds, skip=0, carry=None):
        with self._lock:
            f = {"id": self._next_id, "path": prefix, "kind": kind,
                 "count": count if count > 0 else None, "seconds": seconds, "hits": 0,
                 "skip": max(0, skip),
                 "carry": kind in CARRYING_KINDS if carry is None else bool(carry)}
            self._next_id += 1
            self._items.append(f)
            return dict(f)

    def clear(self):
        with self._lock:
            self._items.clear()

    def list(self):
        with self._lock:
            return [dict(f) for f in self._items]

    def take(self, path):
        p = path.lower()
        with self._lock:
            for f in self._items:
                if p.startswith(f["path"].lower()):
                    if f["skip"] > 0:
                        # this one passes as it is, and no later fault takes it
                        f["skip"] -= 1
                        return None
                    f["hits"] += 1
                    if f["count"] is not None:
                        f["count"] -= 1
                        if f["count"] <= 0:
                            self._items.remove(f)
                    return dict(f)
        return None


class RequestLog:
    """Entries in memory (the newest MAX_ENTRIES) and, when asked, in a file."""

    MAX_ENTRIES = 20000

    def __init__(self, path=None):
        self._lock = threading.Lock()
        self._entries = []
        self._seq = 0
        self._file = None
        if path:
            # with --reveal-personal it holds personal values: the owner's only
            fd = os.open(path, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o600)
            os.fchmod(fd, 0o600)
            self._file = os.fdopen(fd, "a", encoding="utf-8")

    def add(self, entry):
        with self._lock:
            self._seq += 1
            entry = dict(entry, seq=self._seq)
            self._entries.append(entry)
            if len(self._entries) > self.MAX_ENTRIES:
                del self._entries[:len(self._entries) - self.MAX_ENTRIES]
            if self._file:
                self._file.write(json.dumps(entry, ensure_ascii=False) + "\n")
                self._file.flush()
            return entry

    def since(self, seq):
        with self._lock:
            return [e for e in self._entries if e["seq"] > seq]

    def clear(self):
        with self._lock:
            self._entries.clear()

    def close(self):
        if self._file:
            self._file.close()


class StandIn:
    def __init__(self, args):
        self.args = args
        today = datetime.datetime.strptime(args.today, "%Y%m%d").date() if args.today else None
        self.state = State(args.state)
        self.services = Services(self.state, args.access_key, args.seed_key, args.namespace, today)
        self.faults = Faults()
        self.log = RequestLog(args.log)
        self.reveal = args.reveal_personal
        self.hosts = {}        # service -> the host its requests name; set once bound
        self.stopping = threading.Event()

    # -- control paths ------------------------------------------------------
    def control(self, path, q):
        name = path[len("/_standin/"):].strip("/")
        if name == "ping":
            return Reply(200, "text/plain", b"ok\n")
        if name == "fault":
            kind = q.get("kind")
            if kind == "clear":
                self.faults.clear()
                return self._json({"cleared": True})
            if kind not in FAULT_KINDS:
                return self._json({"error": "kind must be one of " + ", ".join(FAULT_KINDS)}, 400)
            count = _int_or(q.get("count"), 1)
            seconds = _float_or(q.get("seconds"), 30.0)
            carry = q.get("carry") or None
            if carry not in (None, "0", "1"):
                return self._json({"error": "carry must be 0 or 1"}, 400)
            f = self.faults.add(q.get("path") or "/", kind, count, max(0.0, min(seconds, 600.0)),
                                _int_or(q.get("skip"), 0), None if carry is None else carry == "1")
            return self._json(f)
        if name == "faults":
            return self._json(self.faults.list())
        if name == "faults/clear":
            self.faults.clear()
            return self._json({"cleared": True})
        if name == "log":
            entries = self.log.since(_int_or(q.get("since"), 0))
            body = "".join(json.dumps(e, ensure_ascii=False) + "\n" for e in entries)
            return Reply(200, "application/x-ndjson; charset=utf-8", body.encode("utf-8"))
        if name == "log/clear":
            self.log.clear()
            return self._json({"cleared": True})
        if name == "reset":
            self.state.reset()
            self.faults.clear()
            self.log.clear()
            return self._json({"reset": True})
        return self._json({"error": "unknown control path"}, 404)

    @staticmethod
    def _json(obj, status=200):
        return Reply(status, "application/json", (json.dumps(obj, ensure_ascii=False) + "\n").encode("utf-8"))

    # -- one request ----------------------------------------------------------
    def serve(self, sock, client):
        sock.settimeout(READ_TIMEOUT)
        try:
            head = self._read_head(sock)
        except (OSError, ValueError):
            self._close(sock)
            return
        if head is None:
            self._close(sock)
            return
        line, header_lines, rest, form = head
        # read leniently here, to route and log the request; checks.head()
        # judges the form of the request line and the header lines
        method, target = checks.request_target(line)
        path, _, query_text = checks.origin_form(target).partition("?")
        q = parse_query(query_text)
        if path.startswith("/_standin/"):
            self._send(sock, self.control(path, q))
            return
        # read to the end of the request before anything is answered
        extra = self._extra_crlf(sock, rest)
        host = checks.host_line(header_lines)
        route = self.services.route(path, q)
        # what of the request may be shown (privacy.py): the log, the
        # console and the reasons only ever use these
        shown_path = privacy.path(path, self.services.named(path), self.services.segments)
        expected = checks.keys_in_place(route, q)
        deviation = checks.head(line, header_lines, form or extra)
        if deviation is None:
            deviation = (404, "no such path") if route is None else \
                checks.check(route, path, target, q, host, self.hosts, shown_path)
        entry = {
            "time": datetime.datetime.now().isoformat(timespec="milliseconds"),
            "client": "%s:%d" % client, "method": privacy.token(method), "host": privacy.token(host),
            "path": shown_path, "route": privacy.token(route.name) if route else None,
            "type": route.type if route else None,
            "keys": [privacy.key_name(k) for k, _ in q.pairs],
            "query": {privacy.key_name(k): privacy.query_value(k, v, expected, self.reveal)
                      for k, v in q.first.items()},
            "deciphered": {k: privacy.deciphered_value(k, self.services.decipher(v), expected, self.reveal)
                           for k, v in q.first.items() if k in ENCIPHERED_KEYS},
            "deviation": deviation[1] if deviation else None,
        }
        if deviation:
            print("standin: %d for %r: %s" % (deviation[0], shown_path, deviation[1]), file=sys.stderr,
                  flush=True)
        # a prefix may name the query's start too (one booking page of booking2.aspx)
        fault = self.faults.take(path + ("?" + query_text if query_text else ""))
        entry["fault"] = fault["kind"] if fault else None
        if fault and not fault["carry"] and fault["kind"] in ("500", "404", "stall", "garbage"):
            reply = None      # the request is not carried out, and the fault sends no reply of it
        elif deviation:
            reply = Reply(deviation[0], "text/plain; charset=utf-8", (deviation[1] + "\n").encode("utf-8"))
        elif fault and not fault["carry"]:
            # not carried out: what the fault sends of a reply stands in for one
            reply = Reply(200, "text/plain", GARBAGE_BODY)
        else:
            try:
                reply = route.handler(path, q)
            except Exception as e:   # a fault of the stand-in must not kill the server
                print("standin: error in %r: %s" % (shown_path, type(e).__name__), file=sys.stderr)
                reply = Reply(500, "text/plain", b"internal error\n")
        if reply is not None:
            entry["note"] = privacy.note(reply.note, self.reveal)
            if "sms_code" in reply.note:
                # what the handset would show: the user types it into the client. Framed by
                # rules, in one write, so that it stands out of a debug log on the same terminal.
                sms = "SMS to %s: certification code %s" % (privacy.tail(reply.note["hpnum"]),
                                                            reply.note["sms_code"])
                rule = "standin: " + "=" * len(sms)
                sys.stderr.write("%s\nstandin: %s\n%s\n" % (rule, sms, rule))
                sys.stderr.flush()
        entry["status"] = None if fault and fault["kind"] == "stall" else (
            int(fault["kind"]) if fault and fault["kind"] in ("500", "404") else
            200 if fault and fault["kind"] == "garbage" else reply.status)
        self.log.add(entry)
        if fault is None:
            self._send(sock, reply)
        else:
            self._fault(sock, fault, reply)

    def _read_head(self, sock):
        """Reads the request up to the blank line that ends its head: (the
        request line, the header lines, bytes read after the head, what is
        wrong with the line ends of the head or None), each line decoded as
        Latin-1, or None when nothing came."""
        data = b""
        while True:
            end = data.find(b"\r\n\r\n")
            if end >= 0:
                head, rest, form = data[:end], data[end + 4:], None
                break
            end = data.find(b"\n\n")
            if end >= 0:
                head, rest, form = data[:end], data[end + 2:], "the head lines are not ended by CR LF"
                break
            if len(data) > MAX_HEAD_LINE * MAX_HEAD_LINES:
                raise ValueError("head too long")
            chunk = sock.recv(4096)
            if not chunk:
                if not data:
                    return None
                head, rest, form = data, b"", "the head does not end with a blank line"
                break
            data += chunk
        lines = head.replace(b"\r\n", b"\n").split(b"\n")
        if len(lines) > MAX_HEAD_LINES or any(len(line) > MAX_HEAD_LINE for line in lines):
            raise ValueError("head too long")
        return lines[0].decode("latin-1"), [l.decode("latin-1") for l in lines[1:]], rest, form

    @staticmethod
    def _extra_crlf(sock, rest):
        """None when exactly one more CR LF follows the head, as the client
        sends it; else what is wrong."""
        end = time.monotonic() + EXTRA_CRLF_WAIT
        try:
            while len(rest) < 2:
                left = end - time.monotonic()
                if left <= 0:
                    break
                sock.settimeout(left)
                chunk = sock.recv(64)
                if not chunk:
                    break
                rest += chunk
        except OSError:
            pass
        finally:
            sock.settimeout(READ_TIMEOUT)
        if rest[:2] != b"\r\n":
            return "the request does not end with the extra CR LF after its head"
        if len(rest) > 2:
            return "bytes follow the extra CR LF of the request"
        return None

    @staticmethod
    def _head(status, ctype, length):
        h = "HTTP/1.0 %d %s\r\nContent-Type: %s\r\n" % (status, _REASONS.get(status, "Status"), ctype)
        if length is not None:
            h += "Content-Length: %d\r\n" % length
        return (h + "\r\n").encode("ascii")

    def _send(self, sock, reply):
        try:
            sock.sendall(self._head(reply.status, reply.ctype, len(reply.body)) + reply.body)
        except OSError:
            pass
        self._close(sock)

    def _fault(self, sock, fault, reply):
        kind = fault["kind"]
        try:
            if kind in ("500", "404"):
                body = b"fault injected\n"
                sock.sendall(self._head(int(kind), "text/plain", len(body)) + body)
            elif kind == "nolength":
                sock.sendall(self._head(reply.status, reply.ctype, None) + reply.body)
            elif kind == "short":
                sock.sendall(self._head(reply.status, reply.ctype, len(reply.body))
                             + reply.body[:len(reply.body) // 2])
            elif kind == "close":
                sock.sendall(self._head(reply.status, reply.ctype, len(reply.body))
                             + reply.body[:len(reply.body) // 2])
                # reset the connection instead of closing it in order
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                sock.close()
                return
            elif kind == "garbage":
                # a 200 reply whose body is no reply of the service
                sock.sendall(self._head(200, "text/html", len(GARBAGE_BODY)) + GARBAGE_BODY)
            elif kind == "trickle":
                # the whole reply, a byte every `seconds` / 10, until sent
                # or the client gives up
                sock.sendall(self._head(reply.status, reply.ctype, len(reply.body)))
                pause = max(0.005, fault["seconds"] / 10.0) if fault["seconds"] else 0.05
                for i in range(len(reply.body)):
                    if self.stopping.is_set():
                        break
                    sock.sendall(reply.body[i:i + 1])
                    time.sleep(pause)
            elif kind == "stall":
                end = time.monotonic() + fault["seconds"]
                while not self.stopping.is_set():
                    left = end - time.monotonic()
                    if left <= 0:
                        break
                    r, _, _ = select.select([sock], [], [], min(left, 0.25))
                    if r and not sock.recv(4096):
                        break      # the client gave up
        except OSError:
            pass
        self._close(sock)

    @staticmethod
    def _close(sock):
        """Ends the reply in order: no reset while a client still sends."""
        try:
            sock.shutdown(socket.SHUT_WR)
            sock.settimeout(2.0)
            while sock.recv(4096):
                pass
        except OSError:
            pass
        try:
            sock.close()
        except OSError:
            pass


def _int_or(text, default):
    try:
        return int(text)
    except (TypeError, ValueError):
        return default


def _float_or(text, default):
    try:
        return float(text)
    except (TypeError, ValueError):
        return default


class _Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64


def main(argv=None):
    ap = argparse.ArgumentParser(description="Loopback stand-in of the ticketing web services.")
    ap.add_argument("--port", type=int, default=18080, help="TCP port; 0 picks a free one")
    ap.add_argument("--bind", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    ap.add_argument("--state", default=None, help="SQLite file of the bookings (default: in memory)")
    ap.add_argument("--port-file", default=None, help="write the bound port into this file")
    ap.add_argument("--log", default=None, help="append the request log to this file (JSON lines)")
    ap.add_argument("--access-key", default=DEFAULT_ACCESS_KEY, help="AuthKey the schedule queries must carry")
    ap.add_argument("--seed-key", default=seed.DEFAULT_KEY, help="SEED key of the enciphered values")
    ap.add_argument("--namespace", default=DEFAULT_NAMESPACE, help="namespace URI of the string results")
    ap.add_argument("--today", default=None, help="YYYYMMDD to use as today (default: the local date)")
    ap.add_argument("--reserve-host", default=None,
                    help="HOST of the reservation requests (default: the address and port listened on)")
    ap.add_argument("--movie-host", default=None,
                    help="HOST of the movie-information and poster requests (default: as --reserve-host)")
    ap.add_argument("--films", type=int, default=None,
                    help="running films of the catalogue (the fixture's first, then made-up ones; half as many "
                         "coming); default: the fixture's own 8 and 4")
    ap.add_argument("--reveal-personal", action="store_true",
                    help="log personal and deciphered values as they are (tests only; card numbers and passwords stay masked)")
    args = ap.parse_args(argv)
    if args.today:
        try:
            datetime.datetime.strptime(args.today, "%Y%m%d")
        except ValueError:
            ap.error("--today must be YYYYMMDD")
    if len(args.seed_key.encode("latin-1", "replace")) < 16:
        ap.error("--seed-key must have 16 characters")
    if args.films is not None:
        try:
            catalogue.set_size(args.films)
        except ValueError as e:
            ap.error("--films: %s" % e)

    try:
        app = StandIn(args)
    except (sqlite3.Error, OSError, ValueError) as e:
        print("standin: cannot open the state or log file: %s" % e, file=sys.stderr)
        return 2

    class Handler(socketserver.BaseRequestHandler):
        def handle(self):
            app.serve(self.request, self.client_address)

        def finish(self):
            pass

    server = _Server((args.bind, args.port), Handler, bind_and_activate=False)
    try:
        server.server_bind()
        server.server_activate()
    except OSError as e:
        print("standin: cannot listen on %s:%d: %s" % (args.bind, args.port, e), file=sys.stderr)
        server.server_close()
        app.state.close()
        return 1
    port = server.server_address[1]
    own = "%s:%d" % ("127.0.0.1" if args.bind in ("", "0.0.0.0") else args.bind, port)
    app.hosts = {RESERVE: args.reserve_host or own, MOVIE: args.movie_host or own}
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write("%d\n" % port)
        os.replace(tmp, args.port_file)
    print("PORT %d" % port, flush=True)

    def stop(_signum, _frame):
        app.stopping.set()
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    try:
        server.serve_forever(poll_interval=0.2)
    finally:
        app.stopping.set()
        server.server_close()
        app.log.close()
        app.state.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
