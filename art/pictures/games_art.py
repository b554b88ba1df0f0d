#!/usr/bin/env python3
"""Writes the SVG sources of the rest-break pictures: the game chooser (game/), the result
box (result/) and the four games (basket/, flappy/, birdclimb/, soccer/).

One script keeps the families consistent (the four chooser buttons, the three medals, the nine
flappy layers). Sizes and the reasons for them are in art/sizes/games.md.

    python3 art/pictures/games_art.py [DIR ...]     then   tools/render_art.sh DIR ...
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from games_lib import *  # noqa: E402,F401,F403

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = {}


def picture(name):
    def register(fn):
        PICTURES[name] = fn
        return fn
    return register


# ====================================================================== game chooser
GAME_W, GAME_H = 184, 196
GAMES = {  # N: (fill, dark, light)
    1: (ORANGE, ORANGE_D, ORANGE_L),
    2: (SKY, SKY_D, SKY_L),
    3: (YELLOW, YELLOW_D, YELLOW_L),
    4: (BLUE, BLUE_D, BLUE_L),
}


def game_icon(n):
    cx, cy = GAME_W / 2, (GAME_H - 6) / 2
    if n == 1:
        hoop = (rrect(104, 26, 58, 44, 8, WHITE, "#B0BEC5", 3) + rrect(120, 40, 26, 20, 3, "none", RED, 3)
                + path("M112 68 L150 68", "none", RED_D, 5)
                + path("M114 70 L120 96 M124 70 L126 96 M136 70 L134 96 M148 70 L142 96 M114 80 L146 80 M118 90 L142 90",
                       "none", WHITE, 2.2))
        return hoop + basketball(78, 116, 46, "gi1") + star(150, 130, 12, YELLOW, YELLOW_D, 2)
    if n == 2:
        flowers = "".join(circle(x, 168, 12, c, "#fff", 2) + circle(x, 168, 4.5, YELLOW) for x, c in ((30, RED_L), (150, "#FFD1F0")))
        return (cloud(40, 44, 0.45) + cloud(140, 150, 0.35)
                + f'<g transform="translate(20 40) scale(1.6)">{bee(1)}</g>' + flowers)
    if n == 3:
        return ('<g transform="translate(22 30) scale(1.45)">' + squirrel(1) + '</g>'
                + path("M20 30 L36 44 L20 58 L36 72 L20 86 L36 100 L20 114 L36 128 L20 142 Z", WHITE, YELLOW_D, 2.5)
                + circle(150, 150, 13, SKY, "#fff", 2.5) + star(150, 150, 7, WHITE, WHITE, 1))
    goal = (path("M98 36 L172 36 L172 124", "none", WHITE, 7)
            + path("M98 36 L108 124", "none", WHITE, 5)
            + path("M108 50 L170 50 M106 66 L170 66 M104 82 L170 82 M102 98 L170 98 M120 38 L122 124 "
                   "M136 38 L138 124 M152 38 L154 124", "none", WHITE, 1.8, extra='opacity="0.8"'))
    return (rrect(12, 140, 160, 36, 14, GREEN, GREEN_D, 3)
            + goal + soccerball(72, 112, 44, "gi4")
            + path("M20 70 Q34 62 44 72", "none", WHITE, 4, extra='opacity="0.8"')
            + path("M14 90 Q26 84 34 92", "none", WHITE, 4, extra='opacity="0.8"'))


def game_button(n, pressed):
    fill, dark, light = GAMES[n]
    icon = f'<clipPath id="face"><rect x="8" y="8" width="{GAME_W - 16}" height="{GAME_H - 22}" rx="20"/></clipPath>'
    icon += f'<g clip-path="url(#face)">{game_icon(n)}</g>'
    return svg(GAME_W, GAME_H, button(GAME_W, GAME_H, fill, dark, light, icon, pressed, r=28, sw=6))


for _n in range(1, 5):
    picture(f"game/game{_n}")(lambda n=_n: game_button(n, False))
    picture(f"game/game{_n}_")(lambda n=_n: game_button(n, True))


# ====================================================================== result box
BOX_W, BOX_H = 860, 600


@picture("result/box_win")
def box_win():
    body = rrect(14, 64, BOX_W - 28, BOX_H - 82, 28, BROWN_D, BROWN_D, 6)          # lip
    body += rrect(14, 52, BOX_W - 28, BOX_H - 82, 28, CREAM, BROWN, 8)
    body += rrect(34, 72, BOX_W - 68, BOX_H - 124, 20, "none", CREAM_D, 4, extra='stroke-dasharray="2 12" stroke-linecap="round"')
    # star shelf behind the three stars
    body += rrect(178, 104, 516, 150, 75, "#F6E4BE")
    # score plaque, the label sits at (429, 357)
    body += rrect(274, 312, 312, 96, 26, BROWN_D) + rrect(274, 306, 312, 96, 26, BROWN, BROWN_D, 5)
    body += rrect(350, 284, 160, 40, 18, ORANGE, ORANGE_D, 4) + text(430, 303, "SKOR", 26, WHITE, ORANGE_D, 5)
    # ribbon across the top edge
    body += path("M150 18 L110 18 L132 50 L110 84 L190 84 Z", GREEN_D, GREEN_D, 4)
    body += path(f"M{BOX_W - 150} 18 L{BOX_W - 110} 18 L{BOX_W - 132} 50 L{BOX_W - 110} 84 L{BOX_W - 190} 84 Z", GREEN_D, GREEN_D, 4)
    body += rrect(160, 2, BOX_W - 320, 74, 22, GREEN, GREEN_D, 5)
    body += rrect(172, 10, BOX_W - 344, 26, 12, GREEN_L, extra='opacity="0.45"')
    body += text(BOX_W / 2, 40, "Hasil Permainan", 44)
    for x, y in ((70, 150), (BOX_W - 70, 150), (92, 520), (BOX_W - 92, 520)):
        body += star(x, y, 14, YELLOW, YELLOW_D, 3)
    return svg(BOX_W, BOX_H, body)


STAR_W, STAR_H = 150, 144


@picture("result/star1")
def star1():
    s = star(75, 78, 68, "#D9C39A", "#A88B5C", 6, 0.5)
    s += star(75, 82, 48, "#C9AF82", extra='opacity="0.7"', stroke="none", sw=0)
    return svg(STAR_W, STAR_H, s)


def gold_star(w, h, R, sw):
    cx, cy = w / 2, h / 2 + R * 0.06
    defs = linear("g", [(0, "#FFE58A"), (0.55, YELLOW), (1, "#FFA726")])
    s = star(cx, cy + sw * 0.6, R, ORANGE_D, ORANGE_D, sw)
    s += star(cx, cy, R, "url(#g)", ORANGE_D, sw)
    s += star(cx - R * 0.08, cy - R * 0.1, R * 0.55, WHITE, "none", 0, 0.45, extra='opacity="0.35"')
    s += circle(cx - R * 0.3, cy - R * 0.32, R * 0.08, WHITE, extra='opacity="0.9"')
    return svg(w, h, s, defs)


picture("result/star2")(lambda: gold_star(STAR_W, STAR_H, 66, 6))


@picture("result/sinar")
def rays():
    """Soft light turning behind a winner's panel: sixteen warm rays that fade out from a glowing
    middle, blurred so no edge or band shows. Drawn at half the size it covers (1100 across):
    soft light loses nothing by being enlarged, and the picture stays small to hold."""
    size, c, wedges, half = 550, 275, 16, math.radians(5.5)
    stops = [(0, "#FFF3B0", 0.85), (0.35, "#FFE27A", 0.55), (0.75, "#FFE27A", 0.2), (1, "#FFE27A", 0)]
    # one gradient about the picture's middle, so every ray fades alike from the middle out
    defs = (f'<radialGradient id="ray" gradientUnits="userSpaceOnUse" cx="{c}" cy="{c}" r="{c}">'
            + "".join(f'<stop offset="{o}" stop-color="{col}" stop-opacity="{a}"/>' for o, col, a in stops)
            + "</radialGradient>")
    defs += radial("disc", [(0, "#FFF8D6", 0.6), (0.6, "#FFF3B0", 0.25), (1, "#FFF3B0", 0)])
    defs += '<filter id="soft" x="-10%" y="-10%" width="120%" height="120%"><feGaussianBlur stdDeviation="5"/></filter>'
    reach = c * 0.98
    body = ""
    for k in range(wedges):
        mid = 2 * math.pi * k / wedges
        a, b = mid - half, mid + half
        body += (f'<path d="M{f(c)} {f(c)} L{f(c + reach * math.cos(a))} {f(c + reach * math.sin(a))} '
                 f'L{f(c + reach * math.cos(b))} {f(c + reach * math.sin(b))} Z"/>')
    return svg(size, size, f'<g fill="url(#ray)" filter="url(#soft)">{body}</g>' + circle(c, c, 130, "url(#disc)"), defs)


@picture("result/star_particle")
def star_particle():
    defs = radial("glow", [(0, WHITE, 0.9), (0.5, WHITE, 0.35), (1, WHITE, 0)])
    s = circle(16, 16, 16, "url(#glow)") + star(16, 16.5, 12, WHITE, WHITE, 1.5, 0.45)
    return svg(32, 32, s, defs)


def home_icon(cx, cy, s, fill=WHITE, stroke=None):
    stroke = stroke or BROWN_D
    d = (f"M{f(cx - 30 * s)} {f(cy + 2 * s)} L{f(cx)} {f(cy - 26 * s)} L{f(cx + 30 * s)} {f(cy + 2 * s)} "
         f"L{f(cx + 21 * s)} {f(cy + 2 * s)} L{f(cx + 21 * s)} {f(cy + 26 * s)} L{f(cx - 21 * s)} {f(cy + 26 * s)} "
         f"L{f(cx - 21 * s)} {f(cy + 2 * s)} Z")
    door = rrect(cx - 7 * s, cy + 8 * s, 14 * s, 18 * s, 3 * s, stroke)
    return path(d, fill, stroke, 5 * s) + door


def replay_icon(cx, cy, s, fill=WHITE, stroke=None):
    stroke = stroke or BROWN_D
    r = 22 * s
    a0, a1 = math.radians(-50), math.radians(220)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    arc = f"M{f(x0)} {f(y0)} A{f(r)} {f(r)} 0 1 1 {f(x1)} {f(y1)}"
    # the head points along the clockwise tangent at the arc's end
    tx, ty = -math.sin(a1), math.cos(a1)
    nx, ny = math.cos(a1), math.sin(a1)
    head = [(x1 + tx * 16 * s, y1 + ty * 16 * s), (x1 + nx * 13 * s - tx * 3 * s, y1 + ny * 13 * s - ty * 3 * s),
            (x1 - nx * 13 * s - tx * 3 * s, y1 - ny * 13 * s - ty * 3 * s)]
    return (path(arc, "none", stroke, 15 * s) + path(arc, "none", fill, 8 * s)
            + f'<polygon points="{pts(head)}" fill="{fill}" stroke="{stroke}" stroke-width="{f(4 * s)}" stroke-linejoin="round"/>')


def play_icon(cx, cy, s, fill=WHITE, stroke=None):
    stroke = stroke or BROWN_D
    p = [(cx - 16 * s, cy - 22 * s), (cx + 22 * s, cy), (cx - 16 * s, cy + 22 * s)]
    return f'<polygon points="{pts(p)}" fill="{fill}" stroke="{stroke}" stroke-width="{f(6 * s)}" stroke-linejoin="round"/>'


RB_W, RB_H = 140, 116
picture("result/b_menu")(lambda: svg(RB_W, RB_H, button(RB_W, RB_H, GREEN, GREEN_D, GREEN_L, home_icon(70, 54, 1.2, stroke=GREEN_D), r=26)))
picture("result/b_menu2")(lambda: svg(RB_W, RB_H, button(RB_W, RB_H, GREEN, GREEN_D, GREEN_L, home_icon(70, 54, 1.2, stroke=GREEN_D), True, r=26)))
picture("result/b_replay")(lambda: svg(RB_W, RB_H, button(RB_W, RB_H, ORANGE, ORANGE_D, ORANGE_L, replay_icon(70, 55, 1.15, stroke=ORANGE_D), r=26)))


# ====================================================================== basketball
# Landscape backgrounds cover 20:9 frames at fixed height and 4:3 frames at fixed width, so
# the 1280 x 768 design area sits inside at (215, 96) and its floor line (design y 576) falls
# on picture y 672.
BG_W, BG_H, BG_X, BG_Y = 1710, 960, 215, 96
FLOOR = 576 + BG_Y


def court_floor(colour, dark, light, lines, uid):
    """The court below the floor line: boards shaded towards the player, a sheen where the
    hall's light falls, painted lines, and a soft shadow along the wall."""
    defs = linear(uid, [(0, light), (0.18, colour), (1, dark)])
    body = rrect(-20, FLOOR, BG_W + 40, BG_H - FLOOR + 20, 0, f"url(#{uid})")
    for i in range(-200, BG_W + 200, 90):   # boards seen in perspective, fanning out from the centre
        spread = (i - BG_W / 2) * 0.35
        body += path(f"M{i} {FLOOR} L{f(i + spread)} {BG_H}", "none", dark, 2, extra='opacity="0.35"')
    for y, o in ((FLOOR + 60, 0.25), (FLOOR + 150, 0.18), (FLOOR + 250, 0.12)):
        body += path(f"M0 {y} L{BG_W} {y}", "none", dark, 1.5, extra=f'opacity="{o}"')
    body += ellipse(BG_X + 640, FLOOR + 120, 560, 46, WHITE, extra='opacity="0.22"')   # sheen
    body += rrect(-20, FLOOR, BG_W + 40, 18, 0, "#000000", extra='opacity="0.12"')     # the wall's shadow
    body += path(f"M0 {FLOOR + 30} L{BG_W} {FLOOR + 30}", "none", lines, 5, extra='opacity="0.9"')
    body += ellipse(BG_X + 780, FLOOR + 150, 260, 64, "none", lines, 5, extra='opacity="0.9"')
    body += path(f"M{BG_X + 780} {FLOOR + 30} L{BG_X + 780} {FLOOR + 86}", "none", lines, 5, extra='opacity="0.9"')
    return body, defs


