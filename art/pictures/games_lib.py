"""Shared drawing helpers for the rest-break pictures (games_art.py uses them).

Everything returns SVG fragments as strings, so a picture is a function that
joins fragments. The palette and the plain shapes come from svg_common.py.
"""
import math

from svg_common import *  # noqa: F401,F403  (palette and primitives)


def text(x, y, s, size, fill=WHITE, stroke=BROWN_D, sw=None, anchor="middle", extra=""):
    """Text centred vertically on y (Andika's capitals sit about 0.35 em above the baseline)."""
    sw = size * 0.16 if sw is None else sw
    base = y + size * 0.35
    return (f'<text x="{f(x)}" y="{f(base)}" {FONT} font-size="{f(size)}" text-anchor="{anchor}" '
            f'fill="{fill}" stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" '
            f'paint-order="stroke" {extra}>{s}</text>')


def lip_text(x, y, s, size, fill=WHITE, stroke=BROWN_D, depth=None, extra=""):
    """Title text with a darker copy below it, the raised look of the game's titles."""
    depth = size * 0.07 if depth is None else depth
    return (text(x, y + depth, s, size, fill=stroke, stroke=stroke, sw=size * 0.22, extra=extra)
            + text(x, y, s, size, fill=fill, stroke=stroke, sw=size * 0.16, extra=extra))


def button(w, h, fill, dark, light, icon="", pressed=False, r=24, lip=6, sw=5, grey=False):
    """Rounded button of the game's style: outline of the darker hue, a soft highlight on
    the upper half and a darker lip underneath. Pressed: shifted down 4 px, no lip."""
    x0, y0 = sw / 2, sw / 2
    bw, bh = w - sw, h - lip - sw
    dy = 4 if pressed else 0
    out = ""
    if not pressed:
        out += rrect(x0, y0 + lip, bw, bh, r, dark, dark, sw)
    out += rrect(x0, y0 + dy, bw, bh, r, fill, dark, sw)
    out += rrect(x0 + sw, y0 + dy + sw * 0.7, bw - 2 * sw, bh * 0.46, max(r - sw, 4), light,
                 extra='opacity="0.45"')
    out += f'<g transform="translate(0 {dy})">{icon}</g>'
    if grey:
        out = f'<g filter="url(#grey)">{out}</g>'
    return out


GREY_FILTER = ('<filter id="grey"><feColorMatrix type="saturate" values="0"/>'
               '<feComponentTransfer><feFuncR type="linear" slope="0.8" intercept="0.12"/>'
               '<feFuncG type="linear" slope="0.8" intercept="0.12"/>'
               '<feFuncB type="linear" slope="0.8" intercept="0.12"/></feComponentTransfer></filter>')


