"""Tests of scripts/bootstrap against stand-ins of dpkg-query, apt-get and
sudo on PATH: while another package manager holds the package lock it says
so and waits, up to its bound; other failures end it at once."""

import os
import subprocess
import tempfile
import time
import unittest

SOURCE = os.environ.get("QEV_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
BOOTSTRAP = os.path.join(SOURCE, "scripts", "bootstrap")

LOCKED = "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)"

# apt-get: fails with the lock message while the count in $STUB/locked is
# above 0 (counting down), with $STUB/fail's text when that exists, and
# otherwise records its arguments.
APT_GET = """#!/bin/bash
stub="$(dirname "$0")"
n="$(cat "$stub/locked")"
if [ "$n" != 0 ]; then
  [ "$n" = forever ] || echo $((n - 1)) > "$stub/locked"
  echo "%s" >&2
  exit 100
fi
if [ -f "$stub/fail" ]; then cat "$stub/fail" >&2; exit 100; fi
echo "$*" >> "$stub/calls"
""" % LOCKED


class BootstrapTest(unittest.TestCase):
    def setUp(self):
        self.stub = tempfile.mkdtemp(prefix="qev-bootstrap-")
        self.addCleanup(subprocess.run, ["rm", "-rf", self.stub])
        for name, text in [("apt-get", APT_GET),
                           ("dpkg-query", "#!/bin/sh\nexit 1\n"),   # nothing is installed
                           ("sudo", "#!/bin/sh\nexec \"$@\"\n")]:
            path = os.path.join(self.stub, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)

    def run_bootstrap(self, locked, wait="60", fail=None):
        with open(os.path.join(self.stub, "locked"), "w") as f:
            f.write(str(locked))
        if fail:
            with open(os.path.join(self.stub, "fail"), "w") as f:
                f.write(fail + "\n")
        env = dict(os.environ, PATH=self.stub + ":" + os.environ["PATH"], QEV_BOOTSTRAP_LOCK_WAIT=wait)
        start = time.monotonic()
        r = subprocess.run([BOOTSTRAP], env=env, capture_output=True, text=True, timeout=120)
        calls = []
        if os.path.exists(os.path.join(self.stub, "calls")):
            with open(os.path.join(self.stub, "calls")) as f:
                calls = f.read().splitlines()
        return r, calls, time.monotonic() - start

    def test_it_waits_for_a_lock_that_is_let_go(self):
        r, calls, _ = self.run_bootstrap(locked=2)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr.count("another package manager holds the package lock; waiting for it "
                                        "(up to 60 s)"), 1, r.stderr)
        self.assertEqual([c.split()[0] for c in calls], ["update", "install"])
        self.assertIn("libsdl2-dev", calls[1])

    def test_it_gives_up_after_its_bound(self):
        r, calls, took = self.run_bootstrap(locked="forever", wait="4")
        self.assertEqual(r.returncode, 100)
        self.assertIn("waiting for it (up to 4 s)", r.stderr)
        self.assertIn("the package lock was still held after 4 s; giving up", r.stderr)
        self.assertEqual(calls, [])
        self.assertLess(took, 60)

    def test_another_failure_ends_it_at_once(self):
        r, calls, _ = self.run_bootstrap(locked=0, fail="E: Unable to locate package libsdl2-dev")
        self.assertEqual(r.returncode, 100)
        self.assertIn("Unable to locate package", r.stdout + r.stderr)
        self.assertNotIn("waiting", r.stderr)


if __name__ == "__main__":
    unittest.main()
