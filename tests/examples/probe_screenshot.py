#!/usr/bin/env python3
"""Checks pixels of a screenshot.

usage: probe_screenshot.py SHOT.png NAME.probes
       probe_screenshot.py --run ORVAN NAME.bas NAME.probes

Each probe line is X Y RRGGBB; lines starting with # are comments. With --run, NAME.bas runs
first through `orvan run --display=stream --screenshot` in a fresh folder (with NAME.in as
standard input when there is one). Reads the PNG the runtime writes (8-bit RGB, any row
filter) with the standard library only.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def read_png(path):
    data = open(path, "rb").read()
    at, idat = 8, b""
    width = height = 0
    while at < len(data):
        (length,) = struct.unpack(">I", data[at : at + 4])
        kind, chunk = data[at + 4 : at + 8], data[at + 8 : at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
            if depth != 8 or colour != 2:
                raise SystemExit(f"{path}: not an 8-bit RGB picture")
        elif kind == b"IDAT":
            idat += chunk
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, previous = [], bytearray(stride)
    for y in range(height):
        base = y * (stride + 1)
        kind, line = raw[base], bytearray(raw[base + 1 : base + 1 + stride])
        for i in range(stride):
            left = line[i - 3] if i >= 3 else 0
            up = previous[i]
            corner = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--help":
        print(__doc__)
        return 0
    if len(sys.argv) == 5 and sys.argv[1] == "--run":
        orvan, source, probes = (os.path.abspath(a) for a in sys.argv[2:])
        feed = os.path.splitext(source)[0] + ".in"
        with tempfile.TemporaryDirectory() as work:
            shot = os.path.join(work, "shot.png")
            with open(feed if os.path.exists(feed) else os.devnull, "rb") as stdin:
                subprocess.run([orvan, "run", "--display=stream", "--screenshot", shot, source], cwd=work,
                               stdin=stdin, stdout=subprocess.DEVNULL, check=True, timeout=20)
            return probe(shot, probes)
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    return probe(sys.argv[1], sys.argv[2])


def probe(shot, probes):
    width, height, rows = read_png(shot)
    failures = 0
    probed = 0
    for text in open(probes):
        text = text.strip()
        if not text or text.startswith("#"):
            continue
        probed += 1
        x, y, want = text.split()
        x, y = int(x), int(y)
        got = "%02X%02X%02X" % tuple(rows[y][3 * x : 3 * x + 3])
        if got != want.upper():
            print(f"pixel ({x}, {y}) is {got}, expected {want}", file=sys.stderr)
            failures += 1
    if probed == 0:
        print(f"{probes}: no pixel to probe", file=sys.stderr)
    return 1 if failures or probed == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
