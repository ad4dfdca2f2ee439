"""Tests of the layering check (tools/layering/check_layering.py) on a tiny
tree of its own, tests/fixtures/layering, in which the low library includes
the high one on purpose."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("QEV_SOURCE_DIR", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CHECK = os.path.join(SOURCE, "tools", "layering", "check_layering.py")
FIXTURE = os.path.join(SOURCE, "tests", "fixtures", "layering")


def run(root, *layers):
    return run_with(root, layers, [])


def run_with(root, layers, extra):
    args = [sys.executable, CHECK, "--root", root, "--include-dir", "src"]
    for layer in layers:
        args += ["--layer", layer]
    done = subprocess.run(args + list(extra), capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout.splitlines()


class LayeringCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        # The fixture without its two wrong includes.
        self.clean = os.path.join(self.tmp, "tree")
        shutil.copytree(FIXTURE, self.clean)
        os.remove(os.path.join(self.clean, "src", "low", "Bad.cpp"))
        shutil.rmtree(os.path.join(self.clean, "src", "low", "nested"))

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def test_an_include_of_a_higher_library_fails_naming_the_file_and_line(self):
        code, out = run(FIXTURE, "low=src/low", "extra=src/extra", "high=src/high:low")
        self.assertEqual(code, 1, out)
        self.assertIn("src/low/Bad.cpp:3: low includes high/High.h of the higher library high", out)
        self.assertIn("src/low/nested/Relative.h:3: low includes ../../high/High.h of the higher library high", out)
        self.assertEqual(out[-1], "layering: 2 violation(s)")

    def test_the_tree_without_the_wrong_includes_passes(self):
        code, out = run(self.clean, "low=src/low", "extra=src/extra", "high=src/high:low")
        self.assertEqual(code, 0, out)
        self.assertEqual(out, ["layering: ok (3 libraries, 1 includes of other libraries)"])

    def test_links_say_what_a_library_uses(self):
        # high includes low without linking it, and links extra without using it.
        code, out = run(self.clean, "low=src/low", "extra=src/extra", "high=src/high:extra")
        self.assertEqual(code, 1, out)
        self.assertIn("src/high/High.h:2: high includes low/Low.h of low without linking it", out)
        self.assertIn("high links extra but includes nothing of it", out)

    def test_a_link_goes_down_to_a_known_library(self):
        code, out = run(self.clean, "low=src/low:high", "high=src/high:low,nowhere")
        self.assertEqual(code, 1, out)
        self.assertIn("low links high, which is not below it", out)
        self.assertIn("high links nowhere, which is no layer", out)

    def test_folders_kept_apart_never_include_each_other(self):
        # One library of three parts: the table includes both paths, which
        # include the table's header and (the wrong one) each other.
        tree = os.path.join(self.tmp, "parts")
        files = {
            "src/lib/Table.h": "int table();\n",
            "src/lib/Table.cpp": '#include "lib/a/A.h"\n#include "lib/b/B.h"\n',
            "src/lib/a/A.h": '#include "lib/Table.h"\n',
            "src/lib/a/Shared.h": "int shared();\n",
            "src/lib/a/A.cpp": '#include "lib/a/A.h"\n#include "Shared.h"\n',
            "src/lib/b/B.h": '#include "lib/Table.h"\n',
            "src/lib/b/B.cpp": '#include "lib/b/B.h"\n// Wrong on purpose.\n#include "../a/Shared.h"\n',
        }
        for name, text in files.items():
            path = os.path.join(tree, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        args = ["--apart", "src/lib/a,src/lib/b"]
        code, out = run_with(tree, ["lib=src/lib"], args)
        self.assertEqual(code, 1, out)
        self.assertEqual(out[:-1], ["src/lib/b/B.cpp:3: src/lib/b includes ../a/Shared.h of src/lib/a, "
                                    "which stands apart from it"])
        # Without that include, or without --apart, the tree passes.
        code, out = run_with(tree, ["lib=src/lib"], [])
        self.assertEqual(code, 0, out)
        with open(os.path.join(tree, "src/lib/b/B.cpp"), "w") as f:
            f.write('#include "lib/b/B.h"\n')
        code, out = run_with(tree, ["lib=src/lib"], args)
        self.assertEqual(code, 0, out)
        # One folder alone is kept apart from nothing: refused.
        code, _ = run_with(tree, ["lib=src/lib"], ["--apart", "src/lib/a"])
        self.assertEqual(code, 2)

    def test_a_layer_is_given_as_name_and_folder(self):
        code, _ = run(self.clean, "low")
        self.assertEqual(code, 2)


if __name__ == "__main__":
    unittest.main()
