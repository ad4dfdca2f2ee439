"""The common images are the output of their generator: running
tools/artgen/common_art.py again gives exactly the committed pictures."""
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("QEV_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(SOURCE, "tools", "artgen", "common_art.py")
ART = os.path.join(SOURCE, "resources", "art", "common")


class CommonArtTest(unittest.TestCase):
    def test_the_committed_art_is_what_the_generator_draws(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, SCRIPT, out], check=True)
            drawn = sorted(os.listdir(out))
            self.assertEqual(drawn, sorted(os.listdir(ART)))
            for name in drawn:
                with open(os.path.join(out, name), "rb") as a, open(os.path.join(ART, name), "rb") as b:
                    self.assertEqual(a.read(), b.read(), name)

    def test_a_wrong_call_is_refused(self):
        r = subprocess.run([sys.executable, SCRIPT], capture_output=True, text=True)
        self.assertEqual(r.returncode, 2)
        self.assertIn("usage", r.stderr)


if __name__ == "__main__":
    unittest.main()
