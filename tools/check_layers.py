#!/usr/bin/env python3
"""Holds the include graph of the code to the order of its layers.

Usage: tools/check_layers.py [SOURCE_DIR]

Each folder of runtime/ is a layer, and translator/, framing/, checker/, lsp/ and cli/ stand
above them. A file may include headers of its own folder and of the folders its layer stands on
(LAYERS below); any other include between folders is an upward edge or a cycle, and is reported
with the file that makes it. Exit status 0 when the graph keeps the order, 1 otherwise.
"""
import os
import re
import subprocess
import sys

# Each layer with the layers it may include, lowest first. The runtime's CMake layers link
# in the same order.
LAYERS = {
    "runtime/base": set(),
    "runtime/platform": {"runtime/base"},
    "runtime/eval": {"runtime/base"},
    "runtime/vars": {"runtime/eval", "runtime/base"},
    "runtime/console": {"runtime/platform", "runtime/base"},
    "runtime/interp": {"runtime/console", "runtime/vars", "runtime/eval", "runtime/platform", "runtime/base"},
    "runtime/shell": {"runtime/interp", "runtime/console", "runtime/vars", "runtime/eval", "runtime/platform",
                      "runtime/base"},
    "translator": {"runtime/eval", "runtime/platform", "runtime/base"},
    "framing": set(),
    "checker": {"translator", "runtime/interp", "runtime/vars", "runtime/eval", "runtime/platform", "runtime/base"},
    "lsp": {"framing", "checker", "translator", "runtime/interp", "runtime/vars", "runtime/eval", "runtime/platform",
            "runtime/base"},
    "cli": {"framing", "checker", "translator", "runtime/shell", "runtime/interp", "runtime/console", "runtime/vars",
            "runtime/eval", "runtime/platform", "runtime/base"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(path):
    parts = path.split("/")
    name = "/".join(parts[:2]) if parts[0] == "runtime" else parts[0]
    return name if name in LAYERS else None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    if root in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    os.chdir(root)
    files = subprocess.run(["git", "ls-files", "*.cpp", "*.h"], capture_output=True, text=True, check=True)
    faults = []
    for path in files.stdout.split():
        source_layer = layer_of(path)
        if source_layer is None:
            continue
        with open(path, encoding="utf-8", errors="replace") as source:
            text = source.read()
        for included in INCLUDE.findall(text):
            beside = os.path.normpath(os.path.join(os.path.dirname(path), included))
            target = beside if os.path.exists(beside) else os.path.normpath(included)
            target_layer = layer_of(target)
            if target_layer is None or target_layer == source_layer:
                continue
            if target_layer not in LAYERS[source_layer]:
                faults.append(f"{path}: includes {target} ({source_layer} may not include {target_layer})")
    for fault in faults:
        print(fault)
    if faults:
        print(f"check_layers: {len(faults)} include(s) against the order of the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
