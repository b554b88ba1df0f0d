#!/usr/bin/env python3
"""Writes the SVG sources of the subject icons and of the question pictures.

    art/pictures/mapel/icon_<subject>.svg     150 x 150, one per subject
    art/pictures/soal/gambar/<name>.svg       440 x 260, named by the question sources

tools/render_art.sh turns every SVG under art/pictures into assets/<path>.png.
Run this script again after changing a drawing; the SVGs it writes are kept in
the tree so the pictures can also be edited by hand.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.dirname(HERE)

# Only the palette is shared: the shapes below write their numbers as given, not through
# svg_common.f(), and leave the stroke out when there is none.
sys.path.insert(0, PICTURES)
from svg_common import (  # noqa: E402
    BLUE, BLUE_D, BLUE_L, BROWN, BROWN_D, CREAM, CREAM_D, GREEN, GREEN_D, GREEN_L,
    ORANGE, ORANGE_D, ORANGE_L, RED, RED_D, RED_L, SKY, SKY_D, SKY_L, TEXT, WHITE,
    YELLOW, YELLOW_D, YELLOW_L,
)

BROWN_L = "#C98B45"
GREY, GREY_D, GREY_L = "#B8B2A6", "#7A7368", "#E4DFD5"
DARK = "#2B2B33"

ICON = 150
PIC_W, PIC_H = 440, 260


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}"><defs>{defs}</defs>{body}</svg>\n')


def grad(gid, top, bottom, x2=0, y2=1):
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            f'</linearGradient>')


def rrect(x, y, w, h, r, fill, stroke=None, sw=5, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}"{s} {extra}/>'


def path(d, fill, stroke=None, sw=5, extra=""):
    s = (f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"'
         if stroke else "")
    return f'<path d="{d}" fill="{fill}"{s} {extra}/>'


def circle(cx, cy, r, fill, stroke=None, sw=5, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"{s} {extra}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=5, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}"{s} {extra}/>'


def shine(x, y, w, h, r):
    """The soft highlight across the top of a rounded shape."""
    return rrect(x, y, w, h, r, WHITE, extra='opacity="0.28"')


_masks = [0]


def crescent(cx, cy, r, fill, stroke, sw=4, cut=0.62, tilt=0.45):
    """A crescent opening to the upper right: a disc with a shifted disc taken out.
    The outline is the same shape grown by half the stroke width."""
    ox, oy = cx + r * cut * 0.8, cy - r * cut * tilt
    ir = r * 0.84
    _masks[0] += 1
    m = f"cr{_masks[0]}"

    def mask(mid, outer, inner):
        return (f'<mask id="{mid}"><circle cx="{cx}" cy="{cy}" r="{outer}" fill="white"/>'
                f'<circle cx="{ox:.1f}" cy="{oy:.1f}" r="{inner}" fill="black"/></mask>')
    return (mask(m + "o", r + sw / 2, ir - sw / 2) + mask(m + "i", r - sw / 2, ir + sw / 2)
            + f'<circle cx="{cx}" cy="{cy}" r="{r + sw / 2}" fill="{stroke}" mask="url(#{m}o)"/>'
            + f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" mask="url(#{m}i)"/>')


def star(cx, cy, r, fill, stroke=None, sw=3, points=5, inner=0.45):
    import math
    pts = []
    for k in range(points * 2):
        rr = r if k % 2 == 0 else r * inner
        a = -math.pi / 2 + k * math.pi / points
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return path("M" + " L".join(pts) + " Z", fill, stroke, sw)


# ---------------------------------------------------------------- icons
def icon(top, bottom, edge, body, extra_defs=""):
    """Rounded tile in the subject's colour with the symbol on it."""
    gid = "t"
    defs = grad(gid, top, bottom) + extra_defs
    tile = (rrect(5, 9, 140, 136, 28, edge)                       # the lip under the tile
            + rrect(5, 5, 140, 134, 28, f"url(#{gid})", edge, 5)
            + shine(16, 12, 118, 40, 20))
    return svg(ICON, ICON, tile + body, defs)


def icon_shalat():
    # a prayer mat with its arch, seen from above
    mat = (rrect(38, 26, 74, 102, 12, RED, RED_D, 5)
           + path("M50,118 L50,62 Q50,40 75,36 Q100,40 100,62 L100,118 Z", YELLOW, YELLOW_D, 4)
           + path("M58,112 L58,66 Q58,50 75,47 Q92,50 92,66 L92,112 Z", RED_L, None)
           + circle(75, 30, 0, WHITE))
    fringe = "".join(rrect(42 + 10 * k, 126, 4, 10, 2, YELLOW_D) for k in range(7))
    return icon(GREEN_L, GREEN, GREEN_D, fringe + mat
                + star(75, 80, 12, YELLOW, YELLOW_D, 3))


def icon_tauhid():
    # crescent and star: the one God, the faith
    return icon(SKY_L, BLUE, BLUE_D,
                crescent(70, 78, 44, YELLOW, YELLOW_D, 5)
                + star(104, 52, 17, YELLOW_L, YELLOW_D, 4))


def icon_wudhu():
    # a big water drop with two small ones
    drop = "M75,24 C95,52 112,72 112,94 A37,37 0 0,1 38,94 C38,72 55,52 75,24 Z"
    return icon(SKY_L, SKY, SKY_D,
                path(drop, WHITE, BLUE_D, 5)
                + path("M75,40 C90,60 102,76 102,94 A27,27 0 0,1 48,94 C48,76 60,60 75,40 Z",
                       BLUE_L, None)
                + ellipse(62, 92, 7, 12, WHITE, extra='opacity="0.8"')
                + path("M116,40 C122,48 126,54 126,59 A10,10 0 0,1 106,59 C106,54 110,48 116,40 Z",
                       WHITE, BLUE_D, 3)
                + path("M32,46 C37,53 40,58 40,62 A8,8 0 0,1 24,62 C24,58 27,53 32,46 Z",
                       WHITE, BLUE_D, 3))


def icon_puasa():
    # a crescent over a bowl of dates: breaking the fast at dusk
    dates = "".join(ellipse(x, y, 11, 16, BROWN, BROWN_D, 3, f'transform="rotate({a} {x} {y})"')
                    + ellipse(x - 3, y - 6, 3, 6, BROWN_L, extra=f'transform="rotate({a} {x} {y})"')
                    for x, y, a in ((58, 92, -30), (75, 88, 0), (92, 92, 30)))
    bowl = path("M30,98 L120,98 Q116,132 75,132 Q34,132 30,98 Z", CREAM, BROWN_D, 5)
    return icon(ORANGE_L, ORANGE, ORANGE_D,
                crescent(62, 44, 22, YELLOW_L, YELLOW_D, 4) + star(102, 36, 10, WHITE, YELLOW_D, 3)
                + dates + bowl + rrect(44, 104, 62, 6, 3, WHITE, extra='opacity="0.6"'))


