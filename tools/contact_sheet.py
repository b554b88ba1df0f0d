#!/usr/bin/env python3
"""Draws one review sheet of every picture in assets/: a thumbnail of each PNG with its asset
name and pixel size under it, on a checkered ground so white and transparent parts show.

    tools/contact_sheet.py [-o OUT.png] [FOLDER ...]

FOLDER limits the sheet to those asset folders (for example: flappy soccer). Needs ImageMagick.
"""
import argparse
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
THUMB = 180
COLUMNS = 8


def pictures(folders):
    found = []
    for dirpath, _, files in os.walk(ASSETS):
        for name in files:
            if name.lower().endswith(".png"):
                rel = os.path.relpath(os.path.join(dirpath, name), ASSETS)
                if not folders or rel.split(os.sep)[0] in folders:
                    found.append(rel)
    return sorted(found)


def sizes(paths):
    out = subprocess.run(["identify", "-format", "%w %h\n"] + [os.path.join(ASSETS, p) + "[0]" for p in paths],
                         check=True, capture_output=True, text=True).stdout.split("\n")
    return [line.replace(" ", " x ") for line in out if line]


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("-o", "--output", default="/tmp/nurvelo_contact_sheet.png")
    ap.add_argument("folders", nargs="*")
    args = ap.parse_args(argv)
    paths = pictures(set(args.folders))
    if not paths:
        print("no pictures found", file=sys.stderr)
        return 1
    cmd = ["montage", "-font", "DejaVu-Sans", "-pointsize", "13", "-background", "#B8C4C8",
           "-fill", "#1A1A1A", "-texture", "pattern:checkerboard"]
    for rel, size in zip(paths, sizes(paths)):
        # "%" would start an ImageMagick escape in a label
        cmd += ["-label", f"{rel}\n{size}".replace("%", "%%"), os.path.join(ASSETS, rel)]
    cmd += ["-geometry", f"{THUMB}x{THUMB}>+8+8", "-tile", f"{COLUMNS}x", "-depth", "8", args.output]
    subprocess.run(cmd, check=True)
    print(f"{len(paths)} pictures on {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
