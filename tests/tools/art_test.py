"""The committed art is the output of its generators: running each of
tools/artgen/skin_art.py (the skin), common_art.py (the pages' common
images), page_art.py (the images of the page forms) and payment_art.py (those of
the payment and reservation-list forms) again gives exactly
the committed pictures."""
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("QEV_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
GENERATORS = {
    "skin_art.py": os.path.join(SOURCE, "resources", "art", "yuxs30"),
    "common_art.py": os.path.join(SOURCE, "resources", "art", "common"),
    "page_art.py": os.path.join(SOURCE, "resources", "art", "pages"),
    "payment_art.py": os.path.join(SOURCE, "resources", "art", "payment"),
}


def script(name):
    return os.path.join(SOURCE, "tools", "artgen", name)


class ArtTest(unittest.TestCase):
    def test_the_committed_art_is_what_the_generators_draw(self):
        for name, art in GENERATORS.items():
            with self.subTest(generator=name), tempfile.TemporaryDirectory() as out:
                subprocess.run([sys.executable, script(name), out], check=True)
                drawn = sorted(os.listdir(out))
                self.assertEqual(drawn, sorted(os.listdir(art)))
                for picture in drawn:
                    with open(os.path.join(out, picture), "rb") as a, open(os.path.join(art, picture), "rb") as b:
                        self.assertEqual(a.read(), b.read(), picture)

    def test_a_wrong_call_is_refused(self):
        for name in GENERATORS:
            with self.subTest(generator=name):
                r = subprocess.run([sys.executable, script(name)], capture_output=True, text=True)
                self.assertEqual(r.returncode, 2)
                self.assertIn("usage", r.stderr)


if __name__ == "__main__":
    unittest.main()
