"""Every relative link and picture of the repository's README.md files
resolves to a file of the repository (not a build output, nothing outside
it), and the front page shows the two commands on its first screen. The
check is shown to find what does not resolve on a tree of its own."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest
import urllib.parse

SOURCE = os.path.abspath(os.environ.get("QEV_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", "..")))

FENCE = re.compile(r"^ {0,3}(```|~~~).*?^ {0,3}\1[^\n]*$", re.S | re.M)
CODE_SPAN = re.compile(r"(`+)(?!`).*?(?<!`)\1(?!`)", re.S)
MD_LINK = re.compile(r"(!?)\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*(<[^>]*>|[^()\s]+)(?:\s+(?:\"[^\"]*\"|'[^']*'))?\s*\)")
REFERENCE = re.compile(r"^ {0,3}\[[^\]]+\]:\s*(<[^>]*>|\S+)", re.M)
HTML = re.compile(r"<(img|a|source)\b[^>]*?\b(src|href)\s*=\s*([\"'])(.*?)\3", re.I | re.S)
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:|^//")


def readmes(root):
    """The README.md files of the tree, build folders and hidden ones left out."""
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d != "__pycache__"
                         and not (folder == root and d == "build"))
        found += [os.path.join(folder, f) for f in files if f == "README.md"]
    return found


def targets(text):
    """(line, target, is_picture) of every link and picture of a Markdown
    text, code blocks and code spans left out (their text keeps its lines)."""
    blank = lambda m: re.sub(r"[^\n]", " ", m.group(0))
    text = CODE_SPAN.sub(blank, FENCE.sub(blank, text))
    line = lambda at: text.count("\n", 0, at) + 1
    found = [(line(m.start()), m.group(2).strip("<>"), m.group(1) == "!") for m in MD_LINK.finditer(text)]
    found += [(line(m.start()), m.group(1).strip("<>"), False) for m in REFERENCE.finditer(text)]
    found += [(line(m.start()), m.group(4), m.group(1).lower() != "a") for m in HTML.finditer(text)]
    return sorted(found)


def ignored_by_git(root, paths):
    """Those of paths that git ignores in root (none when root is no git tree)."""
    if not paths or not shutil.which("git"):
        return set()
    r = subprocess.run(["git", "-C", root, "check-ignore", "--stdin"], input="\n".join(paths) + "\n",
                       capture_output=True, text=True)
    return set(r.stdout.splitlines()) if r.returncode == 0 else set()


def problems(root, readme_files=None):
    """What does not resolve: "file:line: target: why"."""
    root = os.path.realpath(root)
    found, inside = [], []
    for readme in readme_files or readmes(root):
        with open(readme, encoding="utf-8") as f:
            text = f.read()
        where = os.path.relpath(readme, root)
        for line, target, picture in targets(text):
            if SCHEME.match(target) or target.startswith("#"):
                continue   # a web address, or a place in the same file
            path = urllib.parse.unquote(re.split(r"[#?]", target, maxsplit=1)[0])
            base = root if path.startswith("/") else os.path.dirname(readme)
            full = os.path.realpath(os.path.join(base, path.lstrip("/")))
            why = None
            if os.path.commonpath([root, full]) != root:
                why = "outside the repository"
            elif not os.path.exists(full):
                why = "no such file"
            elif picture and not os.path.isfile(full):
                why = "a picture that is no file"
            if why:
                found.append("%s:%d: %s: %s" % (where, line, target, why))
            else:
                inside.append(("%s:%d: %s" % (where, line, target), os.path.relpath(full, root)))
    ignored = ignored_by_git(root, [rel for _, rel in inside])
    found += ["%s: a build output (ignored by git)" % name for name, rel in inside if rel in ignored]
    return sorted(found)


class ReadmeLinksTest(unittest.TestCase):
    def test_every_link_and_picture_of_the_readmes_resolves(self):
        files = readmes(SOURCE)
        self.assertIn(os.path.join(SOURCE, "README.md"), files)
        self.assertIn(os.path.join(SOURCE, "src", "app", "pages", "README.md"), files)
        self.assertEqual(problems(SOURCE), [])

    def test_the_front_page_shows_pictures_and_the_two_commands_on_its_first_screen(self):
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
            text = f.read()
        pictures = [(line, t) for line, t, picture in targets(text) if picture]
        self.assertGreaterEqual(len(pictures), 4)
        for _, t in pictures:
            self.assertRegex(t, r"^tests/golden/[a-z0-9_]+\.png$")
        lines = text.splitlines()
        for command in ("`scripts/run`", "`scripts/test`"):
            at = next(i for i, l in enumerate(lines, 1) if command in l)
            self.assertLessEqual(at, 30, command)              # a screen of the rendered page and then some
            self.assertLess(at, pictures[0][0], command)       # above the pictures

    def test_the_check_finds_what_does_not_resolve(self):
        root = tempfile.mkdtemp(prefix="qev-links-")
        self.addCleanup(shutil.rmtree, root)
        os.makedirs(os.path.join(root, "docs", "pictures"))
        os.makedirs(os.path.join(root, "build"))
        for name in ("docs/pictures/a.png", "docs/notes.md", "build/out.png", "top.md"):
            open(os.path.join(root, name), "w").close()
        git = shutil.which("git") is not None
        if git:
            subprocess.run(["git", "init", "-q", root], check=True)
            with open(os.path.join(root, ".gitignore"), "w") as f:
                f.write("/build/\n")
        cases = [  # (the line of docs/README.md, what the check says of it: None when it resolves)
            ("[notes](notes.md)", None),
            ("[notes, a place in them](notes.md#part-2)", None),
            ("![a](pictures/a.png)", None),
            ('<img src="pictures/a.png" width="200">', None),
            ("[up](../top.md)", None),
            ("[from the top](/top.md)", None),
            ("[spaced](<notes.md>)", None),
            ("[web](https://example.org/x.md), [mail](mailto:a@b.c), [here](#usage)", None),
            ("`[in code](gone.md)`", None),
            ("[gone](gone.md)", "gone.md: no such file"),
            ("![gone](pictures/b.png)", "pictures/b.png: no such file"),
            ('<img alt="x" src="pictures/c.png">', "pictures/c.png: no such file"),
            ('<a href="gone/">folder</a>', "gone/: no such file"),
            ("![folder](pictures)", "pictures: a picture that is no file"),
            ("[outside](../../elsewhere.md)", "../../elsewhere.md: outside the repository"),
            ("[ref]: missing.md", "missing.md: no such file"),
            ("[a [nested] text](gone2.md)", "gone2.md: no such file"),
        ]
        if git:
            cases.append(("![built](../build/out.png)", "../build/out.png: a build output (ignored by git)"))
        lines = [text for text, _ in cases] + ["```", "[fenced](gone3.md)", "```"]
        with open(os.path.join(root, "docs", "README.md"), "w") as f:
            f.write("\n\n".join(lines) + "\n")
        expected = sorted("docs/README.md:%d: %s" % (2 * i + 1, why) for i, (_, why) in enumerate(cases) if why)
        self.assertEqual(problems(root), expected)


if __name__ == "__main__":
    unittest.main()
