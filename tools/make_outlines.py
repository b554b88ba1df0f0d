#!/usr/bin/env python3
"""Traces the physics outlines of the mini-game sprites from their pictures into assets/data.json.

Each outline is a few convex pieces. A piece is the convex hull of the picture's opaque pixels
inside one rectangle of the picture, so thin extras (antennae, a tail, the goal's open mouth)
stay out of the body by leaving them outside every rectangle. Coordinates are divided by the
picture's width, with y pointing up from the picture's lower-left corner, and every piece runs
counter-clockwise.

    tools/make_outlines.py            write assets/data.json and the review overlays in art/outlines/
    tools/make_outlines.py --check    exit 1 when data.json differs from a fresh trace

Needs ImageMagick (convert, identify) to read the pixels and rsvg-convert for the overlays.
"""
import base64
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
OVERLAYS = os.path.join(ROOT, "art", "outlines")
MAX_VERTICES = 8     # enough to follow a round body, few enough to keep the file small
ALPHA = 128          # a pixel at least half opaque belongs to the body

# name, picture, pieces as (x0, y0, x1, y1) rectangles in picture pixels, top-down
OUTLINES = [
    # body and stinger, then the head; the wings and antennae above y 18 stay out
    ("bee", "flappy/bee1.png", [(4, 19, 58, 64), (50, 17, 84, 52)]),
    # head with the ears' lower half, then the body and feet; the tail stays out, it
    # trails behind the squirrel and would make the thorns feel unfair
    ("tupai", "birdclimb/tupai.png", [(8, 12, 56, 60), (22, 40, 68, 96)]),
    ("duri", "birdclimb/duri.png", [(0, 0, 90, 80)]),
    # head with hair or cap, then shirt, shorts and boots
    ("player1", "soccer/player1.png", [(12, 0, 92, 78), (14, 70, 92, 150)]),
    ("player2", "soccer/player2.png", [(12, 0, 92, 78), (14, 70, 92, 150)]),
    # crossbar and back post only: the mouth and the front post stay open for the ball
    ("gawang1", "soccer/gawang1.png", [(0, 0, 112, 15), (0, 0, 15, 216)]),
]


def read_alpha(picture):
    """Returns (width, height, rows of alpha bytes) of a PNG."""
    path = os.path.join(ASSETS, picture)
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", path, "-alpha", "on", "-channel", "A", "-separate",
                          "-depth", "8", "gray:-"], check=True, capture_output=True).stdout
    if len(raw) != w * h:
        raise ValueError(f"{picture}: expected {w * h} alpha bytes, got {len(raw)}")
    return w, h, [raw[y * w:(y + 1) * w] for y in range(h)]


def cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def hull(points):
    """Convex hull, counter-clockwise in a y-up frame, without collinear points."""
    pts = sorted(set(points))
    if len(pts) < 3:
        return pts
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def area(poly):
    return 0.5 * sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
                     for i in range(len(poly)))


def simplify(poly, limit):
    """Drops the vertex whose removal loses the least area until at most `limit` remain.
    Cutting a corner of a convex polygon keeps it convex."""
    poly = list(poly)
    while len(poly) > limit:
        n = len(poly)
        loss = [abs(cross(poly[i - 1], poly[i], poly[(i + 1) % n])) for i in range(n)]
        del poly[loss.index(min(loss))]
    return poly


def trace_piece(rows, w, h, rect):
    x0, y0, x1, y1 = rect
    corners = []
    for y in range(max(0, y0), min(h, y1)):
        row = rows[y]
        xs = [x for x in range(max(0, x0), min(w, x1)) if row[x] >= ALPHA]
        if not xs:
            continue
        # pixel corners in a y-up frame, so the hull encloses whole pixels
        for x in (xs[0], xs[-1] + 1):
            corners += [(x, h - y), (x, h - y - 1)]
    return simplify(hull(corners), MAX_VERTICES)


def is_convex_ccw(poly):
    n = len(poly)
    return n >= 3 and all(cross(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]) > 0 for i in range(n))


