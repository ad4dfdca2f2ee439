"""Tests of scripts/run: it starts the stand-in and the client (here the
client of the test build, on the headless backend), keeps to one run per
program folder and ends both when it is ended; it says what it does in
lines of its own, the client's debug log going to a file of the program
folder unless --log keeps it on the terminal. Its build is tried against a
stand-in of cmake that prints as ninja does, in a tree whose scripts are
the real ones."""

import fcntl
import os
import pty
import select
import signal
import struct
import termios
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

    def start(self, *args):
        """A run in the background; what it prints on stdout goes to self.out."""
        self.out = os.path.join(self.home, "..", os.path.basename(self.home) + ".out")
        self.addCleanup(lambda: os.path.exists(self.out) and os.unlink(self.out))
        with open(self.out, "wb") as out:
            p = subprocess.Popen([RUN, *args], env=self.env, stdout=out, stderr=subprocess.PIPE,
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

    def test_it_says_what_it_started(self):
        run = self.start()
        self.wait_until_running(run)
        log = os.path.join(self.home, "debug.log")
        said = []
        deadline = time.monotonic() + 30
        while len(said) < 3 and time.monotonic() < deadline:
            with open(self.out) as f:
                said = f.read().splitlines()
            time.sleep(0.05)
        self.assertEqual(said, [
            "run: the stand-in of the web services started on port %d (tools/standin)" % self.port,
            "run: the client started; its debug log goes to %s (scripts/run --log shows it here)" % log,
            "run: certification codes of phone-bill payments appear here, as the handset would show them"])
        self.assertEqual(stat.S_IMODE(os.stat(log).st_mode), 0o600)

    def test_the_clients_debug_log_goes_to_its_file_or_with_log_to_the_terminal(self):
        # The client of a build folder without resource files says which one
        # it misses, in its debug log, and ends with status 1.
        bare = tempfile.mkdtemp(prefix="qev-bare-")
        self.addCleanup(subprocess.run, ["rm", "-rf", bare])
        os.symlink(os.path.join(BINARY, "qev"), os.path.join(bare, "qev"))
        missing = "Can not read the resource file resources\\CommonResource.res"
        log = os.path.join(self.home, "debug.log")
        for args in ([], ["--log"]):
            with self.subTest(args=args):
                if os.path.exists(log):
                    os.unlink(log)
                env = dict(self.env, QEV_RUN_BUILD=bare, QEV_LOG="1")
                r = subprocess.run([RUN, *args], env=env, capture_output=True, text=True, timeout=60)
                self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
                self.assertIn("run: the client ended with status 1\n", r.stdout)
                if args:
                    self.assertIn("run: the client started; its debug log follows here\n", r.stdout)
                    self.assertIn(missing, r.stderr)
                    self.assertFalse(os.path.exists(log))
                else:
                    with open(log) as f:
                        self.assertIn(missing, f.read())
                    self.assertNotIn(missing, r.stderr)
                    # the run shows the end of the log of a client that failed, after saying so
                    before, tail = r.stdout.split("run: the end of its debug log (%s):\n" % log)
                    self.assertNotIn(missing, before)
                    self.assertIn(missing, tail)

    def test_an_unknown_option_is_refused(self):
        r = subprocess.run([RUN, "--nope"], env=self.env, capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 2)
        self.assertIn("run: unknown option '--nope'", r.stderr)
        self.assertIn("usage: scripts/run", r.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.home, "standin.port")))


# The stand-in of cmake: configuring prints a line (or fails when the file
# "configure-fails" is there); building prints ninja's status lines (long
# ones among them), a compiler warning and installs the stand-in client as
# the build's qev, or fails as ninja does when "build-fails" is there.
CMAKE = r"""#!/bin/bash
stub="$(dirname "$0")"
echo "$*" >> "$stub/calls"
if [ "$1" != --build ]; then
  if [ -f "$stub/configure-fails" ]; then echo "CMake Error: no CXX compiler could be found" >&2; exit 1; fi
  echo "-- Configuring done"
  exit 0
fi
echo "[0/2] Re-checking globbed directories..."
echo "[1/3] Building CXX object CMakeFiles/qev_host.dir/src/host/AppStore.cpp.o"
if [ -f "$stub/build-fails" ]; then
  echo "FAILED: CMakeFiles/qev_app_pages.dir/src/app/pages/booking/TPageRsv.cpp.o"
  echo "/usr/bin/g++ -c src/app/pages/booking/TPageRsv.cpp"
  echo "src/app/pages/booking/TPageRsv.cpp:12:3: error: expected ';' before '}' token"
  echo "[2/3] Building CXX object CMakeFiles/qev_base.dir/src/base/TString.cpp.o"
  echo "ninja: build stopped: subcommand failed."
  exit 1
fi
echo "src/host/AppStore.cpp:3:7: warning: unused variable 'x' [-Wunused-variable]"
echo "[2/3] Building CXX object CMakeFiles/qev_app_pages.dir/src/app/pages/booking/TPageRsvSeatsel.cpp.o"
echo "[3/3] Linking CXX executable qev"
cp "$stub/qev" "$2/qev"
"""