def window(x, y, w, h):
    glass = linear(f"gl{x}", [(0, "#E8FAFF"), (1, SKY)])
    out = rrect(x - 6, y - 6, w + 12, h + 16, 24, BROWN_D)
    out += rrect(x, y, w, h, 20, f"url(#gl{x})", BROWN, 6)
    out += path(f"M{x + 20} {y + h - 20} L{x + w - 40} {y + 20}", "none", WHITE, 14, extra='opacity="0.45"')
    out += path(f"M{x + 50} {y + h - 16} L{x + w - 14} {y + 44}", "none", WHITE, 6, extra='opacity="0.35"')
    out += path(f"M{x + w / 2} {y} L{x + w / 2} {y + h} M{x} {y + h / 2} L{x + w} {y + h / 2}", "none", BROWN, 6)
    out += rrect(x - 12, y + h + 4, w + 24, 14, 6, "#C98B3E", BROWN_D, 3)   # sill
    return out, glass


@picture("basket/bg")
def basket_bg():
    # indoor hall: a panelled warm wall under a beamed roof, tall windows letting in beams of
    # light, pennants, and a polished wooden floor
    defs = linear("wall", [(0, "#FFE3A6"), (0.7, "#FFD98A"), (1, "#F2B866")])
    body = rrect(0, 0, BG_W, FLOOR, 0, "url(#wall)")
    for x in range(0, BG_W, 120):   # wall panels with a lit and a shaded edge
        body += rrect(x + 8, 380, 104, FLOOR - 520, 10, "#FFE7B5", "#E2B066", 3)
        body += path(f"M{x + 12} 386 L{x + 108} 386", "none", WHITE, 3, extra='opacity="0.6"')
    body += rrect(0, 0, BG_W, 44, 0, "#8A5215") + rrect(0, 44, BG_W, 10, 0, "#000000", extra='opacity="0.15"')
    for x in range(0, BG_W + 1, 285):
        body += rrect(x - 10, 0, 20, 56, 4, BROWN_D)
    for x in range(60, BG_W, 240):
        w_, g = window(x, 140, 150, 200)
        body += w_
        defs += g
        # a beam of light falling from each window to the floor
        body += path(f"M{x + 10} 340 L{x + 150} 340 L{x + 260} {FLOOR} L{x + 60} {FLOOR} Z", WHITE, extra='opacity="0.12"')
    body += rrect(0, FLOOR - 120, BG_W, 120, 0, "#E9A94F")
    body += rrect(0, FLOOR - 120, BG_W, 14, 0, "#FFD27A")
    body += path(f"M0 {FLOOR - 120} L{BG_W} {FLOOR - 120}", "none", BROWN, 6)
    # pennant string along the top
    d = f"M0 70 Q{BG_W / 4} 120 {BG_W / 2} 70 Q{BG_W * 3 / 4} 120 {BG_W} 70"
    body += path(d, "none", BROWN_D, 3)
    cols = [RED, YELLOW, GREEN, SKY, ORANGE, BLUE]
    for i, x in enumerate(range(30, BG_W, 70)):
        t = (x % (BG_W / 2)) / (BG_W / 2)
        y = 70 + 100 * t * (1 - t) - 2
        body += path(f"M{x - 20} {f(y)} L{x + 20} {f(y)} L{x} {f(y + 44)} Z", cols[i % 6], BROWN_D, 2)
        body += path(f"M{x - 14} {f(y + 3)} L{x} {f(y + 3)} L{x - 2} {f(y + 24)} Z", WHITE, extra='opacity="0.35"')
    floor, fdefs = court_floor("#E0A05A", "#A9652C", "#F7CF92", WHITE, "wood")
    return svg(BG_W, BG_H, body + floor, defs + fdefs)