def linear(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def radial(id_, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


# ---------------------------------------------------------------- seamless strips
def wave_path(width, base, terms, bottom, step=8):
    """Closed path of a hill line y = base + sum(a sin(2 pi k x / width + p)). Every k is a
    whole number, so the line has the picture's width as its period and the strip tiles."""
    d = []
    x = 0
    while x <= width:
        y = base + sum(a * math.sin(2 * math.pi * k * x / width + p) for a, k, p in terms)
        d.append(f"{'M' if x == 0 else 'L'}{f(x)} {f(y)}")
        x += step
    d.append(f"L{f(width)} {f(bottom)} L0 {f(bottom)} Z")
    return " ".join(d)


def wave_line(width, base, terms, step=8):
    """Only the top line of wave_path, for an outline that must not run down the strip's
    edges (a stroke there would show at every seam)."""
    return wave_path(width, base, terms, 0, step).rsplit(" L", 2)[0]


def wrapped(width, x, half, frag_at):
    """Places a feature at x, and again one period left or right when it crosses an edge."""
    out = frag_at(x)
    if x - half < 0:
        out += frag_at(x + width)
    if x + half > width:
        out += frag_at(x - width)
    return out


def cloud(x, y, s, fill=WHITE, opacity=0.95):
    parts = [(0, 0, 38), (34, -14, 30), (62, 4, 28), (-32, 8, 26), (14, 14, 30)]
    body = "".join(circle(x + dx * s, y + dy * s, r * s, fill) for dx, dy, r in parts)
    return f'<g opacity="{opacity}">{body}</g>'


# ---------------------------------------------------------------- characters and balls
def basketball(cx, cy, r, uid="bb"):
    seam = "#7A3206"
    clip = f'<clipPath id="{uid}"><circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"/></clipPath>'
    lines = (f'M{f(cx)} {f(cy - r)} L{f(cx)} {f(cy + r)} M{f(cx - r)} {f(cy)} L{f(cx + r)} {f(cy)} '
             f'M{f(cx - r * 0.72)} {f(cy - r * 0.72)} Q{f(cx - r * 0.2)} {f(cy)} {f(cx - r * 0.72)} {f(cy + r * 0.72)} '
             f'M{f(cx + r * 0.72)} {f(cy - r * 0.72)} Q{f(cx + r * 0.2)} {f(cy)} {f(cx + r * 0.72)} {f(cy + r * 0.72)}')
    return (f'<defs>{clip}</defs>'
            + circle(cx, cy, r, ORANGE)
            + f'<g clip-path="url(#{uid})">'
            + circle(cx + r * 0.25, cy + r * 0.3, r * 0.95, "#E86A12", extra='opacity="0.55"')
            + path(lines, "none", seam, r * 0.075)
            + ellipse(cx - r * 0.38, cy - r * 0.42, r * 0.34, r * 0.18, WHITE,
                      extra=f'opacity="0.45" transform="rotate(-35 {f(cx - r * 0.38)} {f(cy - r * 0.42)})"')
            + '</g>'
            + circle(cx, cy, r - r * 0.04, "none", seam, r * 0.08))


def soccerball(cx, cy, r, uid="sb"):
    dark = "#2B2B38"
    clip = f'<clipPath id="{uid}"><circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"/></clipPath>'
    out = f'<defs>{clip}</defs>' + circle(cx, cy, r, WHITE)
    inner = []
    pent = star_points(cx, cy, r * 0.36, r * 0.36, 5, -90)[::2]
    for i in range(5):
        a = math.radians(-90 + i * 72)
        ox, oy = cx + math.cos(a) * r * 1.02, cy + math.sin(a) * r * 1.02
        outer = star_points(ox, oy, r * 0.36, r * 0.36, 5, -90 + i * 72 + 36)[::2]
        inner.append(f'<polygon points="{pts(outer)}" fill="{dark}"/>')
        px, py = pent[i]
        inner.append(path(f"M{f(px)} {f(py)} L{f(cx + math.cos(a) * r * 0.7)} {f(cy + math.sin(a) * r * 0.7)}",
                          "none", dark, r * 0.07))
    inner.append(f'<polygon points="{pts(pent)}" fill="{dark}"/>')
    inner.append(circle(cx + r * 0.35, cy + r * 0.4, r * 0.95, "#9FA8C0", extra='opacity="0.35"'))
    inner.append(ellipse(cx - r * 0.4, cy - r * 0.45, r * 0.3, r * 0.16, WHITE,
                         extra=f'opacity="0.8" transform="rotate(-35 {f(cx - r * 0.4)} {f(cy - r * 0.45)})"'))
    out += f'<g clip-path="url(#{uid})">{"".join(inner)}</g>'
    out += circle(cx, cy, r - r * 0.04, "none", dark, r * 0.08)
    return out


def bee(frame):
    """The bee in its 90 x 64 frame, facing right. Frames 1-3 are the wing beat (up, middle,
    down), frame 4 the crashed bee."""
    o = BROWN_D
    wing_angle = {1: -12, 2: -58, 3: -104, 4: -150}[frame]
    pivot = (41, 24)

    def wing(ang, dx, alpha, scale=1.0):
        px, py = pivot[0] + dx, pivot[1]
        return ellipse(px, py - 11 * scale, 8.5 * scale, 11.5 * scale, "#F4FBFF", SKY_D, 2,
                       extra=f'opacity="{alpha}" transform="rotate({ang} {f(px)} {f(py)})"')

    out = wing(wing_angle + 14, 7, 0.8, 0.85)              # far wing
    out += path("M8 41 L18 36 L18 46 Z", TEXT, o, 2)        # stinger
    out += ellipse(40, 41, 28, 19, YELLOW, o, 3)            # body
    out += ('<clipPath id="bodyclip"><ellipse cx="40" cy="41" rx="26.5" ry="17.5"/></clipPath>'
            '<g clip-path="url(#bodyclip)">'
            + rrect(26, 20, 8, 44, 2, TEXT) + rrect(42, 20, 8, 44, 2, TEXT)
            + ellipse(40, 50, 28, 10, "#E89B00", extra='opacity="0.35"')
            + '</g>')
    out += ellipse(34, 31, 12, 4.5, WHITE, extra='opacity="0.45"')
    # head
    out += circle(67, 33, 15.5, YELLOW, o, 3)
    out += ellipse(64, 26, 7, 3.5, WHITE, extra='opacity="0.5"')
    out += path("M64 19 Q63 10 58 6", "none", o, 2.5) + circle(57.5, 5.5, 3, TEXT)
    out += path("M71 19 Q74 10 80 7", "none", o, 2.5) + circle(80.5, 6.5, 3, TEXT)
    if frame == 4:
        out += path("M68 26 L76 34 M76 26 L68 34", "none", TEXT, 2.6)
        out += ellipse(74, 42, 4, 3, RED, TEXT, 1.5)
    else:
        out += ellipse(72, 30, 5.5, 6.5, WHITE, o, 1.5) + circle(74, 31, 3.2, TEXT) + circle(75, 29.5, 1.1, WHITE)
        out += path("M67 40 Q72 45 78 40", "none", TEXT, 2.2)
    out += circle(64, 39, 3.5, "#FF8A80", extra='opacity="0.8"')
    out += wing(wing_angle, 0, 0.92)                        # near wing
    return out


SQ, SQ_D, SQ_L, SQ_BELLY = "#D9822B", "#6B3A0C", "#F2AE62", "#FFE6C2"


def squirrel(pose):
    """The squirrel in a 96 x 96 frame, facing left. pose 0 stands, 1 springs up,
    2 drops with arms raised."""
    o = SQ_D
    tail_rot = {0: 0, 1: 8, 2: -14}[pose]
    tail = ('M58 80 C88 82 98 52 86 30 C78 14 62 6 55 18 C51 27 63 30 68 40 '
            'C73 51 66 62 54 64 Z')
    tail_in = 'M62 74 C84 72 90 50 81 34 C76 25 68 20 63 22 C70 32 77 44 72 56 C69 64 63 68 58 70 Z'
    out = f'<g transform="rotate({tail_rot} 58 72)">' + path(tail, SQ, o, 3) + path(tail_in, SQ_L, extra='opacity="0.8"') + '</g>'
    leg_back = {0: (60, 86, 0), 1: (64, 86, 35), 2: (54, 84, -25)}[pose]
    out += ellipse(leg_back[0], leg_back[1], 12, 7.5, SQ, o, 2.5,
                   extra=f'transform="rotate({leg_back[2]} {leg_back[0]} {leg_back[1]})"')
    out += ellipse(48, 63, 21, 22, SQ, o, 3)
    out += ellipse(40, 68, 12, 15, SQ_BELLY)
    foot = {0: (37, 88, 0), 1: (44, 90, 30), 2: (32, 84, -20)}[pose]
    out += ellipse(foot[0], foot[1], 10, 6, SQ, o, 2.5, extra=f'transform="rotate({foot[2]} {foot[0]} {foot[1]})"')
    # head
    out += circle(36, 38, 21, SQ, o, 3)
    out += path("M40 20 L49 4 L56 22 Z", SQ, o, 3) + path("M44 19 L49 10 L52 21 Z", "#F7A1A1")
    out += ellipse(25, 46, 12, 8.5, SQ_BELLY)
    out += ellipse(34, 26, 9, 4, WHITE, extra='opacity="0.35"')
    out += ellipse(29, 34, 6, 7, WHITE, o, 1.5) + circle(27, 35, 3.6, TEXT) + circle(26, 33.5, 1.3, WHITE)
    out += ellipse(15, 43, 4, 3.2, TEXT)
    out += path("M17 49 Q22 53 27 50", "none", TEXT, 2)
    out += circle(36, 47, 4, "#FF8A80", extra='opacity="0.7"')
    arm = {0: (30, 64, 25), 1: (22, 56, 70), 2: (30, 48, 160)}[pose]
    out += ellipse(arm[0], arm[1], 5.5, 10, SQ, o, 2.5, extra=f'transform="rotate({arm[2]} {arm[0]} {arm[1]})"')
    return out


SKIN, SKIN_D = "#F6C89F", "#9A5B2C"


def player(kind):
    """A footballer in a 92 x 150 frame, facing left. kind 1 is the child's (green, peci),
    kind 2 the computer's (red, headband)."""
    jersey, jersey_d, jersey_l = (GREEN, GREEN_D, GREEN_L) if kind == 1 else (RED, RED_D, RED_L)
    o = TEXT
    out = ""
    # back leg and boot
    out += rrect(54, 118, 10, 22, 4, WHITE, o, 2) + ellipse(60, 142, 13, 6.5, TEXT)
    # front leg and boot
    out += rrect(32, 118, 10, 22, 4, WHITE, o, 2) + ellipse(36, 142, 14, 6.5, TEXT)
    out += path("M26 140 L44 140", "none", WHITE, 2)
    # shorts
    out += rrect(28, 104, 40, 22, 8, WHITE if kind == 1 else "#2B2B38", o, 2.5)
    # back arm
    out += ellipse(62, 92, 7, 14, jersey_d, o, 2, extra='transform="rotate(-20 62 92)"')
    # jersey
    out += rrect(25, 72, 46, 40, 12, jersey, jersey_d, 3)
    out += rrect(30, 76, 36, 12, 6, jersey_l, extra='opacity="0.5"')
    out += text(55, 94, "7" if kind == 1 else "9", 18, WHITE, jersey_d, 3)
    # front arm and hand
    out += ellipse(33, 92, 7, 14, jersey, jersey_d, 2, extra='transform="rotate(25 33 92)"')
    out += circle(27, 104, 5.5, SKIN, SKIN_D, 2)
    # head
    out += circle(66, 46, 7, SKIN, SKIN_D, 2.5)
    out += circle(48, 42, 33, SKIN, SKIN_D, 3)
    if kind == 1:
        out += path("M16 36 Q18 30 26 30 L70 30 Q80 30 80 38 L80 44 L74 42 Q46 36 16 40 Z", TEXT)
        out += path("M17 31 Q17 8 48 8 Q79 8 79 31 Z", "#26262E", "#111", 2.5)
        out += path("M20 27 L76 27", "none", "#555566", 2)
    else:
        out += path("M15 40 L16 24 L24 26 L26 12 L36 18 L44 6 L52 16 L62 8 L66 20 L78 16 L76 30 L82 34 L80 46 "
                    "L72 40 Q46 32 15 40 Z", "#4A2A12", "#2A1606", 2)
        out += path("M16 34 Q48 26 81 36", "none", ORANGE, 5)
    out += ellipse(29, 45, 6, 7.5, WHITE, o, 1.5) + circle(27, 46, 3.8, TEXT) + circle(26, 44.5, 1.3, WHITE)
    out += path("M23 36 L34 34", "none", TEXT, 2.5)
    out += circle(38, 56, 4.5, "#FF8A80", extra='opacity="0.65"')
    out += path("M18 58 Q24 64 31 59", "none", TEXT, 2.5)
    return out

