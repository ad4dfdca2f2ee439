#!/usr/bin/env python3
"""Checks the layering of the libraries of a source tree.

Every library is a folder of the tree; the libraries are given in their order,
lowest first, each with the libraries it links. A file of a library may
include headers of its own library and of the libraries it links, all of
which come before it; it may never include a higher one. Every library it
links must also be used (included) by at least one of its files, so that the
links say what each library really uses.

Folders given together with --apart are parts of a library that stand side
by side: a file of one of them never includes a file of another (the rest of
the library may include them all).

    check_layering.py --root TREE [--include-dir src]
                      --layer NAME=DIR[:DEP,DEP...] ... [--apart DIR,DIR... ...]

DIR is relative to TREE; includes are resolved against the including file's
folder first and then against the include folder (relative to TREE). Prints
one line per violation ("file:line: ...") and ends with 1 when there is one,
with 0 otherwise.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inl", ".c", ".cc", ".cpp", ".cxx")


class Layer:
    def __init__(self, name, folder, deps, rank):
        self.name = name
        self.folder = folder.strip("/")
        self.deps = deps
        self.rank = rank


def parse_layer(text, rank):
    """NAME=DIR[:DEP,DEP...] as a Layer."""
    if "=" not in text:
        raise ValueError("layer %r: NAME=DIR[:DEPS] expected" % text)
    name, rest = text.split("=", 1)
    folder, _, deps = rest.partition(":")
    return Layer(name, folder, [d for d in deps.split(",") if d], rank)


def owner(layers, relative):
    """The layer whose folder holds the path (relative to the tree), the
    innermost when folders nest; None outside every layer."""
    best = None
    for layer in layers:
        prefix = layer.folder + "/"
        if relative.startswith(prefix) and (best is None or len(layer.folder) > len(best.folder)):
            best = layer
    return best


def part(groups, relative):
    """The (group, folder) of the --apart folders that holds the path, or
    None outside all of them."""
    for index, folders in enumerate(groups):
        for folder in folders:
            if relative.startswith(folder + "/"):
                return index, folder
    return None


def resolve(root, include_dir, including, target):
    """The included file as a path relative to the tree, or None when it is
    not a file of the tree (a system or generated header)."""
    candidates = [os.path.join(os.path.dirname(including), target), os.path.join(root, include_dir, target)]
    for path in candidates:
        path = os.path.normpath(path)
        if os.path.isfile(path):
            rel = os.path.relpath(path, root)
            return None if rel.startswith("..") else rel.replace(os.sep, "/")
    return None


def check(root, include_dir, layers, apart=()):
    """The violations, as text lines, and the number of includes checked.
    apart: groups of folders (relative to the tree) kept apart from each
    other."""
    groups = [[f.strip("/") for f in folders] for folders in apart]
    by_name = {layer.name: layer for layer in layers}
    problems = []
    for layer in layers:
        for dep in layer.deps:
            if dep not in by_name:
                problems.append("%s links %s, which is no layer" % (layer.name, dep))
            elif by_name[dep].rank >= layer.rank:
                problems.append("%s links %s, which is not below it" % (layer.name, dep))
    used = {layer.name: set() for layer in layers}
    checked = 0
    for layer in layers:
        top = os.path.join(root, layer.folder)  # absent: a library without sources yet
        for folder, subfolders, files in os.walk(top):
            subfolders.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                if owner(layers, rel) is not layer:
                    continue  # a nested library's file: checked as that one's
                with open(path, encoding="utf-8", errors="replace") as f:
                    lines = f.readlines()
                for number, line in enumerate(lines, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target_rel = resolve(root, include_dir, path, match.group(2))
                    target = owner(layers, target_rel) if target_rel else None
                    if target is layer:
                        mine, theirs = part(groups, rel), part(groups, target_rel)
                        if mine and theirs and mine[0] == theirs[0] and mine[1] != theirs[1]:
                            problems.append("%s:%d: %s includes %s of %s, which stands apart from it" %
                                            (rel, number, mine[1], match.group(2), theirs[1]))
                    if target is None or target is layer:
                        continue
                    checked += 1
                    used[layer.name].add(target.name)
                    where = "%s:%d" % (rel, number)
                    if target.rank > layer.rank:
                        problems.append("%s: %s includes %s of the higher library %s" %
                                        (where, layer.name, match.group(2), target.name))
                    elif target.name not in layer.deps:
                        problems.append("%s: %s includes %s of %s without linking it" %
                                        (where, layer.name, match.group(2), target.name))
    for layer in layers:
        for dep in layer.deps:
            if dep in by_name and dep not in used[layer.name]:
                problems.append("%s links %s but includes nothing of it" % (layer.name, dep))
    return problems, checked


def main(argv):
    parser = argparse.ArgumentParser(description="Checks that no library includes a higher one.")
    parser.add_argument("--root", required=True, help="the tree")
    parser.add_argument("--include-dir", default="src", help="folder of the includes, relative to the tree")
    parser.add_argument("--layer", action="append", default=[], metavar="NAME=DIR[:DEPS]",
                        help="a library, lowest first")
    parser.add_argument("--apart", action="append", default=[], metavar="DIR,DIR...",
                        help="folders (relative to the tree) whose files never include each other")
    args = parser.parse_args(argv)
    try:
        layers = [parse_layer(text, rank) for rank, text in enumerate(args.layer)]
    except ValueError as e:
        parser.error(str(e))
    if not layers:
        parser.error("no --layer given")
    apart = [[f for f in text.split(",") if f] for text in args.apart]
    if any(len(folders) < 2 for folders in apart):
        parser.error("--apart: two folders or more expected")
    problems, checked = check(os.path.abspath(args.root), args.include_dir, layers, apart)
    for p in problems:
        print(p)
    if problems:
        print("layering: %d violation(s)" % len(problems))
        return 1
    print("layering: ok (%d libraries, %d includes of other libraries)" % (len(layers), checked))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