@picture("basket/bg2")
def basket_bg2():
    # outdoor court in a park: a deep sky with the sun, two rows of hills, shaded trees
    # behind a chain fence, and a blue court
    defs = linear("sky", [(0, "#5EC4FF"), (0.75, "#BDEBFF"), (1, "#E6F8FF")])
    defs += radial("sun", [(0, "#FFFBE0", 1), (0.6, "#FFF1A8", 1), (1, "#FFE37A", 1)])
    body = rrect(0, 0, BG_W, FLOOR, 0, "url(#sky)")
    body += circle(1380, 130, 150, "#FFF6C8", extra='opacity="0.3"') + circle(1380, 130, 62, "url(#sun)")
    for x, y, s in ((160, 120, 1.3), (620, 80, 1.0), (1050, 170, 1.4), (1560, 250, 0.9)):
        body += cloud(x, y + 8, s, "#9FD8F5", 0.5) + cloud(x, y, s)
    body += path(wave_path(BG_W, FLOOR - 300, [(40, 2, 1.0), (22, 5, 0.2)], FLOOR), "#A8E6A0")
    body += path(wave_path(BG_W, FLOOR - 210, [(30, 3, 0.4), (18, 7, 1.3)], FLOOR), GREEN_L)
    body += path(wave_line(BG_W, FLOOR - 210, [(30, 3, 0.4), (18, 7, 1.3)]), "none", "#5FD06A", 4)
    rnd = random.Random(12)
    for x in range(40, BG_W, 170):
        x += rnd.uniform(-30, 30)
        r = rnd.uniform(52, 80)
        top = FLOOR - 180 - r + rnd.uniform(-20, 20)
        leaf, leaf_d = rnd.choice([(GREEN, GREEN_D), ("#3FAE4A", "#23712C"), ("#7CC243", "#4E8A22")])
        cx = x + 45
        body += ellipse(cx, FLOOR - 150, r * 0.8, 12, "#000000", extra='opacity="0.12"')
        body += rrect(x + 34, top + r * 0.6, 22, FLOOR - top, 8, BROWN, BROWN_D, 4)
        body += circle(cx, top, r, leaf, leaf_d, 5)
        body += circle(cx + r * 0.25, top + r * 0.3, r * 0.62, leaf_d, extra='opacity="0.35"')   # shaded side
        body += circle(cx - r * 0.35, top - r * 0.3, r * 0.38, GREEN_L, extra='opacity="0.55"')
        body += circle(cx - r * 0.45, top - r * 0.42, r * 0.12, WHITE, extra='opacity="0.5"')
    # chain fence
    body += rrect(0, FLOOR - 150, BG_W, 150, 0, "#2E7D32", extra='opacity="0.18"')
    for x in range(0, BG_W + 40, 40):
        body += path(f"M{x} {FLOOR - 150} L{x + 40} {FLOOR} M{x + 40} {FLOOR - 150} L{x} {FLOOR}", "none", "#546E7A", 2, extra='opacity="0.6"')
    for x in range(0, BG_W + 1, 200):
        body += rrect(x - 6, FLOOR - 160, 12, 160, 5, "#90A4AE", "#455A64", 3)
        body += rrect(x - 3, FLOOR - 156, 3, 150, 1.5, WHITE, extra='opacity="0.5"')
        body += circle(x, FLOOR - 162, 8, "#B0BEC5", "#455A64", 3)
    body += path(f"M0 {FLOOR - 152} L{BG_W} {FLOOR - 152}", "none", "#455A64", 6)
    body += path(f"M0 {FLOOR - 154} L{BG_W} {FLOOR - 154}", "none", "#CFD8DC", 2)
    floor, fdefs = court_floor(BLUE, BLUE_D, BLUE_L, WHITE, "court")
    return svg(BG_W, BG_H, body + floor, defs + fdefs)


# Hoop pole with its backboard; the backboard body (42 x 200 at design (39, 118)) lies at
# x 18-60, y 0-200 of this picture, which is centred on design (59, 301).
@picture("basket/tiangring")
def tiangring():
    body = rrect(0, 548, 64, 18, 8, "#455A64", "#263238", 4)                 # foot plate
    body += rrect(4, 90, 22, 466, 10, "#78909C", "#37474F", 5)               # pole
    body += rrect(8, 96, 7, 450, 3, WHITE, extra='opacity="0.35"')
    body += path("M20 110 L40 110 M20 170 L40 150", "none", "#37474F", 9)   # arms to the board
    body += rrect(18, 2, 42, 196, 10, WHITE, "#37474F", 4)                   # backboard, side on
    body += rrect(26, 70, 26, 90, 5, "none", RED, 5)
    body += rrect(22, 6, 8, 186, 4, SKY_L, extra='opacity="0.6"')
    body += rrect(58, 152, 30, 14, 4, ORANGE_D, "#7A3206", 3)               # rim bracket
    return svg(118, 566, body)


RING_W, RING_H = 124, 30
RING_CX, RING_RX, RING_RY = 61.5, 51.5, 9


@picture("basket/ring lubang2")
def ring_back():
    cy = 22  # ring centre (design y 183) in this picture, which is centred on design y 176
    d = f"M{f(RING_CX - RING_RX)} {cy} A{RING_RX} {RING_RY} 0 0 1 {f(RING_CX + RING_RX)} {cy}"
    return svg(RING_W, RING_H, path(d, "none", "#B23A1E", 7))


