#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer.

The layers, lowest first; a file may include headers of its own folder and of lower
layers only, each named by its path from the project root ("src/json/value.h"). Tests,
the demo server, codegen, the build-time tools (tools/) and the benches sit beside the
layers and may use any of them, so folders named tests, tools or fixtures are not checked,
and no layer may include them.

Usage: check_layers.py ROOT   (ROOT holds src/ and generated/)
"""
import os
import re
import sys

LAYERS = [
    ["common"],
    ["text"],
    ["json", "ini", "cli", "html", "regex"],
    ["log"],
    ["generated"],
    ["catalogue"],
    ["request"],
    ["run"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
UNCHECKED_FOLDERS = {"tests", "tools", "fixtures"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


# Every quoted include is a path from the project root, whose first folder is one of these.
TOP_FOLDERS = {"src", "generated", "codegen", "demo", "tests", "bench", "tools"}


def folder_of_include(path):
    """The layer folder an include names ("src/run/x.h" -> "run", "generated/x/y.h" ->
    "generated", "demo/x.h" -> "demo"), or None when the path does not start at the project
    root."""
    parts = path.split("/")
    if len(parts) < 2 or parts[0] not in TOP_FOLDERS:
        return None
    if parts[0] == "src":
        return parts[1] if len(parts) > 2 else None
    return parts[0]


def checked_files(root):
    for top in ("src", "generated"):
        base = os.path.join(root, top)
        for directory, subdirs, files in os.walk(base):
            subdirs[:] = sorted(d for d in subdirs if d not in UNCHECKED_FOLDERS)
            relative = os.path.relpath(directory, root).split(os.sep)
            folder = relative[1] if top == "src" and len(relative) > 1 else top
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(directory, name), folder


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = argv[1]
    problems = []
    files = 0
    for path, folder in checked_files(root):
        files += 1
        if folder not in RANK:
            problems.append(f"{os.path.relpath(path, root)}: folder '{folder}' has no layer")
            continue
        with open(path, encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = folder_of_include(match.group(1))
                if target is None:
                    problems.append(f"{os.path.relpath(path, root)}:{number}: includes "
                                    f"{match.group(1)}, which is not a path from the project root")
                    continue
                if target == folder:
                    continue
                if target not in RANK:
                    problems.append(f"{os.path.relpath(path, root)}:{number}: includes "
                                    f"{match.group(1)}, of a folder with no layer")
                elif RANK[target] >= RANK[folder]:
                    problems.append(f"{os.path.relpath(path, root)}:{number}: includes "
                                    f"{match.group(1)}, of layer '{target}', not below '{folder}'")
    if files == 0:
        problems.append(f"no source files under {root}/src or {root}/generated")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