def trace_all():
    bodies, traced = [], []
    for name, picture, rects in OUTLINES:
        w, h, rows = read_alpha(picture)
        pieces = []
        for rect in rects:
            poly = trace_piece(rows, w, h, rect)
            if not is_convex_ccw(poly):
                raise ValueError(f"{name}: piece {rect} of {picture} is not a convex counter-clockwise polygon")
            pieces.append(poly)
        traced.append((name, picture, w, h, pieces))
        bodies.append({
            "name": name,
            "imagePath": picture,
            "origin": {"x": 0, "y": 0},
            "polygons": [[{"x": round(x / w, 4), "y": round(y / w, 4)} for x, y in poly] for poly in pieces],
        })
    return {"rigidBodies": bodies}, traced


def coverage(rows, w, h, pieces):
    """Share of the picture's opaque pixels whose centre lies in some piece."""
    inside = total = 0
    for y in range(h):
        for x in range(w):
            if rows[y][x] < ALPHA:
                continue
            total += 1
            p = (x + 0.5, h - y - 0.5)
            if any(all(cross(poly[i], poly[(i + 1) % len(poly)], p) >= 0 for i in range(len(poly))) for poly in pieces):
                inside += 1
    return inside / total if total else 0.0


def overlay(name, picture, w, h, pieces):
    """The picture at 4x with its pieces drawn over it, for review."""
    s = 4
    with open(os.path.join(ASSETS, picture), "rb") as fh:
        data = base64.b64encode(fh.read()).decode()
    colours = ["#E53935", "#1E88E5", "#43A047", "#FB8C00"]
    shapes = ""
    for k, poly in enumerate(pieces):
        c = colours[k % len(colours)]
        p = " ".join(f"{x * s},{(h - y) * s}" for x, y in poly)
        shapes += f'<polygon points="{p}" fill="{c}" fill-opacity="0.25" stroke="{c}" stroke-width="3"/>'
        shapes += "".join(f'<circle cx="{x * s}" cy="{(h - y) * s}" r="5" fill="{c}"/>' for x, y in poly)
    W, H = w * s + 40, h * s + 80
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{W}" height="{H}">'
           f'<rect width="{W}" height="{H}" fill="#DDDDDD"/>'
           f'<text x="20" y="36" font-family="DejaVu Sans" font-size="24" fill="#222">{name}: {picture}</text>'
           f'<g transform="translate(20 60)"><rect width="{w * s}" height="{h * s}" fill="none" stroke="#888" stroke-dasharray="6 6"/>'
           f'<image width="{w * s}" height="{h * s}" xlink:href="data:image/png;base64,{data}"/>{shapes}</g></svg>')
    os.makedirs(OVERLAYS, exist_ok=True)
    out = os.path.join(OVERLAYS, f"{name}.png")
    subprocess.run(["rsvg-convert", "--format=png", f"--output={out}"], input=svg.encode(), check=True)


def main(argv):
    doc, traced = trace_all()
    # one outline a line: the games re-read this file often, so it stays compact
    text = ('{"rigidBodies": [\n'
            + ",\n".join(json.dumps(b, separators=(",", ":")) for b in doc["rigidBodies"])
            + "\n]}\n")
    target = os.path.join(ASSETS, "data.json")
    if "--check" in argv:
        old = open(target).read() if os.path.exists(target) else ""
        if old != text:
            print("assets/data.json is out of date with the pictures: run tools/make_outlines.py")
            return 1
        print("assets/data.json matches the pictures")
        return 0
    with open(target, "w") as fh:
        fh.write(text)
    for name, picture, w, h, pieces in traced:
        rows = read_alpha(picture)[2]
        overlay(name, picture, w, h, pieces)
        print(f"{name:8s} {picture:22s} {len(pieces)} pieces, "
              f"{sum(len(p) for p in pieces)} vertices, covers {coverage(rows, w, h, pieces):.0%} of the picture")
    print(f"wrote {os.path.relpath(target, ROOT)} ({len(text)} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