# The stand-in client: one line of debug log, then the status in the file
# "status" beside it (0 without).
CLIENT = r"""#!/bin/bash
echo "stand-in client: its debug log" >&2
exit "$(cat "$(dirname "$0")/../../stub/status" 2>/dev/null || echo 0)"
"""


class RunScriptBuildTest(unittest.TestCase):
    """scripts/run with its build: a tree of its own whose scripts folder is
    the real one, cmake and dpkg-query (every package installed) stood in
    on PATH; no stand-in service there."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="qev-runbuild-")
        self.addCleanup(subprocess.run, ["rm", "-rf", self.root])
        os.symlink(os.path.abspath(os.path.join(SOURCE, "scripts")), os.path.join(self.root, "scripts"))
        self.stub = os.path.join(self.root, "stub")
        os.mkdir(self.stub)
        for name, text in [("cmake", CMAKE), ("qev", CLIENT),
                           ("dpkg-query", "#!/bin/sh\nprintf 'install ok installed'\n")]:
            path = os.path.join(self.stub, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)
        self.env = {k: v for k, v in os.environ.items() if k not in ("QEV_RUN_BUILD", "QEV_HOME")}
        self.env["PATH"] = self.stub + ":" + os.environ["PATH"]
        self.folder = os.path.join(self.root, "build", "run")
        self.log = os.path.join(self.folder, "build.log")
        self.debug = os.path.join(self.folder, "home", "debug.log")

    def run_script(self, *args):
        return subprocess.run([os.path.join(self.root, "scripts", "run"), *args], env=self.env,
                              capture_output=True, text=True, timeout=60)

    def touch(self, name, text=""):
        with open(os.path.join(self.stub, name), "w") as f:
            f.write(text)

    def read(self, path):
        with open(path) as f:
            return f.read()

    def test_off_a_terminal_the_build_is_one_summary_and_its_output_a_log(self):
        r = self.run_script()
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertEqual(r.stdout.splitlines(), [
            "run: building in build/run (its whole output: %s)" % self.log,
            "run: built: 3 steps, 1 compiler warning (see %s)" % self.log,
            "run: the client started; its debug log goes to %s (scripts/run --log shows it here)" % self.debug,
            "run: the client ended"])
        self.assertEqual(r.stderr, "")
        log = self.read(self.log)
        for line in ("-- Configuring done", "[1/3] Building CXX object", "warning: unused variable",
                     "[3/3] Linking CXX executable qev"):
            self.assertIn(line, log)
        self.assertEqual(self.read(self.debug), "stand-in client: its debug log\n")
        # ninja's status is asked for in the form the progress line reads
        self.assertIn("--build build/run -j", self.read(os.path.join(self.stub, "calls")))

    def on_a_terminal(self, term, columns):
        """What a run on a terminal of that kind and width shows, and its status."""
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(self.root)
            os.execve(os.path.join(self.root, "scripts", "run"), ["scripts/run"], dict(self.env, TERM=term))
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
        out = b""
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], 1)
            if not ready:
                continue
            try:
                data = os.read(fd, 65536)
            except OSError:   # the other side closed
                break
            if not data:
                break
            out += data
        os.close(fd)
        _, status = os.waitpid(pid, 0)
        return out.decode(), os.waitstatus_to_exitcode(status)

    def test_on_a_terminal_the_build_is_one_line_rewritten_in_place(self):
        columns = 60
        text, status = self.on_a_terminal("xterm", columns)
        self.assertEqual(status, 0, text)
        head, rest = text.split("run: building in build/run (its whole output: %s)\r\n" % self.log)
        progress, tail = rest.split("run: built: 3 steps", 1)
        self.assertEqual(head, "")
        self.assertNotIn("\n", progress)   # one line, rewritten in place
        shown = progress.split("\r\x1b[K")
        self.assertEqual(shown[0], "")
        self.assertEqual(shown[-1], "")      # cleared before the summary
        self.assertEqual(shown[1:-1], [
            "run: [1/3] Building CXX object CMakeFiles/qev_host.dir/src/",
            "run: [2/3] Building CXX object CMakeFiles/qev_app_pages.dir",
            "run: [3/3] Linking CXX executable qev"])
        self.assertTrue(all(len(s) < columns for s in shown))
        self.assertIn("run: the client ended\r\n", tail)
        self.assertNotIn("warning", tail.split("\r\n", 1)[1])
        # a terminal that cannot rewrite a line has the summary only
        text, status = self.on_a_terminal("dumb", columns)
        self.assertEqual(status, 0, text)
        self.assertEqual(text.split("\r\n")[:2], [
            "run: building in build/run (its whole output: %s)" % self.log,
            "run: built: 3 steps, 1 compiler warning (see %s)" % self.log])

    def test_a_failed_build_shows_its_errors_and_names_its_log(self):
        cases = [("build-fails", ["FAILED: CMakeFiles/qev_app_pages.dir/src/app/pages/booking/TPageRsv.cpp.o",
                                  "src/app/pages/booking/TPageRsv.cpp:12:3: error: expected ';' before '}' token",
                                  "ninja: build stopped: subcommand failed."]),
                 ("configure-fails", ["CMake Error: no CXX compiler could be found"])]
        for flag, errors in cases:
            with self.subTest(flag):
                self.touch(flag)
                r = self.run_script()
                os.unlink(os.path.join(self.stub, flag))
                self.assertEqual(r.returncode, 1)
                lines = r.stderr.splitlines()
                self.assertEqual(lines[0], "run: the build failed; its errors follow (the whole output: %s)"
                                 % self.log)
                for e in errors:
                    self.assertIn(e, lines)
                self.assertFalse([l for l in lines if l.startswith("[")], r.stderr)  # no status lines
                self.assertNotIn("the client started", r.stdout)
                self.assertIn(errors[0], self.read(self.log))

    def test_the_build_runs_one_job_per_core_or_as_many_as_asked(self):
        calls = os.path.join(self.stub, "calls")
        cores = len(os.sched_getaffinity(0))  # as nproc counts them
        cases = [((), {}, cores), (("-j", "3"), {}, 3), (("-j2",), {}, 2),
                 ((), {"QEV_JOBS": "4"}, 4), (("-j", "5"), {"QEV_JOBS": "4"}, 5)]
        for args, env, jobs in cases:
            with self.subTest(args=args, env=env):
                if os.path.exists(calls):
                    os.unlink(calls)
                r = subprocess.run([os.path.join(self.root, "scripts", "run"), *args], env=dict(self.env, **env),
                                   capture_output=True, text=True, timeout=60)
                self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
                self.assertIn("--build build/run -j %d" % jobs, self.read(calls))
        # Anything but a number from 1 on is refused before any build.
        for args, env in [(("-j", "0"), {}), (("-j", "x"), {}), (("-j",), {}), ((), {"QEV_JOBS": "many"}),
                          ((), {"QEV_JOBS": "-2"})]:
            with self.subTest(args=args, env=env):
                if os.path.exists(calls):
                    os.unlink(calls)
                r = subprocess.run([os.path.join(self.root, "scripts", "run"), *args], env=dict(self.env, **env),
                                   capture_output=True, text=True, timeout=60)
                self.assertEqual(r.returncode, 2)
                self.assertIn("number of build jobs", r.stderr)
                self.assertFalse(os.path.exists(calls))

    def test_with_log_the_debug_log_stays_on_the_terminal(self):
        r = self.run_script("--log")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn("run: the client started; its debug log follows here\n", r.stdout)
        self.assertEqual(r.stderr, "stand-in client: its debug log\n")
        self.assertFalse(os.path.exists(self.debug))

    def test_a_client_that_fails_has_the_end_of_its_log_shown(self):
        self.touch("status", "3")
        r = self.run_script()
        self.assertEqual(r.returncode, 3)
        self.assertTrue(r.stdout.endswith("run: the client ended with status 3\n"
                                          "run: the end of its debug log (%s):\n"
                                          "stand-in client: its debug log\n" % self.debug), r.stdout)


if __name__ == "__main__":
    unittest.main()
