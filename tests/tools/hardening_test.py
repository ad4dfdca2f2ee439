"""The hardened build: the built client and test programs pass the ELF check
(tools/hardening/check_elf.py), and the check fails, naming what is missing,
on small programs built without each hardening flag in turn."""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("QEV_SOURCE_DIR", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BINARY = os.environ.get("QEV_BINARY_DIR", "")
sys.path.insert(0, os.path.join(SOURCE, "tools", "hardening"))
import check_elf  # noqa: E402

# A program with a local buffer (the stack protector guards it) and a
# formatted print (fortified to __printf_chk).
PROGRAM = r"""
#include <stdio.h>
#include <string.h>
int main(int argc, char** argv) {
  char buf[32];
  size_t n = strlen(argv[0]) % sizeof buf;
  memcpy(buf, argv[0], n);
  buf[n] = 0;
  printf("%d %s\n", argc, buf);
  return argc > 5;
}
"""

HARDENED = ["-O2", "-fPIE", "-pie", "-fstack-protector-strong", "-U_FORTIFY_SOURCE", "-D_FORTIFY_SOURCE=2",
            "-Wl,-z,relro", "-Wl,-z,now"]


class BuiltPrograms(unittest.TestCase):
    def test_the_client_and_the_test_programs_are_hardened(self):
        self.assertTrue(BINARY, "QEV_BINARY_DIR is not set")
        programs = [os.path.join(BINARY, "qev")] + sorted(glob.glob(os.path.join(BINARY, "tests", "test_*")))
        programs = [p for p in programs if os.path.isfile(p) and os.access(p, os.X_OK)]
        self.assertIn(os.path.join(BINARY, "qev"), programs)
        for program in programs:
            with self.subTest(program=os.path.basename(program)):
                self.assertEqual(check_elf.missing(program), [])


class TheCheck(unittest.TestCase):
    """Each flag left out in turn makes the check fail with its own line."""

    @classmethod
    def setUpClass(cls):
        cls.compiler = shutil.which("cc") or shutil.which("gcc")
        cls.tmp = tempfile.mkdtemp()
        cls.source = os.path.join(cls.tmp, "p.c")
        with open(cls.source, "w") as fh:
            fh.write(PROGRAM)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def build(self, name, flags):
        out = os.path.join(self.tmp, name)
        done = subprocess.run([self.compiler, *flags, self.source, "-o", out], capture_output=True, text=True,
                              timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        return out

    def test_a_hardened_program_passes(self):
        self.assertEqual(check_elf.missing(self.build("hardened", HARDENED)), [])

    def test_each_missing_flag_is_named(self):
        cases = [
            ("lazy", HARDENED[:-1] + ["-Wl,-z,lazy"], "-z now"),
            ("norelro", [f for f in HARDENED if f != "-Wl,-z,relro"] + ["-Wl,-z,norelro"],
             "-z relro"),
            ("nopie", [f for f in HARDENED if f not in ("-fPIE", "-pie")] + ["-fno-PIE", "-no-pie"], "-pie"),
            ("noprotector", HARDENED + ["-fno-stack-protector"], "-fstack-protector-strong"),
            ("nofortify", HARDENED + ["-U_FORTIFY_SOURCE"], "-D_FORTIFY_SOURCE"),
        ]
        for name, flags, named in cases:
            with self.subTest(name):
                lacks = check_elf.missing(self.build(name, flags))
                self.assertEqual(len(lacks), 1, lacks)
                self.assertIn(named, lacks[0])

    def test_the_command_exits_1_and_names_the_program(self):
        program = self.build("lazy_cli", HARDENED[:-1] + ["-Wl,-z,lazy"])
        done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "hardening", "check_elf.py"), program],
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 1)
        self.assertIn(program + ": symbols bound lazily", done.stdout)
        with open(os.path.join(self.tmp, "text"), "w") as fh:
            fh.write("not a program")
        self.assertRaises(check_elf.ElfError, check_elf.missing, os.path.join(self.tmp, "text"))


if __name__ == "__main__":
    unittest.main()