@picture("basket/ring lubang1")
def ring_front():
    cy = 7   # the front half is centred on design y 191
    d = f"M{f(RING_CX - RING_RX)} {cy} A{RING_RX} {RING_RY} 0 0 0 {f(RING_CX + RING_RX)} {cy}"
    return svg(RING_W, RING_H, path(d, "none", "#7A3206", 10) + path(d, "none", ORANGE, 6)
               + circle(RING_CX - RING_RX, cy, 5, ORANGE, "#7A3206", 2.5) + circle(RING_CX + RING_RX, cy, 5, ORANGE, "#7A3206", 2.5))


def net(front):
    # top edge follows the ring (design x 90-193 -> picture x 3-106), the bottom narrows
    top = [3 + i * 103 / 6 for i in range(7)]
    bot = [26 + i * 58 / 6 for i in range(7)]
    rows = 4
    d = ""
    for r in range(rows + 1):
        t = r / rows
        xs = [a + (b - a) * t for a, b in zip(top, bot)]
        y = 2 + t * 86
        if front:
            d += f"M{f(xs[0])} {f(y)} " + " ".join(f"L{f(x)} {f(y + (3 if i % 2 else 0))}" for i, x in enumerate(xs))
    for i in range(7):
        for j in (-1, 1):
            k = i + j
            if 0 <= k < 7:
                pts_ = []
                for r in range(rows + 1):
                    t = r / rows
                    a = top[i] + (bot[i] - top[i]) * t if r % 2 == 0 else top[k] + (bot[k] - top[k]) * t
                    pts_.append((a, 2 + t * 86))
                d += "M" + " L".join(f"{f(x)} {f(y)}" for x, y in pts_) + " "
    colour, width, alpha = (WHITE, 2.6, 0.95) if front else ("#B0BEC5", 2.2, 0.8)
    return svg(116, 96, path(d, "none", colour, width, extra=f'opacity="{alpha}"'))


picture("basket/jaring")(lambda: net(True))
picture("basket/jaring2")(lambda: net(False))
picture("basket/bola2")(lambda: svg(64, 64, basketball(32, 32, 30, "b2")))
picture("basket/bayangan")(lambda: svg(72, 20, ellipse(36, 10, 34, 8, "#000", extra='opacity="0.28"')
                                       + ellipse(36, 10, 22, 5, "#000", extra='opacity="0.18"')))
picture("basket/titik")(lambda: svg(14, 14, circle(7, 7, 5.5, WHITE, ORANGE_D, 2.5)))
picture("basket/plus1")(lambda: svg(120, 64, lip_text(60, 30, "+10", 50, YELLOW, BROWN_D)))
picture("basket/home_setting")(lambda: svg(100, 106, button(100, 106, GREEN, GREEN_D, GREEN_L,
                                                             home_icon(50, 48, 1.05, stroke=GREEN_D), r=24)))


def plaque(w, h, x0, icon):
    body = rrect(x0 + 3, 9, w - x0 - 6, h - 12, 24, BROWN_D)
    body += rrect(x0 + 3, 3, w - x0 - 6, h - 12, 24, CREAM, BROWN, 5)
    body += rrect(x0 + 12, 9, w - x0 - 24, 18, 9, WHITE, extra='opacity="0.6"')
    return svg(w, h, body + icon)


# The labels stand 50 right of each icon's centre, so the number fields are on the right.
picture("basket/score")(lambda: plaque(210, 76, 0, basketball(44, 35, 30, "sc")))


@picture("basket/waktu")
def waktu():
    cx, cy, r = 84, 35, 31
    icon = (circle(cx, cy, r, WHITE, BLUE_D, 5) + circle(cx, cy, r - 9, "none", SKY_L, 3)
            + path(f"M{cx} {cy} L{cx} {cy - 18} M{cx} {cy} L{cx + 13} {cy + 6}", "none", TEXT, 5)
            + circle(cx, cy, 4, RED) + rrect(cx - 8, cy - r - 9, 16, 9, 3, BLUE_D))
    return plaque(280, 76, 40, icon)


# ====================================================================== flappy bee
# Each layer is laid twice side by side and must cover the widest portrait frame (a 3:4
# tablet at fixed height shows 960), so the strips are 1024 wide and tile seamlessly.
FL_W = 1024
FL_H = {"a": 760, "b": 520, "c": 280}
GROUND = FL_H["c"] - 233   # the play area ends on the ground line, 233 above the bottom

THEMES = {
    1: dict(far="#9ED8F0", far_d="#6FB8DA", snow=WHITE, hill=GREEN_L, hill_d="#3FC34E", tree=GREEN, tree_d=GREEN_D,
            soil=BROWN, soil_d=BROWN_D, grass=GREEN, grass_l=GREEN_L),
    2: dict(far="#F7B26A", far_d="#D9874A", snow="#FFE1B0", hill="#E9A35B", hill_d="#C67A36", tree="#5E8F2A", tree_d="#3B5E16",
            soil="#D9A35B", soil_d="#A86E2A", grass="#E8C07A", grass_l="#F6DDA6"),
    3: dict(far="#5A3FB0", far_d="#3F2A8A", snow="#C9B8FF", hill="#3B2F86", hill_d="#281F63", tree="#1F5E52", tree_d="#123C34",
            soil="#4A3322", soil_d="#2B1C12", grass="#2E8B57", grass_l="#5FC48A"),
}


