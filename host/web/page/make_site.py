#!/usr/bin/env python3
"""Lays out the page beside the built game.js and game.wasm: the page's own files, the asset
trees and font files copied under files/ (only those that changed), files.json listing where
each lies in the game's file system, its address and its size (the page fetches a file when the game first
opens it), the icons, and the offline worker stamped with a digest of everything it keeps, so
a new build replaces what an earlier one left in a browser's cache.

Usage: make_site.py --site DIR --page DIR --tree SRC=/MOUNT... --fonts A|B|... \
                    --icon-source LOGO.svg --icon-script icon_svg.py
"""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

PAGE_FILES = ["index.html", "nurvelo.js", "manifest.webmanifest"]
ICON_SIZES = [192, 512]


def copy_if_changed(src, dst):
    try:
        s, d = os.stat(src), os.stat(dst)
        if s.st_size == d.st_size and int(s.st_mtime) == int(d.st_mtime):
            return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copy2(src, dst)


def tree_files(src, mount):
    """(file on disk, path in the game's file system) for each file of a tree."""
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            yield path, mount + "/" + os.path.relpath(path, src).replace(os.sep, "/")


def icons(site, logo, script):
    out = os.path.join(site, "icons")
    os.makedirs(out, exist_ok=True)
    rsvg = shutil.which("rsvg-convert")
    with tempfile.TemporaryDirectory() as tmp:
        svg = os.path.join(tmp, "icon.svg")
        subprocess.run([sys.executable, script, logo, svg], check=True)
        copy_if_changed(svg, os.path.join(out, "icon.svg"))
        for size in ICON_SIZES:
            png = os.path.join(out, f"icon-{size}.png")
            if rsvg and not os.path.exists(png):
                subprocess.run([rsvg, f"--width={size}", f"--height={size}", f"--output={png}", svg], check=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", required=True)
    ap.add_argument("--page", required=True)
    ap.add_argument("--tree", action="append", default=[])
    ap.add_argument("--fonts", default="")
    ap.add_argument("--icon-source", required=True)
    ap.add_argument("--icon-script", required=True)
    a = ap.parse_args()

    entries = []  # (file on disk, path in the game's file system)
    wanted = set()
    for tree in a.tree:
        src, mount = tree.split("=", 1)
        for path, fs_path in tree_files(src, mount):
            entries.append((path, fs_path))
    # The system faces the game draws letters in, at the same paths as on the desktop (a face
    # named twice is listed once).
    for face in dict.fromkeys(filter(None, a.fonts.split("|"))):
        if os.path.isfile(face):
            entries.append((face, face))
        else:
            print(f"make_site: font {face} is missing; the page draws without it", file=sys.stderr)
    listing = []
    for path, fs_path in entries:
        url = "files" + fs_path
        copy_if_changed(path, os.path.join(a.site, url))
        wanted.add(os.path.normpath(os.path.join(a.site, url)))
        with open(path, "rb") as f:
            version = hashlib.sha1(f.read()).hexdigest()[:10]
        # The version in the address: a changed file is a new address, never a stale cache hit.
        listing.append([fs_path, f"{url}?v={version}", os.path.getsize(path)])
    # Files an earlier build copied that are no longer in a tree go.
    for root, _, files in os.walk(os.path.join(a.site, "files")):
        for name in files:
            path = os.path.normpath(os.path.join(root, name))
            if path not in wanted:
                os.remove(path)
    with open(os.path.join(a.site, "files.json"), "w") as f:
        json.dump({"files": listing}, f, separators=(",", ":"))

    for name in PAGE_FILES:
        shutil.copyfile(os.path.join(a.page, name), os.path.join(a.site, name))
    icons(a.site, a.icon_source, a.icon_script)

    digest = hashlib.sha1()
    for name in PAGE_FILES + ["game.js", "game.wasm", "files.json"]:
        with open(os.path.join(a.site, name), "rb") as f:
            digest.update(f.read())
    with open(os.path.join(a.page, "sw.js")) as f:
        worker = f.read().replace("@BUILD@", digest.hexdigest()[:16])
    with open(os.path.join(a.site, "sw.js"), "w") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
