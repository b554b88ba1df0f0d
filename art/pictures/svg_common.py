"""The palette and the SVG primitives every picture script draws with.

ui_lib.py and games_lib.py build their own helpers (text, buttons, characters) on top of
these; soal/draw_questions.py takes only the palette. Each helper returns an SVG fragment
as a string, with numbers written through f() so the sources stay short and stable.
"""
import math

GREEN, GREEN_D, GREEN_L = "#0BBF1F", "#078A16", "#7DEB86"
BROWN, BROWN_D = "#965911", "#5E370A"
CREAM, CREAM_D = "#FFF6E0", "#E9D3A8"
YELLOW, YELLOW_D, YELLOW_L = "#FFC93C", "#C98A00", "#FFE79A"
ORANGE, ORANGE_D, ORANGE_L = "#FF8C2E", "#B9540A", "#FFC08A"
SKY, SKY_D, SKY_L = "#4FC3F7", "#1C8FC2", "#B9EBFF"
BLUE, BLUE_D, BLUE_L = "#1E88E5", "#0D539A", "#8CC8FF"
RED, RED_D, RED_L = "#EF5350", "#A82724", "#FFA3A1"
TEXT = "#3B2A14"
WHITE = "#FFFFFF"
FONT = 'font-family="Andika" font-weight="bold"'


def f(v):
    """Short number text for SVG attributes."""
    return f"{v:.2f}".rstrip("0").rstrip(".")


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{d}{body}</svg>\n')


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


def rrect(x, y, w, h, r, fill, stroke="none", sw=0, extra=""):
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(r)}" '
            f'fill="{fill}" stroke="{stroke}" stroke-width="{f(sw)}" {extra}/>')


def circle(cx, cy, r, fill, stroke="none", sw=0, extra=""):
    return (f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{f(sw)}" {extra}/>')


def ellipse(cx, cy, rx, ry, fill, stroke="none", sw=0, extra=""):
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}" '
            f'stroke="{stroke}" stroke-width="{f(sw)}" {extra}/>')


def path(d, fill, stroke="none", sw=0, extra=""):
    return (f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{f(sw)}" '
            f'stroke-linejoin="round" stroke-linecap="round" {extra}/>')


def poly(points, fill, stroke="none", sw=0, extra=""):
    return (f'<polygon points="{pts(points)}" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{f(sw)}" stroke-linejoin="round" {extra}/>')


def star_points(cx, cy, R, r, n=5, rot=-90.0):
    """Corners of an n-pointed star, tips at radius R and notches at r, the first tip at rot."""
    out = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        rad = R if i % 2 == 0 else r
        out.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return out


def star(cx, cy, R, fill=YELLOW, stroke=YELLOW_D, sw=3, ratio=0.5, extra=""):
    return poly(star_points(cx, cy, R, R * ratio), fill, stroke, sw, extra)
