#!/usr/bin/env python3
"""Draws review sheets: of every picture in assets/, or of every screen of the game.

    tools/contact_sheet.py [-o OUT.png] [FOLDER ...]
    tools/contact_sheet.py --screens [-o OUT.png] [--program PROGRAM] [--jobs N] [SCREEN ...]

The first draws a thumbnail of each PNG with its asset name and pixel size under it, on a
checkered ground so white and transparent parts show; FOLDER limits it to those asset folders
(for example: flappy soccer).

The second runs the game headless (build/nurvelo unless --program says otherwise) on every
screen it can open (--start-scene), each at the three frame sizes we design for: a small phone
(768x1280), a tall phone (1080x2340) and a tablet (1536x2048), once its entrance has played, and
lays them out one screen a row, the three sizes side by side. SCREEN limits it to those screens.
Both need ImageMagick.
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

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


FRAME_SIZES = ["768x1280", "1080x2340", "1536x2048"]
# How long a screen is left before its picture is taken: the splash's 7.5 s and the screen's
# own entrance.
SPLASH_SECONDS = 8.5
ENTRANCE_SECONDS = 3.0


def screen_names(program):
    """The screens --start-scene opens, as the program lists them for a name it does not know."""
    out = subprocess.run([program, "--headless", "--start-scene", "?"], capture_output=True, text=True)
    return [line.strip() for line in (out.stdout + out.stderr).splitlines()[1:] if line.strip()]


def shoot(program, screen, size, folder):
    path = os.path.join(folder, f"{screen}-{size}.png")
    script = os.path.join(folder, f"{screen}-{size}.txt")
    wait = ENTRANCE_SECONDS if screen != "Splash" else 2.0
    with open(script, "w") as f:
        f.write(f"wait {SPLASH_SECONDS if screen != 'Splash' else 0}\nwait {wait}\nshot {path}\n")
    run = subprocess.run([program, "--headless", "--mute", "--size", size, "--data-dir",
                          os.path.join(folder, f"data-{screen}-{size}"), "--start-scene", screen,
                          "--script", script], capture_output=True, text=True)
    if run.returncode != 0 or not os.path.exists(path):
        print(f"{screen} at {size}: no picture ({run.stdout.strip()} {run.stderr.strip()})", file=sys.stderr)
        return None
    return path


def screens_sheet(args):
    program = args.program
    if not os.access(program, os.X_OK):
        print(f"{program} is not built: cmake --preset default && cmake --build --preset default", file=sys.stderr)
        return 1
    names = args.folders or screen_names(program)
    if not names:
        print("the program lists no screens", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory() as folder:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            shots = {(n, s): pool.submit(shoot, program, n, s, folder) for n in names for s in FRAME_SIZES}
        cmd = ["montage", "-font", "DejaVu-Sans", "-pointsize", "16", "-background", "#B8C4C8", "-fill", "#1A1A1A"]
        missing = 0
        for n in names:
            for s in FRAME_SIZES:
                path = shots[(n, s)].result()
                if path is None:
                    missing += 1
                    path = "xc:#B8C4C8"
                cmd += ["-label", f"{n}  {s}", path]
        cmd += ["-geometry", "420x420>+10+10", "-tile", f"{len(FRAME_SIZES)}x", "-depth", "8", args.output]
        subprocess.run(cmd, check=True)
    print(f"{len(names)} screens at {len(FRAME_SIZES)} sizes on {args.output}")
    return 1 if missing else 0


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("-o", "--output", default="/tmp/nurvelo_contact_sheet.png")
    ap.add_argument("--screens", action="store_true", help="every screen at the three frame sizes")
    ap.add_argument("--program", default=os.path.join(ROOT, "build", "nurvelo"))
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("folders", nargs="*", metavar="FOLDER or SCREEN")
    args = ap.parse_args(argv)
    if args.screens:
        return screens_sheet(args)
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