def icon_zakat():
    # a sack of rice and a gold coin
    sack = path("M48,58 Q40,80 40,100 Q40,130 75,130 Q110,130 110,100 Q110,80 102,58 Z",
                CREAM, BROWN, 5)
    neck = path("M56,58 Q75,48 94,58 L98,42 Q75,34 52,42 Z", CREAM_D, BROWN, 5)
    tie = rrect(50, 54, 50, 9, 4, RED, RED_D, 3)
    grains = "".join(ellipse(x, y, 4, 2.5, WHITE, GREY_D, 1.5) for x, y in
                     ((62, 36), (72, 32), (82, 35), (90, 38), (67, 40), (78, 40)))
    coin = (circle(108, 108, 22, YELLOW, YELLOW_D, 5) + circle(108, 108, 13, YELLOW_L, None)
            + star(108, 108, 8, YELLOW_D))
    return icon(GREEN_L, GREEN, GREEN_D, grains + neck + sack + tie + coin)


def icon_fiqih():
    # an open book of rules with a bookmark
    left = path("M75,48 Q52,36 26,42 L26,118 Q52,110 75,122 Z", WHITE, BROWN_D, 5)
    right = path("M75,48 Q98,36 124,42 L124,118 Q98,110 75,122 Z", CREAM, BROWN_D, 5)
    lines = "".join(path(f"M{a},{y} Q{(a + b) / 2},{y - 4} {b},{y}", "none", GREY, 3)
                    for y in (62, 76, 90, 104) for a, b in ((34, 66), (84, 116)))
    mark = path("M100,40 L112,40 L112,66 L106,60 L100,66 Z", RED, RED_D, 3)
    cover = path("M20,48 L20,124 Q48,116 75,128 Q102,116 130,124 L130,48", "none", BROWN, 6)
    return icon(YELLOW_L, YELLOW, YELLOW_D, cover + left + right + lines + mark)


def icon_sejarah():
    # a rolled scroll with a small dome drawn on it
    paper = rrect(36, 34, 78, 84, 6, CREAM, BROWN_D, 5)
    rolls = (rrect(28, 26, 94, 16, 8, CREAM_D, BROWN_D, 5)
             + rrect(28, 112, 94, 16, 8, CREAM_D, BROWN_D, 5))
    dome = (path("M58,92 L58,78 Q58,62 75,58 Q92,62 92,78 L92,92 Z", GREEN, GREEN_D, 4)
            + rrect(52, 90, 46, 10, 3, BROWN_L, BROWN_D, 3)
            + path("M75,58 L75,50", "none", GREEN_D, 3) + circle(75, 48, 3, YELLOW))
    return icon(BROWN_L, BROWN, BROWN_D, paper + rolls + dome)


def icon_haji():
    # the Ka'bah with its golden band
    top = path("M30,52 L75,38 L120,52 L75,66 Z", "#4A4A55", DARK, 4)
    left = path("M30,52 L75,66 L75,126 L30,110 Z", DARK, DARK, 4)
    right = path("M75,66 L120,52 L120,110 L75,126 Z", "#3A3A44", DARK, 4)
    band = (path("M30,64 L75,78 L75,88 L30,74 Z", YELLOW, YELLOW_D, 2)
            + path("M75,78 L120,64 L120,74 L75,88 Z", YELLOW, YELLOW_D, 2))
    door = path("M92,86 L106,82 L106,108 L92,113 Z", YELLOW_D, YELLOW_D, 2)
    return icon(SKY_L, SKY, SKY_D, top + left + right + band + door)


PURPLE_L, PURPLE, PURPLE_D = "#C5B3F0", "#8E6BD8", "#4F2E9A"
PINK_L, PINK, PINK_D = "#FFC7DA", "#F06292", "#A8174F"
ARABIC = 'font-family="Noto Sans Arabic UI" font-weight="bold"'


def icon_quran_hadis():
    # the Qur'an open on its wooden stand, with a star above
    stand = (path("M34,118 L116,118 L100,132 L50,132 Z", BROWN, BROWN_D, 4)
             + path("M50,132 L40,140 M100,132 L110,140", "none", BROWN_D, 5))
    left = path("M75,56 Q54,44 28,50 L28,114 Q54,106 75,120 Z", WHITE, BROWN_D, 4)
    right = path("M75,56 Q96,44 122,50 L122,114 Q96,106 75,120 Z", CREAM, BROWN_D, 4)
    cover = path("M22,54 L22,120 Q50,112 75,126 Q100,112 128,120 L128,54", "none", GREEN_D, 6)
    lines = "".join(path(f"M{a},{y} Q{(a + b) / 2},{y - 3} {b},{y}", "none", GREEN, 3)
                    for y in (70, 82, 94, 104) for a, b in ((36, 66), (84, 114)))
    return icon(PURPLE_L, PURPLE, PURPLE_D, stand + cover + left + right + lines
                + star(75, 30, 13, YELLOW, YELLOW_D, 3))


def icon_akhlak():
    # a heart held in two open hands: a kind heart and good deeds
    heart = path("M75,110 C40,86 34,66 40,52 C47,36 68,36 75,52 C82,36 103,36 110,52 "
                 "C116,66 110,86 75,110 Z", RED, RED_D, 5)
    gloss = ellipse(56, 56, 8, 5, WHITE, extra='opacity="0.6" transform="rotate(-35 56 56)"')
    hands = (path("M18,96 Q30,122 60,126 L75,126 L75,116 Q50,112 34,92 Z", "#F5C9A0", BROWN_D, 4)
             + path("M132,96 Q120,122 90,126 L75,126 L75,116 Q100,112 116,92 Z", "#F5C9A0",
                    BROWN_D, 4))
    sparks = star(118, 30, 9, YELLOW_L, YELLOW_D, 3) + star(32, 34, 7, YELLOW_L, YELLOW_D, 3)
    return icon(PINK_L, PINK, PINK_D, heart + gloss + hands + sparks)


ICONS = {
    "shalat": icon_shalat, "tauhid": icon_tauhid, "wudhu": icon_wudhu, "puasa": icon_puasa,
    "zakat": icon_zakat, "fiqih": icon_fiqih, "sejarah_islam": icon_sejarah, "haji": icon_haji,
    "quran_hadis": icon_quran_hadis, "akhlak": icon_akhlak,
}