def mix(a, b, t):
    """The colour a fraction t of the way from a to b (both "#RRGGBB")."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(ca, cb))


def ridge(peaks, half, bottom):
    """One silhouette for a row of mountains that repeats every FL_W: the skyline climbs each
    peak and meets its neighbour where their slopes cross, so no mountain's edge shows through
    another. peaks: (x, top) of each mountain; half: the half width of a foot at `bottom`.
    Gives (fill path, skyline path)."""
    row = sorted(peaks)
    row = [(x - FL_W, t) for x, t in row] + row + [(x + FL_W, t) for x, t in row]
    line = []
    for i, (x, top) in enumerate(row):
        line.append((x, top))
        if i + 1 < len(row):
            xj, tj = row[i + 1]
            ki, kj = (bottom - top) / half, (bottom - tj) / half
            vx = (tj - top + x * ki + xj * kj) / (ki + kj)
            line.append((vx, min(top + (vx - x) * ki, bottom)))
    sky = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in line)
    fill = sky + f" L{f(line[-1][0])} {bottom + 10} L{f(line[0][0])} {bottom + 10} Z"
    return fill, sky


def moon_crescent(cx, cy, r, fill, glow):
    """A crescent cut from a disc by a second, offset disc (a mask, so the sky shows through)."""
    mask = (f'<mask id="moon"><circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="#FFFFFF"/>'
            f'<circle cx="{f(cx + r * 0.45)}" cy="{f(cy - r * 0.3)}" r="{f(r * 0.85)}" fill="#000000"/></mask>')
    return (mask + circle(cx, cy, r * 1.9, glow, extra='opacity="0.18"')
            + circle(cx, cy, r * 1.35, glow, extra='opacity="0.22"')
            + f'<g mask="url(#moon)">' + circle(cx, cy, r, fill)
            + circle(cx - r * 0.35, cy + r * 0.25, r * 0.14, "#F2D66B", extra='opacity="0.7"')
            + circle(cx - r * 0.6, cy - r * 0.15, r * 0.09, "#F2D66B", extra='opacity="0.7"') + "</g>")


def flappy_a(e):
    t = THEMES[e]
    h = FL_H["a"]
    body = ""
    if e == 3:  # night: stars and a crescent moon above the mountains
        rnd = random.Random(31)
        for _ in range(60):
            x, y = rnd.uniform(0, FL_W), rnd.uniform(10, 430)
            body += wrapped(FL_W, x, 6, lambda xx, y=y, r=rnd.uniform(1.5, 3.5): circle(xx, y, r, "#FFF8D6", extra='opacity="0.85"'))
        body += moon_crescent(770, 130, 54, "#FFF3B0", "#FFF3B0")
    elif e == 1:
        for x, y, s in ((120, 160, 1.0), (470, 90, 0.8), (820, 200, 1.2)):
            body += wrapped(FL_W, x, 110 * s, lambda xx, y=y, s=s: cloud(xx, y, s))
    else:  # late afternoon sun
        body += circle(300, 300, 90, "#FFE9A8", extra='opacity="0.9"') + circle(300, 300, 130, "#FFE9A8", extra='opacity="0.3"')
    # a paler, lower row far behind, then the main row; each is one outline
    back = [(205, 400), (450, 430), (700, 380), (950, 420)]
    fill, sky = ridge(back, 200, h)
    body += path(fill, mix(t["far"], WHITE, 0.35)) + path(sky, "none", mix(t["far_d"], WHITE, 0.35), 3)
    main = [(80, 300), (330, 360), (560, 280), (820, 340)]
    fill, sky = ridge(main, 230, h)
    body += path(fill, t["far"]) + path(sky, "none", t["far_d"], 4)
    for x, top in main:
        slope = (h - top) / 230
        body += wrapped(FL_W, x, 60, lambda xx, top=top, slope=slope: snow_cap(xx, top, slope, t["snow"], t["far_d"]))
    body += path(wave_path(FL_W, h - 150, [(14, 2, 0.3), (8, 5, 1.1)], h), t["far_d"], extra='opacity="0.6"')
    return svg(FL_W, h, body)


def snow_cap(x, top, slope, snow, shade, depth=58):
    """A snow cap that lies exactly on a peak whose slopes drop `slope` per unit across."""
    w = depth / slope
    cap = (f"M{f(x)} {f(top)} L{f(x + w)} {f(top + depth)} Q{f(x + w * 0.6)} {f(top + depth * 0.62)} {f(x + w * 0.3)} {f(top + depth * 0.9)} "
           f"Q{f(x + w * 0.05)} {f(top + depth * 0.6)} {f(x - w * 0.25)} {f(top + depth * 0.85)} Q{f(x - w * 0.6)} {f(top + depth * 0.6)} "
           f"{f(x - w)} {f(top + depth)} Z")
    right = (f"M{f(x)} {f(top)} L{f(x + w)} {f(top + depth)} Q{f(x + w * 0.6)} {f(top + depth * 0.62)} "
             f"{f(x + w * 0.3)} {f(top + depth * 0.9)} Q{f(x + w * 0.15)} {f(top + depth * 0.4)} {f(x)} {f(top)} Z")
    return path(cap, snow) + path(right, shade, extra='opacity="0.3"')


def flappy_b(e):
    t = THEMES[e]
    h = FL_H["b"]
    hills = [(40, 2, 0.0), (22, 3, 1.7)]
    body = path(wave_path(FL_W, h - 420, hills, h), t["hill"]) + path(wave_line(FL_W, h - 420, hills), "none", t["hill_d"], 4)
    rnd = random.Random(7 + e)
    for i in range(8):
        x = 64 + i * 128 + rnd.uniform(-30, 30)
        y = h - 380 + rnd.uniform(-40, 40)   # the ground layer hides the lowest 233
        s = rnd.uniform(0.8, 1.2)
        if e == 2:  # date palms
            def tree(xx, y=y, s=s):
                trunk = path(f"M{f(xx)} {f(h)} Q{f(xx + 10 * s)} {f(y + 60)} {f(xx - 4 * s)} {f(y)}", "none", t["soil_d"], 14 * s)
                leaves = "".join(path(f"M{f(xx - 4 * s)} {f(y)} Q{f(xx + dx * s * 0.5)} {f(y - 40 * s)} {f(xx + dx * s)} {f(y + dy * s)}",
                                      "none", t["tree"], 12 * s) for dx, dy in ((-70, 20), (70, 20), (-50, -10), (50, -10), (0, -60)))
                return trunk + leaves + circle(xx - 4 * s, y + 4, 8 * s, "#8D4F16")
            body += wrapped(FL_W, x, 80, tree)
        elif e == 3:  # little houses with lit windows
            def house(xx, y=y, s=s):
                w = 80 * s
                return (rrect(xx - w / 2, y, w, h - y, 6, "#2A2366", "#1A1545", 4)
                        + path(f"M{f(xx - w / 2 - 10)} {f(y + 4)} L{f(xx)} {f(y - 42 * s)} L{f(xx + w / 2 + 10)} {f(y + 4)} Z", "#4B2F7A", "#1A1545", 4)
                        + rrect(xx - 22 * s, y + 24, 18 * s, 20 * s, 3, YELLOW) + rrect(xx + 6 * s, y + 24, 18 * s, 20 * s, 3, "#FFE79A"))
            body += wrapped(FL_W, x, 60, house)
        else:  # round trees
            def tree(xx, y=y, s=s):
                return (rrect(xx - 9 * s, y + 20, 18 * s, h - y, 6, BROWN, BROWN_D, 4)
                        + circle(xx, y, 52 * s, t["tree"], t["tree_d"], 5)
                        + circle(xx - 16 * s, y - 18 * s, 18 * s, t["hill"], extra='opacity="0.55"'))
            body += wrapped(FL_W, x, 70, tree)
    return svg(FL_W, h, body)


def flappy_c(e):
    t = THEMES[e]
    h = FL_H["c"]
    g = GROUND
    body = rrect(-10, g, FL_W + 20, h - g + 10, 0, t["soil"])
    for i in range(0, FL_W, 64):   # diagonal bands, 16 per strip, tile with the strip
        body += path(f"M{i} {g + 26} L{i + 32} {g + 26} L{i} {h} L{i - 32} {h} Z", t["soil_d"], extra='opacity="0.25"')
        body += path(f"M{i + FL_W} {g + 26} L{i + 32 + FL_W} {g + 26} L{i + FL_W} {h} L{i - 32 + FL_W} {h} Z", t["soil_d"], extra='opacity="0.25"')
    body += rrect(-10, g, FL_W + 20, 26, 0, t["grass"])
    body += path(f"M-10 {g} L{FL_W + 10} {g}", "none", t["soil_d"], 4)
    body += rrect(-10, g + 3, FL_W + 20, 8, 0, t["grass_l"], extra='opacity="0.7"')
    tufts = ""
    for i in range(32):
        x = i * 32 + 8
        tufts += path(f"M{x} {g + 1} L{x + 5} {g - 14} L{x + 10} {g + 1} L{x + 15} {g - 9} L{x + 20} {g + 1} Z", t["grass"], t["soil_d"], 2)
    body += tufts
    body += path(f"M-10 {g + 26} L{FL_W + 10} {g + 26}", "none", t["soil_d"], 4)
    rnd = random.Random(50 + e)
    for _ in range(9):
        x = rnd.uniform(0, FL_W)
        col = rnd.choice([RED_L, "#FFD1F0", YELLOW, WHITE]) if e != 3 else "#FFF59D"
        if e == 3:
            body += wrapped(FL_W, x, 10, lambda xx: circle(xx, g - 30, 5, col, extra='opacity="0.9"') + circle(xx, g - 30, 11, col, extra='opacity="0.3"'))
        else:
            body += wrapped(FL_W, x, 10, lambda xx, col=col: circle(xx, g - 8, 7, col, t["soil_d"], 1.5) + circle(xx, g - 8, 2.5, YELLOW_D))
    return svg(FL_W, h, body)


for _e in (1, 2, 3):
    picture(f"flappy/bg{_e}a")(lambda e=_e: flappy_a(e))
    picture(f"flappy/bg{_e}b")(lambda e=_e: flappy_b(e))
    picture(f"flappy/bg{_e}c")(lambda e=_e: flappy_c(e))

for _n in (1, 2, 3, 4):
    picture(f"flappy/bee{_n}")(lambda n=_n: svg(90, 64, bee(n)))


# The gap is 320 high and the pairs must reach from the top of a 1664-high frame to the
# ground line at either end of the gap range, so each post is 1000 long.
@picture("flappy/obstacle")
def obstacle():
    w, h = 120, 1000
    defs = linear("wood", [(0, "#B8742A"), (0.45, "#D9964A"), (1, "#8A5215")], 0, 0, 1, 0)
    body = rrect(10, 40, 100, h - 30, 14, "url(#wood)", BROWN_D, 5)
    for y in range(110, h, 130):
        body += path(f"M22 {y} Q60 {y + 14} 98 {y}", "none", BROWN_D, 3, extra='opacity="0.5"')
    for y in (260, 610):
        body += ellipse(44, y, 10, 16, "#8A5215", BROWN_D, 3)
    body += rrect(24, 50, 12, h - 60, 6, WHITE, extra='opacity="0.22"')
    body += rrect(3, 3, 114, 56, 18, "#D9964A", BROWN_D, 5)
    body += rrect(12, 10, 96, 16, 8, WHITE, extra='opacity="0.35"')
    for x, y, r in ((18, 60, -30), (102, 72, 30), (60, 64, 0)):
        body += ellipse(x, y, 11, 18, GREEN, GREEN_D, 3, extra=f'transform="rotate({r} {x} {y})"')
    return svg(w, h, body, defs)


@picture("flappy/title")
def flappy_title():
    # the pill is wide enough for the title's outline and its raised copy
    w, h = 600, 260
    defs = linear("tp", [(0, "#FFD966"), (1, YELLOW)])
    body = rrect(12, 128, 576, 116, 44, YELLOW_D)
    body += rrect(12, 118, 576, 116, 44, "url(#tp)", YELLOW_D, 6)
    body += rrect(30, 126, 540, 34, 17, WHITE, extra='opacity="0.45"')
    for i in range(7):
        x = 60 + i * 80
        body += f'<polygon points="{pts([(x + 16 * math.cos(math.radians(a)), 200 + 16 * math.sin(math.radians(a))) for a in range(30, 390, 60)])}" fill="{YELLOW_L}" opacity="0.45"/>'
    body += lip_text(300, 174, "Lebah Terbang", 64, WHITE, BROWN_D)
    body += f'<g transform="translate(240 4) scale(1.35)">{bee(1)}</g>'
    return svg(w, h, body, defs)


def tap_hand(x, y, s):
    d = (f"M{f(x)} {f(y)} L{f(x)} {f(y + 46 * s)} L{f(x - 12 * s)} {f(y + 36 * s)} Q{f(x - 22 * s)} {f(y + 34 * s)} {f(x - 18 * s)} {f(y + 46 * s)} "
         f"L{f(x + 2 * s)} {f(y + 74 * s)} L{f(x + 38 * s)} {f(y + 74 * s)} Q{f(x + 46 * s)} {f(y + 56 * s)} {f(x + 44 * s)} {f(y + 36 * s)} "
         f"Q{f(x + 44 * s)} {f(y + 26 * s)} {f(x + 34 * s)} {f(y + 28 * s)} Q{f(x + 30 * s)} {f(y + 20 * s)} {f(x + 22 * s)} {f(y + 24 * s)} "
         f"Q{f(x + 18 * s)} {f(y + 16 * s)} {f(x + 10 * s)} {f(y + 20 * s)} L{f(x + 10 * s)} {f(y)} Q{f(x + 5 * s)} {f(y - 8 * s)} {f(x)} {f(y)} Z")
    return path(d, WHITE, BROWN_D, 4 * s)


@picture("flappy/tap-to-play")
def tap_to_play():
    w, h = 440, 200
    body = circle(220, 46, 30, WHITE, extra='opacity="0.35"') + circle(220, 46, 18, WHITE, extra='opacity="0.6"')
    for a in (-150, -110, -70, -30):
        r = math.radians(a)
        body += path(f"M{f(220 + 38 * math.cos(r))} {f(46 + 38 * math.sin(r))} L{f(220 + 52 * math.cos(r))} {f(46 + 52 * math.sin(r))}", "none", WHITE, 5)
    body += tap_hand(214, 40, 1.2)
    body += text(220, 170, "Ketuk untuk mulai", 42, WHITE, BROWN_D, 8)
    return svg(w, h, body)


@picture("flappy/game-over")
def flappy_game_over():
    w, h = 520, 380
    body = rrect(6, 22, w - 12, h - 26, 28, BROWN_D)
    body += rrect(6, 14, w - 12, h - 26, 28, CREAM, BROWN, 6)
    body += rrect(40, 0, w - 80, 70, 24, RED, RED_D, 5) + rrect(52, 8, w - 104, 22, 11, RED_L, extra='opacity="0.5"')
    body += text(w / 2, 35, "Permainan Selesai", 40)
    # medal slot at (119, 246), number fields at (392, 190) and (392, 296)
    body += text(119, 162, "MEDALI", 24, ORANGE, BROWN_D, 4)
    body += circle(119, 246, 62, CREAM_D, BROWN, 4) + circle(119, 246, 50, "none", "#D9BE8A", 3, extra='stroke-dasharray="6 8"')
    for y, label in ((190, "SKOR"), (296, "TERBAIK")):
        body += text(392, y - 46, label, 24, ORANGE, BROWN_D, 4)
        body += rrect(302, y - 30, 180, 60, 20, CREAM_D, BROWN, 3)
    return svg(w, h, body)


MEDALS = {1: ("#E0924A", "#8A4A12", "#F8C08A"), 2: ("#CFD8DC", "#607D8B", WHITE), 3: (YELLOW, YELLOW_D, YELLOW_L)}


def medal(n):
    fill, dark, light = MEDALS[n]
    body = circle(60, 62, 54, dark) + circle(60, 58, 54, fill, dark, 5)
    body += circle(60, 58, 40, "none", light, 4, extra='opacity="0.8"')
    body += star(60, 60, 28, light, dark, 3.5)
    body += ellipse(40, 32, 16, 8, WHITE, extra='opacity="0.55" transform="rotate(-30 40 32)"')
    return svg(120, 120, body)


for _n in (1, 2, 3):
    picture(f"flappy/medal{_n}")(lambda n=_n: medal(n))


@picture("flappy/play")
def flappy_play():
    w, h = 260, 100
    icon = play_icon(46, 46, 0.8, stroke=GREEN_D) + text(152, 46, "Main Lagi", 38, WHITE, GREEN_D, 7)
    return svg(w, h, button(w, h, GREEN, GREEN_D, GREEN_L, icon, r=26))


# ====================================================================== squirrel jump
for _p, _name in ((0, "tupai"), (1, "tupai1"), (2, "tupai2")):
    picture(f"birdclimb/{_name}")(lambda p=_p: svg(96, 96, squirrel(p)))

# Pictures that the game tints with the floor colour are drawn in white and greys, so the
# tint gives them their colour.
TINT_D, TINT_M, TINT_L = "#5A5A5A", "#C8C8C8", "#FFFFFF"


@picture("birdclimb/wall")
def wall():
    # Sits just outside the screen edge; tall enough for a 1664-high frame.
    w, h = 40, 1800
    body = rrect(0, 0, w, h, 0, "#B0805A")
    for i, y in enumerate(range(0, h, 40)):
        off = 0 if i % 2 else 20
        body += path(f"M0 {y} L{w} {y} M{off} {y} L{off} {y + 40}", "none", "#7A5234", 3)
    return svg(w, h, body)


@picture("birdclimb/wall-bottom")
def wall_bottom():
    w, h = 1024, 120
    body = rrect(0, 0, w, h, 0, BROWN)
    for x in range(0, w, 64):
        body += circle(x + 20, 70, 8, BROWN_D, extra='opacity="0.5"') + circle(x + 50, 96, 6, BROWN_D, extra='opacity="0.4"')
    body += rrect(0, 0, w, 28, 0, GREEN) + rrect(0, 4, w, 8, 0, GREEN_L, extra='opacity="0.7"')
    body += path(f"M0 28 L{w} 28", "none", GREEN_D, 4)
    return svg(w, h, body)


@picture("birdclimb/title")
def climb_title():
    w, h = 600, 240
    body = rrect(30, 100, 540, 124, 44, ORANGE, ORANGE_D, 6) + rrect(50, 110, 500, 30, 15, ORANGE_L, extra='opacity="0.5"')
    body += lip_text(300, 160, "Tupai Lompat", 78, WHITE, BROWN_D)
    body += f'<g transform="translate(248 0) scale(1.1)">{squirrel(1)}</g>'
    for x, y in ((70, 60), (530, 56), (110, 26)):
        body += star(x, y, 16, YELLOW, YELLOW_D, 3)
    return svg(w, h, body)


@picture("birdclimb/play")
def climb_play():
    w, h = 260, 110
    icon = play_icon(66, 51, 1.05, stroke=ORANGE_D) + text(162, 51, "Main", 48, WHITE, ORANGE_D, 8)
    return svg(w, h, button(w, h, ORANGE, ORANGE_D, ORANGE_L, icon, r=28))


# A thorn on the left wall points right; its base stands on x = 0. Groups stack them 80 apart.
@picture("birdclimb/duri")
def duri():
    # A cluster of three curved spikes growing out of a knot on the wall (the left edge); the
    # game tints it with the floor's colour, so it is drawn in greys. The outline is traced
    # from it (tools/make_outlines.py).
    w, h = 90, 80
    def spike(y0, y1, tip):
        # full near the knot, narrowing to a sharp point
        return (f"M6 {f(y0)} Q{f(tip[0] * 0.5)} {f(y0 + 3)} {f(tip[0])} {f(tip[1])} "
                f"Q{f(tip[0] * 0.5)} {f(y1 - 3)} 6 {f(y1)} Z")

    def shine(y0, y1, tip):
        mid = (y0 + y1) / 2
        return (f"M8 {f(y0 + 4)} Q{f(tip[0] * 0.5)} {f(y0 + 6)} {f(tip[0] - 4)} {f(tip[1] + (tip[1] - mid) * -0.04)} "
                f"Q{f(tip[0] * 0.45)} {f(mid - 2)} 8 {f(mid)} Z")

    spikes = [(2, 36, (68, 8)), (44, 78, (68, 72)), (18, 62, (88, 40))]
    body = ""
    for y0, y1, tip in spikes:
        body += path(spike(y0, y1, tip), "#B4B4B4", TINT_D, 4)
        body += path(shine(y0, y1, tip), TINT_L, extra='opacity="0.75"')
    body += ellipse(6, 40, 6, 32, "#8C8C8C", TINT_D, 4)
    body += ellipse(5, 30, 2, 8, TINT_L, extra='opacity="0.7"')
    return svg(w, h, body)


@picture("birdclimb/gem")
def gem():
    w = 56
    outer = [(16, 6), (40, 6), (52, 20), (28, 52), (4, 20)]
    body = f'<polygon points="{pts(outer)}" fill="{SKY}" stroke="{BLUE_D}" stroke-width="4" stroke-linejoin="round"/>'
    body += f'<polygon points="{pts([(16, 6), (40, 6), (34, 20), (22, 20)])}" fill="{SKY_L}"/>'
    body += f'<polygon points="{pts([(4, 20), (22, 20), (28, 52)])}" fill="{BLUE}" opacity="0.6"/>'
    body += f'<polygon points="{pts([(34, 20), (52, 20), (28, 52)])}" fill="{BLUE_L}" opacity="0.7"/>'
    body += circle(18, 13, 3, WHITE)
    return svg(w, w, body)


picture("birdclimb/square")(lambda: svg(24, 24, rrect(3, 3, 18, 18, 5, YELLOW, ORANGE_D, 3)))


@picture("birdclimb/game-over")
def climb_game_over():
    w, h = 480, 120
    return svg(w, h, lip_text(w / 2, 56, "Selesai!", 96, TINT_L, TINT_D))


def tint_button(icon):
    # The game tints these with the floor's colour, so the gloss is drawn in greys: a shaded
    # face, a bright shine and a dark lip that take the tint's hue.
    w, h = 120, 126
    defs = linear("tb", [(0, "#E2E2E2"), (1, "#A4A4A4")])
    body = button(w, h, "url(#tb)", "#505050", WHITE, "", r=28)
    body += rrect(14, 10, w - 28, 30, 14, WHITE, extra='opacity="0.55"')
    return svg(w, h, body + icon, defs)


picture("birdclimb/home")(lambda: tint_button(home_icon(60, 58, 1.2, WHITE, "#505050")))
picture("birdclimb/replay")(lambda: tint_button(replay_icon(60, 59, 1.2, WHITE, "#505050")))


# ====================================================================== soccer
SO_TOP = 550 + BG_Y   # the pitch picture starts at design y 550


@picture("soccer/bg")
def soccer_bg():
    # a small stadium under a bright sky: floodlights, a roofed stand whose rows darken
    # towards the back, cheering onlookers with flags, and the advertising boards
    defs = linear("ssky", [(0, "#3FB6FF"), (0.8, "#BFEAFF"), (1, "#E3F6FF")])
    defs += linear("stand", [(0, "#5D4037"), (1, "#A1887F")])
    defs += linear("roof", [(0, "#ECEFF1"), (1, "#90A4AE")])
    body = rrect(0, 0, BG_W, SO_TOP, 0, "url(#ssky)")
    for x, y, s in ((200, 60, 1.0), (900, 40, 0.8), (1450, 80, 1.1)):
        body += cloud(x, y + 6, s, "#9FD8F5", 0.5) + cloud(x, y, s)
    for x in (90, BG_W - 90):   # floodlight towers
        body += rrect(x - 8, 30, 16, 200, 4, "#78909C", "#37474F", 3)
        body += rrect(x - 46, 10, 92, 44, 8, "#455A64", "#263238", 4)
        for i in range(4):
            body += circle(x - 33 + i * 22, 32, 8, "#FFFDE7", "#FFE082", 2)
        body += circle(x, 32, 70, "#FFFDE7", extra='opacity="0.25"')
    rnd = random.Random(5)
    cols = [RED, YELLOW, GREEN, SKY, ORANGE, BLUE, WHITE]
    top = 170
    body += rrect(0, top, BG_W, SO_TOP - top, 0, "url(#stand)")
    for row in range(6):
        y = top + 16 + row * 50
        shade = 0.35 - row * 0.05   # the back rows lie in the roof's shadow
        body += rrect(0, y + 30, BG_W, 20, 0, "#6D4C41")
        body += rrect(0, y + 30, BG_W, 4, 0, "#BCAAA4", extra='opacity="0.6"')
        for x in range(10, BG_W, 34):
            c = rnd.choice(cols)
            xx = x + rnd.uniform(-4, 4)
            cheer = rnd.random() < 0.25
            if cheer:   # arms up
                body += path(f"M{f(xx - 10)} {y + 14} L{f(xx - 16)} {y - 8} M{f(xx + 10)} {y + 14} L{f(xx + 16)} {y - 8}",
                             "none", c, 6)
            body += rrect(xx - 12, y + 10, 24, 26, 8, c) + rrect(xx - 9, y + 12, 8, 10, 4, WHITE, extra='opacity="0.35"')
            body += circle(xx, y + 2, 10, rnd.choice(["#F6C89F", "#C98B5A", "#8D5524"]))
        body += rrect(0, y - 14, BG_W, 64, 0, "#000000", extra=f'opacity="{f(max(shade, 0))}"')
    for x in (260, 700, 1150, 1530):   # flags waved in the crowd
        c = rnd.choice([RED, YELLOW, GREEN, BLUE])
        body += path(f"M{x} 380 L{x} 300", "none", "#5D4037", 4)
        body += path(f"M{x} 300 Q{x + 30} 290 {x + 56} 304 Q{x + 30} 318 {x} 330 Z", c, BROWN_D, 3)
    # the roof over the stand, with its shadow
    body += path(f"M0 {top - 30} L{BG_W} {top - 30} L{BG_W} {top + 6} L0 {top + 6} Z", "url(#roof)", "#546E7A", 4)
    body += rrect(0, top + 6, BG_W, 22, 0, "#000000", extra='opacity="0.25"')
    for x in range(0, BG_W + 1, 190):
        body += rrect(x - 5, top + 6, 10, 60, 3, "#90A4AE", "#455A64", 2)
    # boards along the pitch
    by = SO_TOP - 80
    body += rrect(0, by, BG_W, 60, 0, WHITE) + path(f"M0 {by} L{BG_W} {by} M0 {by + 60} L{BG_W} {by + 60}", "none", "#455A64", 4)
    for i, x in enumerate(range(0, BG_W, 285)):
        c, d = ((GREEN, GREEN_D), (ORANGE, ORANGE_D), (BLUE, BLUE_D))[i % 3]
        body += rrect(x + 8, by + 6, 269, 48, 10, c, d, 3)
        body += rrect(x + 14, by + 9, 257, 16, 8, WHITE, extra='opacity="0.3"')
        body += text(x + 142, by + 30, ("Ayo Main!", "Hebat!", "Semangat!")[i % 3], 30, WHITE, d, 5)
    body += rrect(0, by + 60, BG_W, SO_TOP - by - 60 + 2, 0, "#3FAE4A")
    body += rrect(0, by + 60, BG_W, 6, 0, "#000000", extra='opacity="0.15"')
    return svg(BG_W, BG_H, body, defs)


@picture("soccer/tanah")
def tanah():
    # The ground's body is the picture: its top is the pitch surface at design y 550.
    w, h = BG_W, 330
    body = rrect(0, 0, w, h, 0, "#37A843")
    for x in range(0, w, 120):
        body += path(f"M{x} 0 L{x + 60} 0 L{x + 30} {h} L{x - 30} {h} Z", "#48BE55", extra='opacity="0.7"')
    body += rrect(0, 0, w, 8, 0, WHITE, extra='opacity="0.9"')
    body += path(f"M{w / 2} 8 L{w / 2} {h}", "none", WHITE, 6, extra='opacity="0.75"')
    body += ellipse(w / 2, 120, 200, 70, "none", WHITE, 6, extra='opacity="0.75"')
    return svg(w, h, body)


# The left goal, seen from the side, mouth to the right. Its goal-line sensor stands at
# (96, 112) top-down, 200 high, so the mouth runs from y 12 to 212 behind the front post.
GOAL_W, GOAL_H = 112, 216


@picture("soccer/gawang1")
def gawang1():
    body = path("M10 10 L100 10 L100 214 L10 214 Z", "#FFFFFF", extra='opacity="0.18"')
    mesh = ""
    for x in range(22, 100, 14):
        mesh += f"M{x} 12 L{x} 212 "
    for y in range(24, 212, 14):
        mesh += f"M12 {y} L98 {y} "
    body += path(mesh, "none", WHITE, 2, extra='opacity="0.55"')
    body += rrect(0, 0, 112, 14, 7, WHITE, "#90A4AE", 3)          # crossbar
    body += rrect(0, 0, 14, 216, 7, WHITE, "#90A4AE", 3)          # back post
    body += rrect(98, 0, 14, 216, 7, WHITE, "#90A4AE", 3)         # front post
    body += rrect(100, 2, 4, 210, 2, "#CFD8DC")
    return svg(GOAL_W, GOAL_H, body)


picture("soccer/bola")(lambda: svg(52, 52, soccerball(26, 26, 24, "sob")))
picture("soccer/player1")(lambda: svg(92, 150, player(1)))
picture("soccer/player2")(lambda: svg(92, 150, player(2)))
picture("soccer/player")(lambda: svg(36, 30, path("M4 4 L32 4 L18 26 Z", YELLOW, BROWN_D, 4)))


@picture("soccer/panah")
def panah():
    # anchor (0, 0.5) on the ball: the shaft starts clear of the ball's edge
    body = path("M34 20 L104 20", "none", BROWN_D, 14) + path("M100 4 L136 20 L100 36 Z", YELLOW, BROWN_D, 4)
    body += path("M36 20 L102 20", "none", YELLOW, 7)
    return svg(140, 40, body)


def burst(size, n, fill, stroke, inner):
    c = size / 2
    p = star_points(c, c, c - 3, c * 0.48, n, -90)
    return (f'<polygon points="{pts(p)}" fill="{fill}" stroke="{stroke}" stroke-width="3" stroke-linejoin="round"/>'
            + circle(c, c, c * 0.3, inner))


picture("soccer/kick")(lambda: svg(44, 44, burst(44, 7, YELLOW_L, ORANGE, WHITE)))
picture("soccer/bentur")(lambda: svg(90, 90, burst(90, 9, WHITE, YELLOW_D, YELLOW_L)))


@picture("soccer/bayang")
def bayang():
    defs = linear("fade", [(0, WHITE), (0.5, WHITE), (1, WHITE)])
    defs += ('<linearGradient id="v" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff" stop-opacity="0"/>'
             '<stop offset="0.5" stop-color="#fff" stop-opacity="0.8"/><stop offset="1" stop-color="#fff" stop-opacity="0"/></linearGradient>')
    return svg(64, 32, rrect(0, 0, 64, 32, 0, "url(#v)"), defs)


def arrow_icon(cx, cy, direction):
    s = 1 if direction == "right" else -1
    p = [(cx - 22 * s, cy - 10), (cx + 2 * s, cy - 10), (cx + 2 * s, cy - 24), (cx + 28 * s, cy), (cx + 2 * s, cy + 24), (cx + 2 * s, cy + 10), (cx - 22 * s, cy + 10)]
    return f'<polygon points="{pts(p)}" fill="{WHITE}" stroke="{BLUE_D}" stroke-width="5" stroke-linejoin="round"/>'


def round_button(fill, dark, light, icon, label=""):
    w = 112
    body = circle(56, 59, 52, dark) + circle(56, 53, 52, fill, dark, 5)
    body += ellipse(56, 30, 36, 18, light, extra='opacity="0.45"')
    body += icon
    if label:
        body += text(56, 84, label, 17, WHITE, dark, 4)
    return svg(w, w, body)


picture("soccer/b_kiri")(lambda: round_button(SKY, BLUE_D, SKY_L, arrow_icon(56, 52, "left")))
picture("soccer/b_kanan")(lambda: round_button(SKY, BLUE_D, SKY_L, arrow_icon(56, 52, "right")))


@picture("soccer/b_sundul")
def b_sundul():
    p = [(56, 16), (80, 42), (66, 42), (66, 64), (46, 64), (46, 42), (32, 42)]
    icon = f'<polygon points="{pts(p)}" fill="{WHITE}" stroke="{GREEN_D}" stroke-width="5" stroke-linejoin="round"/>'
    return round_button(GREEN, GREEN_D, GREEN_L, icon, "SUNDUL")


@picture("soccer/b_tendang")
def b_tendang():
    boot = path("M30 28 L46 28 L48 46 Q64 48 74 56 Q78 64 70 66 L32 66 Q26 66 28 58 Z", WHITE, ORANGE_D, 4)
    icon = boot + soccerball(82, 40, 13, "tb")
    return round_button(ORANGE, ORANGE_D, ORANGE_L, icon, "TENDANG")


def write(only):
    done = 0
    for name, fn in sorted(PICTURES.items()):
        if only and name.split("/")[0] not in only:
            continue
        out = os.path.join(HERE, name + ".svg")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        data = fn()
        old = open(out).read() if os.path.exists(out) else None
        if data != old:  # unchanged sources keep their time stamp, so render_art.sh skips them
            with open(out, "w") as fh:
                fh.write(data)
            done += 1
    print(f"{done} sources written")


if __name__ == "__main__":
    write(set(sys.argv[1:]))
