#!/usr/bin/env python3
"""Fails when an #include points up the layers of the source tree.

The folders are layers, lowest first; a folder may include from its own layer and the layers below it only.
Prints every include that points up and exits 1, or exits 0 when there is none.
"""
import os
import re
import sys

LAYERS = [
    ["base"],
    ["net", "ui"],
    ["indication", "cdu", "ded", "vjoy"],
    ["server"],
    ["icp", "simsetup", "capture", "layout", "debugview", "update"],
    ["mainwnd", "app", "updater"],
]
LEVEL = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def violations(root):
    for folder in sorted(LEVEL):
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".hpp", ".cpp")):
                    continue
                path = os.path.join(directory, name)
                with open(path, errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if match and LEVEL.get(match.group(1), -1) > LEVEL[folder]:
                            yield f"{os.path.relpath(path, root)}:{number} includes {match.group(1)}/"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    found = list(violations(os.path.normpath(root)))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) point up the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