# ---------------------------------------------------------------- question pictures
def frame(body, sky_top, sky_bottom, defs=""):
    """A picture card: rounded corners, the scene clipped inside, a brown border."""
    d = (grad("sky", sky_top, sky_bottom) + defs
         + f'<clipPath id="card"><rect x="4" y="4" width="{PIC_W - 8}" height="{PIC_H - 8}" '
           f'rx="22"/></clipPath>')
    return svg(PIC_W, PIC_H,
               f'<g clip-path="url(#card)"><rect width="{PIC_W}" height="{PIC_H}" fill="url(#sky)"/>'
               + body + '</g>'
               + rrect(4, 4, PIC_W - 8, PIC_H - 8, 22, "none", BROWN_D, 6), d)


def ground(y, fill, edge):
    return path(f"M0,{y} Q110,{y - 14} 220,{y} T440,{y} L440,260 L0,260 Z", fill, edge, 4)


def cloud(x, y, s=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})">'
            + ellipse(0, 0, 34, 16, WHITE) + ellipse(-22, 4, 20, 12, WHITE)
            + ellipse(24, 5, 22, 12, WHITE) + ellipse(4, -10, 20, 14, WHITE) + '</g>')


def mosque(cx, base, s, dome_fill, dome_edge, wall=CREAM, minaret=True):
    """A mosque: hall with arched doors, a big onion dome and a minaret."""
    g = [f'<g transform="translate({cx} {base}) scale({s})">']
    if minaret:
        g += [rrect(86, -150, 22, 150, 4, wall, BROWN_D, 4),
              rrect(80, -112, 34, 10, 4, wall, BROWN_D, 4),
              path("M84,-150 Q97,-186 110,-150 Z", dome_fill, dome_edge, 4),
              path("M97,-186 L97,-198", "none", YELLOW_D, 3), circle(97, -200, 4, YELLOW)]
    g += [rrect(-80, -80, 160, 80, 6, wall, BROWN_D, 4),
          rrect(-56, -96, 112, 20, 4, wall, BROWN_D, 4),
          path("M-46,-96 Q-50,-150 0,-166 Q50,-150 46,-96 Z", dome_fill, dome_edge, 4),
          path("M-24,-116 Q-22,-146 0,-154", "none", WHITE, 5, 'opacity="0.45"'),
          path("M0,-166 L0,-180", "none", YELLOW_D, 3), circle(0, -183, 5, YELLOW)]
    for dx in (-50, 0, 50):
        w = 26 if dx == 0 else 20
        h = 50 if dx == 0 else 38
        g.append(path(f"M{dx - w / 2},0 L{dx - w / 2},{-h + w / 2} A{w / 2},{w / 2} 0 0,1 "
                      f"{dx + w / 2},{-h + w / 2} L{dx + w / 2},0 Z", GREEN_D, BROWN_D, 3))
    g.append('</g>')
    return "".join(g)


def pic_shalat_maghrib():
    sun = circle(220, 196, 46, YELLOW, ORANGE_D, 4) + circle(206, 182, 14, YELLOW_L)
    rays = "".join(path(f"M{220 + 70 * c},{196 - 70 * s} L{220 + 88 * c},{196 - 88 * s}",
                        "none", YELLOW_L, 6)
                   for c, s in ((-1, 0), (-0.71, 0.71), (0, 1), (0.71, 0.71), (1, 0)))
    hills = (path("M0,200 Q90,170 180,196 Q260,214 330,188 Q390,170 440,186 L440,260 L0,260 Z",
                  "#7A3E5A", "#4E2238", 4)
             + path("M0,226 Q120,204 240,224 T440,218 L440,260 L0,260 Z", "#4E2238", "#2E1222", 4))
    birds = "".join(path(f"M{x},{y} q8,-8 16,0 q8,-8 16,0", "none", "#4E2238", 3)
                    for x, y in ((96, 70), (130, 92), (300, 60)))
    return frame(rays + sun + hills + birds, "#FF7B54", "#FFD27A")


def pic_shalat_masjid():
    return frame(cloud(80, 56) + cloud(350, 44, 0.8) + ground(222, GREEN, GREEN_D)
                 + mosque(200, 226, 1.0, GREEN, GREEN_D), SKY, SKY_L)


def pic_tauhid_alam():
    # day on the left, night on the right: the sun, the moon and the stars
    night = (f'<rect x="220" y="0" width="220" height="260" fill="url(#night)"/>')
    sun = circle(110, 100, 40, YELLOW, ORANGE_D, 4) + "".join(
        path(f"M{110 + 52 * c:.1f},{100 + 52 * s:.1f} L{110 + 68 * c:.1f},{100 + 68 * s:.1f}",
             "none", ORANGE, 6)
        for c, s in ((1, 0), (0.71, 0.71), (0, 1), (-0.71, 0.71), (-1, 0), (-0.71, -0.71),
                     (0, -1), (0.71, -0.71)))
    moon = crescent(320, 96, 36, YELLOW_L, YELLOW_D, 4)
    stars = "".join(star(x, y, r, WHITE, YELLOW_D, 2) for x, y, r in
                    ((260, 50, 9), (390, 60, 11), (372, 150, 8), (262, 150, 7), (410, 120, 6)))
    land = (path("M0,214 Q110,196 220,214 L220,260 L0,260 Z", GREEN, GREEN_D, 4)
            + path("M220,214 Q330,196 440,214 L440,260 L220,260 Z", GREEN_D, "#045210", 4))
    return frame(night + cloud(70, 190, 0.7) + sun + moon + stars + land, SKY, SKY_L,
                 grad("night", "#1B2A5C", "#3B4F9A"))


def pic_tauhid_alquran():
    # the Qur'an open on a wooden stand (rehal)
    stand = (path("M110,200 L330,200 L290,236 L150,236 Z", BROWN, BROWN_D, 5)
             + path("M150,236 L120,250 M290,236 L320,250", "none", BROWN_D, 8))
    left = path("M220,92 Q170,70 110,80 L110,196 Q170,186 220,206 Z", WHITE, BROWN_D, 5)
    right = path("M220,92 Q270,70 330,80 L330,196 Q270,186 220,206 Z", CREAM, BROWN_D, 5)
    border = (path("M126,96 Q170,88 208,104 L208,186 Q170,172 126,180 Z", "none", GREEN, 4)
              + path("M314,96 Q270,88 232,104 L232,186 Q270,172 314,180 Z", "none", GREEN, 4))
    lines = "".join(path(f"M{a},{y} Q{(a + b) / 2},{y - 5} {b},{y}", "none", TEXT, 3)
                    for y in (120, 136, 152, 168) for a, b in ((136, 200), (240, 304)))
    cover = path("M100,84 L100,204 Q162,194 220,214 Q278,194 340,204 L340,84", "none", GREEN_D, 8)
    light = "".join(path(f"M220,60 L{x},6", "none", YELLOW_L, 6, 'opacity="0.7"')
                    for x in (150, 190, 220, 250, 290))
    return frame(light + stand + cover + left + right + border + lines
                 + star(220, 52, 14, YELLOW, YELLOW_D, 3), "#DFF6FF", CREAM)


