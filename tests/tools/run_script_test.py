"""Tests of scripts/run: it starts the stand-in and the client (here the
client of the test build, on the headless backend), keeps to one run per
program folder and ends both when it is ended."""

import os
import signal
import socket
import stat
import subprocess
import tempfile
import time
import unittest

SOURCE = os.environ.get("QEV_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
BINARY = os.environ.get("QEV_BINARY_DIR", "")
RUN = os.path.join(SOURCE, "scripts", "run")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def children(pid):
    """The pids whose parent is pid."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            found.append(int(entry))
    return found


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return [a.decode(errors="replace") for a in f.read().split(b"\0") if a]
    except OSError:
        return []


def open_files(pid):
    """What the descriptors of pid name; one closed while they are read
    (the client and the stand-in open and close sockets) is left out."""
    found = []
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            found.append(os.readlink(f"/proc/{pid}/fd/{fd}"))
        except FileNotFoundError:
            pass
    return found


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def listening(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=1):
            return True
    except OSError:
        return False


@unittest.skipUnless(BINARY and os.path.exists(os.path.join(BINARY, "qev")), "no client build")
class RunScriptTest(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="qev-run-")
        self.port = free_port()
        self.env = dict(os.environ, QEV_HOME=self.home, QEV_STANDIN_PORT=str(self.port),
                        QEV_BACKEND="headless", QEV_RUN_BUILD=BINARY, QEV_LOG="0")
        self.runs = []

    def tearDown(self):
        for p in self.runs:
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                p.wait(20)
        subprocess.run(["rm", "-rf", self.home], check=False)

    def start(self):
        p = subprocess.Popen([RUN], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             start_new_session=True)
        self.addCleanup(p.stderr.close)
        self.runs.append(p)
        return p

    def wait_until_running(self, run):
        """The stand-in and the client of run, once both are up."""
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            self.assertIsNone(run.poll(), run.stderr.read().decode() if run.poll() is not None else "")
            standin = client = None
            for k in children(run.pid):
                args = command_line(k)
                if any(a.endswith("standin.py") for a in args):
                    standin = k
                elif args and os.path.basename(args[0]) == "qev":
                    client = k
            if standin and client and os.path.exists(os.path.join(self.home, "standin.port")) \
                    and listening(self.port):
                return [standin, client]
            time.sleep(0.1)
        self.fail("scripts/run did not start the stand-in and the client")

    def test_a_second_run_leaves_the_first_alone(self):
        first = self.start()
        kids = self.wait_until_running(first)

        second = subprocess.run([RUN], env=self.env, capture_output=True, timeout=60)
        self.assertEqual(second.returncode, 1)
        self.assertIn("already running", second.stderr.decode())
        # The first run is untouched: its port file, its stand-in, its client.
        self.assertTrue(os.path.exists(os.path.join(self.home, "standin.port")))
        self.assertTrue(listening(self.port))
        self.assertIsNone(first.poll())
        self.assertTrue(all(alive(k) for k in kids))

    def test_ending_the_run_ends_the_client_and_the_stand_in(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                run = self.start()
                kids = self.wait_until_running(run)
                run.send_signal(sig)
                run.wait(20)
                self.assertNotEqual(run.returncode, 0)
                deadline = time.monotonic() + 10
                while any(alive(k) for k in kids) and time.monotonic() < deadline:
                    time.sleep(0.05)
                self.assertFalse([k for k in kids if alive(k)])
                self.assertFalse(listening(self.port))

    def test_a_killed_run_leaves_nothing_running_and_the_next_one_starts(self):
        run = self.start()
        kids = self.wait_until_running(run)
        # only the script holds the lock: nothing it started has it open
        lock = os.path.join(self.home, ".run.lock")
        for k in kids:
            self.assertNotIn(lock, open_files(k), command_line(k))
        run.send_signal(signal.SIGKILL)
        run.wait(20)
        killed = time.monotonic()
        while any(alive(k) for k in kids) and time.monotonic() < killed + 10:
            time.sleep(0.05)
        gone = time.monotonic() - killed
        self.assertFalse([k for k in kids if alive(k)])
        self.assertLess(gone, 2.5)   # within 2 s, and a little for this loop's own pace
        self.assertFalse(listening(self.port))
        # the dead run's lock file is still there; the next run starts anyway
        self.assertTrue(os.path.exists(lock))
        self.wait_until_running(self.start())

    def test_the_settings_it_writes_are_the_users_alone(self):
        run = self.start()
        self.wait_until_running(run)
        mode = stat.S_IMODE(os.stat(os.path.join(self.home, "settings.ini")).st_mode)
        self.assertEqual(mode, 0o600)


if __name__ == "__main__":
    unittest.main()