def pic_wudhu_wajah():
    # a child's face; the dashed line marks the part washed in wudhu
    face = (ellipse(220, 140, 86, 100, "#F5C9A0", BROWN_D, 5)
            + path("M134,112 Q140,40 220,36 Q300,40 306,112 Q280,78 220,74 Q160,78 134,112 Z",
                   TEXT, BROWN_D, 4)
            + ellipse(132, 146, 12, 20, "#F5C9A0", BROWN_D, 4)
            + ellipse(308, 146, 12, 20, "#F5C9A0", BROWN_D, 4))
    eyes = (ellipse(188, 138, 9, 12, TEXT) + ellipse(252, 138, 9, 12, TEXT)
            + circle(191, 134, 3, WHITE) + circle(255, 134, 3, WHITE))
    mouth = path("M196,188 Q220,206 244,188", "none", BROWN_D, 5)
    cheeks = ellipse(170, 172, 14, 8, RED_L, extra='opacity="0.7"') + ellipse(
        270, 172, 14, 8, RED_L, extra='opacity="0.7"')
    area = path("M150,108 Q220,70 290,108 Q304,170 270,218 Q220,250 170,218 Q136,170 150,108 Z",
                "none", BLUE, 5, 'stroke-dasharray="12 9"')
    drops = "".join(path(f"M{x},{y} c6,9 10,14 10,19 a10,10 0 0,1 -20,0 c0,-5 4,-10 10,-19 Z",
                         SKY_L, BLUE_D, 3)
                    for x, y in ((70, 60), (380, 80), (60, 170), (372, 180)))
    return frame(face + eyes + cheeks + mouth + area + drops, SKY_L, WHITE)


def pic_wudhu_keran():
    wall = rrect(0, 0, 440, 260, 0, "#E8F4F8") + "".join(
        path(f"M0,{y} L440,{y}", "none", "#C9DEE6", 3) for y in (50, 100, 150, 200)) + "".join(
        path(f"M{x + (25 if (y // 50) % 2 else 0)},{y} L{x + (25 if (y // 50) % 2 else 0)},{y + 50}",
             "none", "#C9DEE6", 3) for y in (0, 50, 100, 150) for x in range(50, 440, 100))
    pipe = (rrect(40, 56, 150, 28, 12, GREY_L, GREY_D, 5)
            + path("M176,56 L236,56 Q256,56 256,76 L256,108 L228,108 L228,86 L176,86 Z",
                   GREY_L, GREY_D, 5)
            + rrect(220, 104, 44, 16, 6, GREY, GREY_D, 4)
            + rrect(186, 32, 40, 16, 8, RED, RED_D, 4) + rrect(201, 46, 10, 12, 3, GREY, GREY_D, 3))
    water = (path("M230,120 Q228,180 236,232 L254,232 Q262,180 258,120 Z", SKY_L, SKY_D, 3,
                  'opacity="0.9"')
             + path("M240,130 Q238,180 242,224", "none", WHITE, 4))
    basin = path("M150,226 L340,226 Q330,258 245,258 Q160,258 150,226 Z", WHITE, GREY_D, 5)
    splash = "".join(circle(x, y, r, SKY_L, SKY_D, 2) for x, y, r in
                     ((212, 220, 5), (278, 216, 6), (196, 206, 4), (294, 204, 4)))
    return frame(wall + pipe + water + basin + splash, "#E8F4F8", "#E8F4F8")


def date_fruit(x, y, a):
    t = f'transform="rotate({a} {x} {y})"'
    return (ellipse(x, y, 20, 32, BROWN, BROWN_D, 4, t)
            + ellipse(x - 7, y - 10, 5, 12, BROWN_L, extra=t + ' opacity="0.8"')
            + path(f"M{x},{y - 32} l0,-6", "none", BROWN_D, 4, t))


def pic_puasa_kurma():
    table = rrect(0, 190, 440, 70, 0, BROWN_L) + path("M0,190 L440,190", "none", BROWN_D, 5)
    plate = (ellipse(220, 196, 170, 40, WHITE, GREY_D, 5)
             + ellipse(220, 192, 130, 26, CREAM, GREY, 3))
    fruits = "".join(date_fruit(x, y, a) for x, y, a in
                     ((140, 170, -50), (180, 160, -20), (220, 156, 0), (260, 160, 20),
                      (300, 170, 50), (200, 186, -80), (244, 186, 80)))
    glass = (path("M360,96 L404,96 L398,190 L366,190 Z", WHITE, GREY_D, 4, 'opacity="0.95"')
             + path("M363,130 L401,130 L398,188 L366,188 Z", SKY_L))
    return frame(table + plate + fruits + glass, "#FFE1B8", CREAM)


def pic_puasa_hilal():
    # dusk: the sun has just set and the sky still glows above the western horizon;
    # the young moon is a thin sliver low over that glow, lit from below like a boat
    glow = ('<linearGradient id="dusk" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#FFB36B" stop-opacity="0"/>'
            '<stop offset="1" stop-color="#FFB36B" stop-opacity="0.9"/></linearGradient>')
    sky_glow = rrect(0, 96, 440, 110, 0, "url(#dusk)")
    stars = "".join(star(x, y, r, WHITE) for x, y, r in ((70, 34, 4), (360, 28, 5), (292, 64, 3)))
    cx, cy, r = 190, 150, 30
    hilal = (f'<mask id="hm"><circle cx="{cx}" cy="{cy}" r="{r}" fill="white"/>'
             f'<circle cx="{cx}" cy="{cy - 6}" r="{r}" fill="black"/></mask>'
             f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{YELLOW_L}" mask="url(#hm)"/>')
    land = (path("M0,200 Q80,190 160,198 Q250,206 330,194 Q390,188 440,196 L440,260 L0,260 Z",
                 "#22304F", "#111A30", 4)
            + mosque(372, 206, 0.32, "#2E3F66", "#111A30", "#2E3F66", minaret=False))
    return frame(sky_glow + stars + hilal + land, "#1B2A5C", "#B8606A", glow)


def pic_zakat_beras():
    floor = rrect(0, 200, 440, 60, 0, CREAM_D)
    sack = (path("M100,90 Q80,140 84,190 Q90,232 170,232 Q250,232 256,190 Q260,140 240,90 Z",
                 CREAM, BROWN, 6)
            + path("M112,92 Q170,74 228,92 L236,64 Q170,48 104,64 Z", CREAM_D, BROWN, 5)
            + rrect(100, 84, 140, 14, 6, RED, RED_D, 4)
            + path("M120,150 Q170,140 220,150", "none", BROWN_L, 4)
            + path("M130,170 L210,170", "none", BROWN_L, 3))
    heap = path("M110,66 Q170,8 230,66 Z", WHITE, GREY, 3)
    grains = "".join(ellipse(x, y, 6, 3.5, WHITE, GREY_D, 1.5,
                             f'transform="rotate({(x * 7) % 60 - 30} {x} {y})"')
                     for x, y in ((140, 56), (156, 44), (172, 36), (188, 46), (204, 56),
                                  (164, 58), (182, 60), (150, 64), (196, 64)))
    bowl = (path("M286,176 L404,176 Q398,232 345,232 Q292,232 286,176 Z", "#7FB3D5", BLUE_D, 5)
            + path("M290,178 Q345,136 400,178 Z", WHITE, GREY, 3)
            + "".join(ellipse(x, y, 5, 3, WHITE, GREY_D, 1.5) for x, y in
                      ((320, 168), (336, 160), (352, 158), (368, 164), (344, 170))))
    return frame(floor + heap + grains + sack + bowl, "#D9F2D0", "#FFF6E0")


def gold_bar(x, y):
    return (path(f"M{x},{y} L{x + 90},{y} L{x + 104},{y + 34} L{x - 14},{y + 34} Z",
                 YELLOW, YELLOW_D, 4)
            + path(f"M{x + 6},{y + 6} L{x + 60},{y + 6}", "none", YELLOW_L, 5))


def pic_zakat_emas():
    cloth = rrect(0, 180, 440, 80, 0, RED) + path("M0,180 L440,180", "none", RED_D, 5)
    bars = gold_bar(80, 180) + gold_bar(200, 180) + gold_bar(140, 146)
    coins = "".join(circle(x, y, 22, YELLOW, YELLOW_D, 4) + circle(x, y, 13, YELLOW_L)
                    + star(x, y, 7, YELLOW_D) for x, y in ((340, 190), (370, 160), (330, 140)))
    sparkle = "".join(star(x, y, r, WHITE, None, 0, 4, 0.25) for x, y, r in
                      ((110, 130, 14), (290, 110, 12), (400, 100, 10), (60, 160, 9)))
    return frame(cloth + bars + coins + sparkle, "#FFF3C4", CREAM)


def pic_fiqih_anjing():
    grass = ground(214, GREEN, GREEN_D)
    body = ellipse(230, 170, 84, 44, "#D9A066", BROWN_D, 5)
    legs = "".join(rrect(x, 188, 22, 44, 10, "#D9A066", BROWN_D, 5) for x in (168, 200, 250, 280))
    tail = path("M310,150 Q350,120 344,96", "none", BROWN_D, 14) + path(
        "M310,150 Q350,120 344,96", "none", "#D9A066", 7)
    head = (ellipse(150, 128, 50, 44, "#D9A066", BROWN_D, 5)
            + path("M112,100 Q90,120 100,160 Q120,150 124,118 Z", BROWN, BROWN_D, 5)
            + path("M182,96 Q210,110 200,150 Q184,140 176,112 Z", BROWN, BROWN_D, 5)
            + ellipse(142, 148, 26, 18, CREAM, BROWN_D, 4)
            + ellipse(134, 138, 9, 7, TEXT) + ellipse(130, 116, 6, 7, TEXT)
            + ellipse(164, 116, 6, 7, TEXT)
            + path("M140,160 Q138,178 148,182", RED, RED_D, 3))
    drops = "".join(path(f"M{x},{y} c4,6 7,10 7,13 a7,7 0 0,1 -14,0 c0,-3 3,-7 7,-13 Z",
                         SKY_L, BLUE_D, 2) for x, y in ((150, 188), (162, 200)))
    return frame(cloud(90, 50, 0.8) + cloud(360, 40) + grass + tail + legs + body + head + drops,
                 SKY, SKY_L)


def pic_fiqih_ikan():
    waves = "".join(path(f"M0,{y} q27,-12 55,0 t55,0 t55,0 t55,0 t55,0 t55,0 t55,0 t55,0",
                         "none", WHITE, 4, 'opacity="0.5"') for y in (50, 220))
    fish = (path("M90,130 Q170,50 280,110 Q300,120 310,130 Q300,140 280,150 Q170,210 90,130 Z",
                 ORANGE, ORANGE_D, 5)
            + path("M300,130 L370,80 Q360,130 370,180 Z", ORANGE, ORANGE_D, 5)
            + path("M180,82 Q210,54 250,96", YELLOW, ORANGE_D, 4)
            + path("M190,176 Q210,200 240,166", YELLOW, ORANGE_D, 4)
            + path("M150,96 Q136,130 150,164", "none", ORANGE_D, 4)
            + "".join(path(f"M{x},112 q10,18 0,36", "none", ORANGE_L, 4)
                      for x in (190, 220, 250))
            + circle(124, 120, 12, WHITE, BROWN_D, 3) + circle(122, 120, 6, TEXT)
            + path("M94,138 Q104,144 112,140", "none", BROWN_D, 3))
    bubbles = "".join(circle(x, y, r, "none", WHITE, 3) for x, y, r in
                      ((70, 90, 8), (56, 64, 5), (80, 44, 6)))
    weeds = "".join(path(f"M{x},260 q-12,-40 0,-70 q12,-30 0,-60", "none", GREEN_D, 8)
                    for x in (390, 412))
    return frame(waves + weeds + bubbles + fish, SKY, BLUE)


def pic_gua_hira():
    hill = (path("M20,260 L150,90 Q176,56 206,70 L420,260 Z", "#B07A44", BROWN_D, 5)
            + path("M150,90 Q176,56 206,70 L240,104 Q200,92 170,110 Z", "#C99A66", None))
    rocks = "".join(ellipse(x, y, rx, ry, "#9A6834", BROWN_D, 3) for x, y, rx, ry in
                    ((120, 200, 22, 10), (290, 200, 26, 12), (220, 230, 18, 8), (340, 240, 20, 8)))
    cave = (path("M168,118 Q180,96 200,104 Q214,112 212,134 L166,134 Z", "#2A1808", BROWN_D, 4)
            + path("M172,134 L210,134", "none", BROWN_D, 4))
    path_up = path("M230,260 Q250,210 220,180 Q200,160 196,136", "none", CREAM_D, 6,
                   'stroke-dasharray="10 10"')
    light = "".join(path(f"M190,112 L{x},10", "none", YELLOW_L, 5, 'opacity="0.6"')
                    for x in (150, 190, 230))
    return frame(light + hill + path_up + cave + rocks + star(370, 46, 12, WHITE, YELLOW_D, 2),
                 "#FFC98A", "#FFF0D0")


def pic_gua_tsur():
    rock = rrect(0, 0, 440, 260, 0, "#A9743F")
    cave = path("M110,260 L110,150 Q116,60 220,56 Q324,60 330,150 L330,260 Z", "#2A1808",
                BROWN_D, 6)
    cracks = "".join(path(d, "none", BROWN_D, 4) for d in
                     ("M30,40 l30,20 l-10,30", "M380,30 l-20,30 l24,26", "M40,200 l26,-16",
                      "M400,190 l-22,14 l10,20"))
    web = ['<g stroke="#F4F4F4" stroke-width="2.5" fill="none">']
    cx, cy = 220, 150
    import math
    for k in range(12):
        a = k * math.pi / 6
        web.append(f'<path d="M{cx},{cy} L{cx + 110 * math.cos(a):.1f},{cy + 94 * math.sin(a):.1f}"/>')
    for r in (22, 44, 66, 88):
        ring = " L".join(f"{cx + r * math.cos(k * math.pi / 6):.1f},"
                         f"{cy + r * 0.85 * math.sin(k * math.pi / 6):.1f}" for k in range(13))
        web.append(f'<path d="M{ring}"/>')
    web.append('</g>')
    spider = (circle(246, 120, 7, TEXT) + path("M246,90 L246,113", "none", "#F4F4F4", 2))
    nest = (ellipse(350, 214, 36, 14, BROWN_L, BROWN_D, 4)
            + ellipse(342, 206, 9, 6, WHITE, GREY_D, 2) + ellipse(358, 207, 9, 6, WHITE, GREY_D, 2)
            + ellipse(370, 180, 22, 16, GREY_L, GREY_D, 4) + circle(388, 170, 10, GREY_L, GREY_D, 3)
            + circle(391, 168, 2.5, TEXT) + path("M397,170 l8,2 l-8,3 Z", ORANGE, ORANGE_D, 1))
    return frame(rock + cracks + cave + "".join(web) + spider + nest, "#A9743F", "#A9743F")


def pic_nabawi():
    hall = rrect(40, 150, 360, 80, 6, CREAM, BROWN_D, 4) + "".join(
        path(f"M{x - 12},230 L{x - 12},184 A12,12 0 0,1 {x + 12},184 L{x + 12},230 Z",
             BROWN_L, BROWN_D, 3) for x in range(70, 400, 50))
    dome = (rrect(170, 126, 100, 28, 4, CREAM, BROWN_D, 4)
            + path("M178,128 Q172,70 220,52 Q268,70 262,128 Z", GREEN, GREEN_D, 5)
            + path("M196,110 Q196,78 216,66", "none", WHITE, 5, 'opacity="0.45"')
            + path("M220,52 L220,36", "none", YELLOW_D, 3) + circle(220, 33, 5, YELLOW))
    minarets = "".join(rrect(x, 40, 20, 190, 4, WHITE, BROWN_D, 4)
                       + rrect(x - 5, 90, 30, 9, 3, WHITE, BROWN_D, 3)
                       + path(f"M{x},40 L{x + 10},12 L{x + 20},40 Z", GREEN_D, BROWN_D, 3)
                       for x in (52, 368))
    palms = "".join(path(f"M{x},240 Q{x + 4},200 {x},176", "none", BROWN, 8)
                    + "".join(path(f"M{x},176 q{dx},-14 {dx * 2},4", "none", GREEN_D, 7)
                              for dx in (-16, 16, -10, 10)) for x in (20, 420))
    return frame(cloud(120, 40, 0.7) + minarets + hall + dome + ground(234, "#E8D7B0", BROWN_L)
                 + palms, SKY, SKY_L)


def pic_kabah():
    floor = path("M0,200 L440,200 L440,260 L0,260 Z", WHITE) + ellipse(220, 226, 200, 26, "none",
                                                                       GREY_L, 4)
    top = path("M120,92 L220,70 L320,92 L220,114 Z", "#4A4A55", DARK, 5)
    left = path("M120,92 L220,114 L220,232 L120,206 Z", DARK, DARK, 5)
    right = path("M220,114 L320,92 L320,206 L220,232 Z", "#3A3A44", DARK, 5)
    band = (path("M120,112 L220,134 L220,150 L120,128 Z", YELLOW, YELLOW_D, 3)
            + path("M220,134 L320,112 L320,128 L220,150 Z", YELLOW, YELLOW_D, 3))
    door = path("M262,162 L290,156 L290,200 L262,208 Z", YELLOW_D, YELLOW_D, 3)
    people = "".join(circle(x, 236 + (x % 3) * 3, 6, WHITE, GREY, 2) for x in range(40, 420, 24))
    return frame(cloud(70, 50, 0.7) + cloud(380, 60, 0.6) + floor + top + left + right + band
                 + door + people, SKY, SKY_L)


SKIN, SKIN_D = "#E2A979", "#9A5F36"


def pic_ihram():
    # a pilgrim in ihram: two white unsewn sheets, one wrapped round the waist, the
    # other over the left shoulder and under the right arm, the right shoulder bare;
    # the head uncovered and sandals on the feet (he faces us: his right is our left)
    ground_ = rrect(0, 226, 440, 34, 0, "#E5CF9E") + path("M0,226 L440,226", "none", "#C9AE76", 4)
    legs = (rrect(196, 214, 16, 28, 6, SKIN, SKIN_D, 3) + rrect(228, 214, 16, 28, 6, SKIN, SKIN_D, 3)
            + rrect(188, 238, 30, 9, 4, BROWN, BROWN_D, 3) + rrect(222, 238, 30, 9, 4, BROWN, BROWN_D, 3))
    izar = (path("M184,160 L256,160 L262,222 L178,222 Z", WHITE, GREY_D, 4)
            + path("M228,162 Q232,192 238,220", "none", GREY_L, 4)
            + path("M186,168 L254,168", "none", GREY_L, 3))
    chest = path("M182,98 Q220,88 258,98 L256,166 L184,166 Z", SKIN, SKIN_D, 4)
    right_arm = path("M184,100 Q166,104 164,128 L160,164 Q166,176 176,168 L180,132 Q184,120 190,116 Z",
                     SKIN, SKIN_D, 4)
    left_hand = circle(286, 170, 9, SKIN, SKIN_D, 3)
    rida = (path("M226,92 Q246,90 262,96 Q282,104 284,124 L288,166 L268,168 L262,150 "
                 "L258,172 L182,172 L184,134 Z", WHITE, GREY_D, 4)
            + path("M214,150 Q238,128 262,104", "none", GREY_L, 4)
            + path("M200,166 Q228,150 256,132", "none", GREY_L, 4))
    neck = rrect(211, 78, 18, 18, 6, SKIN, SKIN_D, 3)
    head = (circle(220, 56, 27, SKIN, SKIN_D, 4)
            + path("M195,50 Q198,26 220,26 Q244,26 246,50 Q238,38 220,38 Q202,38 195,50 Z", DARK)
            + circle(210, 58, 3, DARK) + circle(230, 58, 3, DARK)
            + path("M211,68 Q220,75 229,68", "none", SKIN_D, 3)
            + path("M199,70 Q220,92 241,70 Q236,84 220,86 Q204,84 199,70 Z", DARK, extra='opacity="0.85"'))
    return frame(cloud(80, 52, 0.8) + cloud(370, 44, 0.7) + ground_ + legs + izar + chest
                 + right_arm + left_hand + rida + neck + head, SKY, SKY_L)


def pic_kerikil():
    sand = rrect(0, 0, 440, 260, 0, "#E9D3A8") + "".join(
        circle(x, y, 2, "#CDB080") for x, y in ((40, 30), (400, 40), (90, 220), (380, 230),
                                                 (200, 30), (60, 120), (420, 140)))
    import random
    rnd = random.Random(7)
    stones = []
    # three rows of pebbles, the back ones higher and smaller: a low heap on the sand
    for row, (y0, count, size) in enumerate(((146, 6, 15), (174, 8, 17), (204, 10, 19))):
        for k in range(count):
            x = 180 + (k - (count - 1) / 2) * (size * 1.5) + rnd.uniform(-5, 5)
            y = y0 + rnd.uniform(-5, 5) + abs(k - (count - 1) / 2) * 2.5
            rx, ry = size * rnd.uniform(0.8, 1.1), size * rnd.uniform(0.55, 0.75)
            fill = rnd.choice((GREY, GREY_L, "#9E958A", "#C7BDAF"))
            stones.append(ellipse(round(x, 1), round(y, 1), round(rx, 1), round(ry, 1), fill,
                                  GREY_D, 3)
                          + ellipse(round(x - rx / 3, 1), round(y - ry / 3, 1), round(rx / 3, 1),
                                    round(ry / 4, 1), WHITE, extra='opacity="0.5"'))
    # a small cloth pouch that the pebbles are gathered in
    bag = (path("M356,150 Q336,190 348,222 Q372,236 400,222 Q410,190 392,150 Z", GREEN,
                GREEN_D, 4)
           + path("M356,150 Q374,140 392,150", "none", GREEN_D, 6))
    return frame(sand + "".join(stones) + bag, "#E9D3A8", "#E9D3A8")


def letter_card(letters, size, base):
    """Hijaiyah letters written big on a lined page, the way a child's first reading book
    shows them; `base` is the baseline, higher for a mark written under the letter."""
    page = (rrect(60, 26, 320, 208, 18, WHITE, BROWN_D, 5)
            + "".join(path(f"M84,{y} L356,{y}", "none", "#D7ECFF", 3) for y in (70, 110, 150, 190)))
    text = (f'<text x="220" y="{base}" {ARABIC} font-size="{size}" '
            f'text-anchor="middle" fill="{GREEN_D}">{letters}</text>')
    return frame(page + text, "#FFE7B3", "#FFD27A")


def pic_quran_syin():
    return letter_card("\u0634", 150, 178)


def pic_quran_jim():
    return letter_card("\u062c", 150, 178)


def pic_quran_bi():
    return letter_card("\u0628\u0650", 140, 150)


def pic_quran_du():
    return letter_card("\u062f\u064f", 150, 184)


def pic_quran_qalqalah():
    # the five letters that bounce when they are still, each on its own tile
    tiles = []
    # read from the right, as Arabic is: qaf, tha, ba, jim, dal
    for k, ch in enumerate(("\u062f", "\u062c", "\u0628", "\u0637", "\u0642")):
        x = 34 + 78 * k
        tiles.append(rrect(x, 78, 64, 96, 14, WHITE, BROWN_D, 4)
                     + f'<text x="{x + 32}" y="148" {ARABIC} font-size="56" '
                       f'text-anchor="middle" fill="{GREEN_D}">{ch}</text>')
    return frame("".join(tiles), "#DFF6FF", "#BDE7FF")


def pic_akhlak_makan():
    # a meal on the table: rice with egg and greens, a glass of water, a spoon
    table = path("M0,170 L440,170 L440,260 L0,260 Z", BROWN_L, BROWN_D, 4) + rrect(
        0, 164, 440, 12, 0, BROWN, BROWN_D, 3)
    plate = ellipse(200, 170, 110, 30, WHITE, GREY_D, 4) + ellipse(200, 166, 86, 20, GREY_L)
    rice = path("M140,166 Q150,116 200,112 Q250,116 260,166 Z", WHITE, GREY, 3)
    egg = ellipse(232, 150, 22, 14, WHITE, GREY_D, 3) + circle(234, 150, 8, YELLOW, ORANGE_D, 2)
    greens = "".join(ellipse(x, 158, 12, 6, GREEN, GREEN_D, 2, f'transform="rotate({a} {x} 158)"')
                     for x, a in ((160, -20), (176, 15)))
    glass = (path("M340,92 L384,92 L378,172 L346,172 Z", "#E3F6FF", BLUE_D, 4)
             + path("M343,118 L381,118 L378,172 L346,172 Z", SKY_L, None, extra='opacity="0.9"'))
    spoon = (path("M300,178 L364,214", "none", GREY_D, 7)
             + ellipse(292, 174, 14, 9, GREY_L, GREY_D, 3, 'transform="rotate(30 292 174)"'))
    return frame(table + plate + rice + egg + greens + glass + spoon, "#FFF3D6", "#FFE1A8")


def pic_akhlak_tidur():
    # a bed under a window with the night sky
    wall = rrect(0, 0, 440, 260, 0, "#CFE3FF")
    window = (rrect(270, 30, 130, 100, 10, "#1B2A5C", BROWN_D, 5)
              + crescent(312, 72, 20, YELLOW_L, YELLOW_D, 3)
              + star(364, 56, 8, YELLOW_L) + star(350, 104, 6, YELLOW_L)
              + path("M335,30 L335,130 M270,80 L400,80", "none", BROWN_D, 5))
    bed = (rrect(30, 150, 300, 60, 10, BROWN_L, BROWN_D, 5)
           + rrect(30, 110, 22, 130, 6, BROWN, BROWN_D, 4)
           + rrect(308, 140, 22, 100, 6, BROWN, BROWN_D, 4)
           + rrect(56, 124, 78, 34, 14, WHITE, GREY_D, 4)
           + path("M124,136 Q200,118 306,140 L306,176 L124,176 Z", BLUE_L, BLUE_D, 4)
           + "".join(circle(x, 156, 4, WHITE) for x in range(150, 300, 26)))
    floor = rrect(0, 236, 440, 24, 0, "#B58A5E")
    return frame(wall + window + floor + bed, "#CFE3FF", "#CFE3FF")


def pic_akhlak_toilet():
    # a tiled bathroom: the toilet, a water tub with its dipper, a tap
    wall = rrect(0, 0, 440, 260, 0, "#E8F4F8") + "".join(
        path(f"M0,{y} L440,{y}", "none", "#C9DEE6", 3) for y in (45, 90, 135, 180)) + "".join(
        path(f"M{x},0 L{x},180", "none", "#C9DEE6", 3) for x in range(45, 440, 45))
    floor = rrect(0, 180, 440, 80, 0, "#B9CED6") + path("M0,180 L440,180", "none", GREY_D, 4)
    toilet = (rrect(78, 86, 56, 64, 8, WHITE, GREY_D, 4)
              + path("M64,150 L168,150 Q166,186 130,192 L120,222 L90,222 L90,192 Q66,184 64,150 Z",
                     WHITE, GREY_D, 4)
              + ellipse(116, 150, 52, 8, GREY_L, GREY_D, 3))
    tub = (rrect(250, 120, 120, 96, 10, SKY, SKY_D, 5)
           + ellipse(310, 124, 56, 10, SKY_L, SKY_D, 3))
    dipper = (ellipse(300, 110, 20, 10, ORANGE, ORANGE_D, 3)
              + path("M318,108 L350,90", "none", ORANGE_D, 7))
    tap = (rrect(294, 40, 50, 16, 6, GREY_L, GREY_D, 4) + rrect(334, 40, 14, 36, 5, GREY_L, GREY_D, 4))
    return frame(wall + floor + toilet + tub + dipper + tap, "#E8F4F8", "#E8F4F8")


def pic_akhlak_masjid():
    # a mosque seen from its yard, sandals left in a row at the steps
    sandals = "".join(ellipse(x, 240, 9, 5, c, BROWN_D, 2) for x, c in
                      ((172, RED), (190, RED), (226, BLUE), (244, BLUE)))
    steps = rrect(140, 226, 120, 10, 3, CREAM_D, BROWN_D, 3)
    return frame(cloud(90, 50) + cloud(360, 40, 0.8) + ground(222, GREEN, GREEN_D)
                 + mosque(200, 226, 1.0, SKY, SKY_D) + steps + sandals, SKY, SKY_L)


def pic_akhlak_kendaraan():
    # a family car on the road
    road = (path("M0,204 L440,204 L440,260 L0,260 Z", "#6B6B75", DARK, 4)
            + "".join(rrect(x, 228, 40, 8, 3, WHITE) for x in range(20, 440, 80)))
    body = (path("M60,190 L60,150 Q62,136 80,134 L124,132 L158,96 Q166,88 180,88 L276,88 "
                 "Q290,88 300,98 L334,132 L370,136 Q384,140 384,156 L384,190 Z", RED, RED_D, 5)
            + path("M168,128 L184,102 L222,102 L222,128 Z", SKY_L, BLUE_D, 4)
            + path("M236,128 L236,102 L276,102 Q282,102 288,108 L306,128 Z", SKY_L, BLUE_D, 4)
            + rrect(364, 148, 18, 12, 4, YELLOW_L, YELLOW_D, 2)
            + path("M100,150 L350,150", "none", RED_D, 3))
    wheels = "".join(circle(x, 192, 26, DARK, DARK, 3) + circle(x, 192, 11, GREY_L, GREY_D, 3)
                     for x in (128, 316))
    return frame(cloud(80, 48, 0.8) + cloud(340, 56, 0.7) + road + body + wheels, SKY, SKY_L)


PICTURES_SOAL = {
    "shalat_maghrib": pic_shalat_maghrib, "shalat_masjid": pic_shalat_masjid,
    "tauhid_alam": pic_tauhid_alam, "tauhid_alquran": pic_tauhid_alquran,
    "wudhu_wajah": pic_wudhu_wajah, "wudhu_keran": pic_wudhu_keran,
    "puasa_kurma": pic_puasa_kurma, "puasa_hilal": pic_puasa_hilal,
    "zakat_beras": pic_zakat_beras, "zakat_emas": pic_zakat_emas,
    "fiqih_anjing": pic_fiqih_anjing, "fiqih_ikan": pic_fiqih_ikan,
    "sejarah_gua_hira": pic_gua_hira, "sejarah_gua_tsur": pic_gua_tsur,
    "sejarah_nabawi": pic_nabawi,
    "haji_kabah": pic_kabah, "haji_ihram": pic_ihram, "haji_kerikil": pic_kerikil,
    "quran_syin": pic_quran_syin, "quran_jim": pic_quran_jim, "quran_bi": pic_quran_bi,
    "quran_du": pic_quran_du, "quran_qalqalah": pic_quran_qalqalah,
    "akhlak_makan": pic_akhlak_makan, "akhlak_tidur": pic_akhlak_tidur,
    "akhlak_toilet": pic_akhlak_toilet, "akhlak_masjid": pic_akhlak_masjid,
    "akhlak_kendaraan": pic_akhlak_kendaraan,
}


def main():
    written = 0
    for slug, draw in ICONS.items():
        out = os.path.join(PICTURES, "mapel", f"icon_{slug}.svg")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "w", encoding="utf-8") as f:
            f.write(draw())
        written += 1
    for name, draw in PICTURES_SOAL.items():
        out = os.path.join(PICTURES, "soal", "gambar", f"{name}.svg")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "w", encoding="utf-8") as f:
            f.write(draw())
        written += 1
    print(f"draw_questions: wrote {written} SVG files")


if __name__ == "__main__":
    main()
