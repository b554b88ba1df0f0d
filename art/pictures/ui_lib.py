"""Drawing helpers for the menu, practice and try-out pictures (ui_art.py uses them).

Every helper returns an SVG fragment as a string; a picture is a function that joins
fragments and hands them to svg(). The palette and the plain shapes come from svg_common.py.
"""
import math

from svg_common import *  # noqa: F401,F403  (palette and primitives)

BROWN_L = "#C98B3E"
GREY, GREY_D, GREY_L = "#B8B8B8", "#7E7E7E", "#E2E2E2"

# Hue families: (face, outline, highlight)
HUES = {
    "green": (GREEN, GREEN_D, GREEN_L),
    "brown": (BROWN, BROWN_D, BROWN_L),
    "yellow": (YELLOW, YELLOW_D, YELLOW_L),
    "orange": (ORANGE, ORANGE_D, ORANGE_L),
    "sky": (SKY, SKY_D, SKY_L),
    "blue": (BLUE, BLUE_D, BLUE_L),
    "red": (RED, RED_D, RED_L),
    "cream": (CREAM, BROWN, WHITE),
    "white": (WHITE, "#BFAE8E", WHITE),
    "grey": (GREY, GREY_D, GREY_L),
}

GREY_FILTER = ('<filter id="grey" color-interpolation-filters="sRGB">'
               '<feColorMatrix type="saturate" values="0"/>'
               '<feComponentTransfer><feFuncR type="linear" slope="0.7" intercept="0.2"/>'
               '<feFuncG type="linear" slope="0.7" intercept="0.2"/>'
               '<feFuncB type="linear" slope="0.7" intercept="0.2"/></feComponentTransfer></filter>')


def group(body, dx=0, dy=0, scale=1.0, extra=""):
    return f'<g transform="translate({f(dx)} {f(dy)}) scale({f(scale)})" {extra}>{body}</g>'


def text(x, y, s, size, fill=WHITE, stroke=BROWN_D, sw=None, anchor="middle", extra=""):
    """Text whose capitals are centred on y (Andika's capitals stand about 0.7 em tall)."""
    sw = size * 0.16 if sw is None else sw
    base = y + size * 0.34
    st = f'stroke="{stroke}" stroke-width="{f(sw)}"' if sw > 0 else ''
    return (f'<text x="{f(x)}" y="{f(base)}" {FONT} font-size="{f(size)}" text-anchor="{anchor}" '
            f'fill="{fill}" {st} stroke-linejoin="round" paint-order="stroke" {extra}>{s}</text>')


def title_text(x, y, s, size, fill=WHITE, stroke=BROWN_D, extra=""):
    """Raised title: a darker copy below the text, then the text with its outline."""
    depth = size * 0.07
    return (text(x, y + depth, s, size, fill=stroke, stroke=stroke, sw=size * 0.2, extra=extra)
            + text(x, y, s, size, fill=fill, stroke=stroke, sw=size * 0.15, extra=extra))


def sparkle(cx, cy, r, fill=WHITE, opacity=0.9):
    return poly(star_points(cx, cy, r, r * 0.28, 4, -90), fill, extra=f'opacity="{opacity}"')


# ------------------------------------------------------------------ the button body
def plate(w, h, hue, r=24, sw=5, lip=6, pressed=False, highlight=True):
    """Rounded body filling a w x h picture: outline of the darker hue, a soft highlight on
    the upper part and a 'lip' underneath. Pressed: the face is 4 px lower and the lip is gone."""
    face, dark, light = HUES[hue] if isinstance(hue, str) else hue
    x0, y0 = sw / 2, sw / 2
    bw, bh = w - sw, h - lip - sw
    dy = 4 if pressed else 0
    out = ""
    if not pressed and lip > 0:
        out += rrect(x0, y0 + lip, bw, bh, r, dark, dark, sw)
    out += rrect(x0, y0 + dy, bw, bh, r, face, dark, sw)
    if highlight:
        out += rrect(x0 + sw * 1.2, y0 + dy + sw * 0.9, bw - 2.4 * sw, bh * 0.42, max(r - sw, 4), light,
                     extra='opacity="0.45"')
    return out


def face_box(w, h, sw=5, lip=6, pressed=False):
    """(x, y, w, h) of the face of plate(), where the content goes."""
    dy = 4 if pressed else 0
    return sw, sw / 2 + dy, w - 2 * sw, h - lip - sw


def button(w, h, hue, content="", state="normal", r=24, sw=5, lip=6):
    """A full button picture. content is drawn in face coordinates (origin at the picture's
    top-left in the unpressed form); state is normal, pressed or disabled."""
    pressed = state == "pressed"
    body = plate(w, h, hue, r, sw, lip, pressed)
    body += group(content, 0, 4 if pressed else 0)
    if state == "disabled":
        return svg(w, h, f'<g filter="url(#grey)">{body}</g>', GREY_FILTER)
    return svg(w, h, body)


def round_button(d, hue, content="", state="normal", sw=5, lip=6):
    """A round button of diameter d (picture d wide, d + lip high)."""
    face, dark, light = HUES[hue]
    pressed = state == "pressed"
    dy = 4 if pressed else 0
    c = d / 2
    r = d / 2 - sw / 2
    body = ""
    if not pressed:
        body += circle(c, c + lip, r, dark, dark, sw)
    body += circle(c, c + dy, r, face, dark, sw)
    body += ellipse(c, c + dy - r * 0.42, r * 0.72, r * 0.4, light, extra='opacity="0.45"')
    body += group(content, 0, dy)
    if state == "disabled":
        return svg(d, d + lip, f'<g filter="url(#grey)">{body}</g>', GREY_FILTER)
    return svg(d, d + lip, body)


# ------------------------------------------------------------------ icons
# Each icon is drawn in a box centred on (cx, cy) with size s (about the icon's height).
def icon_house(cx, cy, s, fill=WHITE, stroke=None):
    k = s / 100
    pts_ = [(0, -50), (50, -6), (36, -6), (36, 42), (10, 42), (10, 14), (-10, 14), (-10, 42),
            (-36, 42), (-36, -6), (-50, -6)]
    p = [(cx + x * k, cy + y * k) for x, y in pts_]
    st = stroke or "none"
    return poly(p, fill, st, 6 * k if stroke else 0)


def icon_arrow(cx, cy, s, direction=1, fill=WHITE, stroke=None, sw=0):
    """Chunky arrow; direction 1 points right, -1 left."""
    k = s / 100 * direction
    ks = s / 100
    p = [(-42, -16), (4, -16), (4, -44), (46, 0), (4, 44), (4, 16), (-42, 16)]
    return poly([(cx + x * k, cy + y * ks) for x, y in p], fill, stroke or "none", sw)


def icon_share(cx, cy, s, fill=WHITE, stroke=None):
    k = s / 100
    a, b, c = (cx + 28 * k, cy - 30 * k), (cx - 28 * k, cy), (cx + 28 * k, cy + 30 * k)
    out = path(f"M{f(a[0])} {f(a[1])} L{f(b[0])} {f(b[1])} L{f(c[0])} {f(c[1])}", "none", fill, 11 * k)
    for p in (a, b, c):
        out += circle(p[0], p[1], 17 * k, fill)
    return out


def icon_heart(cx, cy, s, fill=RED, stroke=RED_D, sw=4):
    k = s / 100
    d = (f"M{f(cx)} {f(cy + 40 * k)} C{f(cx - 20 * k)} {f(cy + 24 * k)} {f(cx - 50 * k)} {f(cy + 4 * k)} "
         f"{f(cx - 50 * k)} {f(cy - 18 * k)} C{f(cx - 50 * k)} {f(cy - 40 * k)} {f(cx - 30 * k)} {f(cy - 48 * k)} "
         f"{f(cx - 22 * k)} {f(cy - 48 * k)} C{f(cx - 10 * k)} {f(cy - 48 * k)} {f(cx - 2 * k)} {f(cy - 40 * k)} "
         f"{f(cx)} {f(cy - 30 * k)} C{f(cx + 2 * k)} {f(cy - 40 * k)} {f(cx + 10 * k)} {f(cy - 48 * k)} "
         f"{f(cx + 22 * k)} {f(cy - 48 * k)} C{f(cx + 30 * k)} {f(cy - 48 * k)} {f(cx + 50 * k)} {f(cy - 40 * k)} "
         f"{f(cx + 50 * k)} {f(cy - 18 * k)} C{f(cx + 50 * k)} {f(cy + 4 * k)} {f(cx + 20 * k)} {f(cy + 24 * k)} "
         f"{f(cx)} {f(cy + 40 * k)} Z")
    return path(d, fill, stroke, sw)


def icon_tick(cx, cy, s, fill=WHITE, stroke=None, sw=0):
    k = s / 100
    p = [(-46, -2), (-28, -20), (-12, -4), (30, -46), (48, -28), (-12, 32)]
    return poly([(cx + x * k, cy + y * k) for x, y in p], fill, stroke or "none", sw)


def icon_cross(cx, cy, s, fill=WHITE, stroke=None, sw=0):
    k = s / 100
    w = 15
    # a plus turned by 45 degrees
    q = [(-w, -44), (w, -44), (w, -w), (44, -w), (44, w), (w, w), (w, 44), (-w, 44), (-w, w), (-44, w),
         (-44, -w), (-w, -w)]
    return poly([(cx + (x - y) * 0.7071 * k, cy + (x + y) * 0.7071 * k) for x, y in q], fill,
                stroke or "none", sw)


def icon_padlock(cx, cy, s, body=BROWN, dark=BROWN_D):
    k = s / 100
    out = path(f"M{f(cx - 22 * k)} {f(cy - 4 * k)} L{f(cx - 22 * k)} {f(cy - 22 * k)} "
               f"A{f(22 * k)} {f(22 * k)} 0 0 1 {f(cx + 22 * k)} {f(cy - 22 * k)} L{f(cx + 22 * k)} {f(cy - 4 * k)}",
               "none", dark, 11 * k)
    out += rrect(cx - 36 * k, cy - 8 * k, 72 * k, 58 * k, 12 * k, body, dark, 5 * k)
    out += rrect(cx - 28 * k, cy - 2 * k, 56 * k, 14 * k, 6 * k, WHITE, extra='opacity="0.3"')
    out += circle(cx, cy + 18 * k, 8 * k, dark) + rrect(cx - 3.5 * k, cy + 18 * k, 7 * k, 18 * k, 3 * k, dark)
    return out


def icon_lamp(cx, cy, s):
    k = s / 100
    out = ""
    for i in range(7):  # rays
        a = math.radians(-180 + i * 30)
        x1, y1 = cx + math.cos(a) * 40 * k, cy - 8 * k + math.sin(a) * 40 * k
        x2, y2 = cx + math.cos(a) * 52 * k, cy - 8 * k + math.sin(a) * 52 * k
        out += path(f"M{f(x1)} {f(y1)} L{f(x2)} {f(y2)}", "none", WHITE, 6 * k)
    out += circle(cx, cy - 8 * k, 30 * k, YELLOW_L, YELLOW_D, 5 * k)
    out += path(f"M{f(cx - 14 * k)} {f(cy + 18 * k)} L{f(cx + 14 * k)} {f(cy + 18 * k)} "
                f"L{f(cx + 12 * k)} {f(cy + 28 * k)} L{f(cx - 12 * k)} {f(cy + 28 * k)} Z", YELLOW_L, YELLOW_D, 4 * k)
    out += rrect(cx - 14 * k, cy + 28 * k, 28 * k, 18 * k, 5 * k, GREY_L, GREY_D, 4 * k)
    out += path(f"M{f(cx - 10 * k)} {f(cy + 2 * k)} L{f(cx - 4 * k)} {f(cy - 14 * k)} L{f(cx + 4 * k)} {f(cy - 2 * k)} "
                f"L{f(cx + 10 * k)} {f(cy - 14 * k)}", "none", ORANGE_D, 4 * k)
    out += ellipse(cx - 12 * k, cy - 20 * k, 8 * k, 5 * k, WHITE, extra='opacity="0.8"')
    return out


def icon_calculator(cx, cy, s, body=WHITE, dark=BLUE_D):
    k = s / 100
    out = rrect(cx - 32 * k, cy - 44 * k, 64 * k, 88 * k, 12 * k, body, dark, 5 * k)
    out += rrect(cx - 22 * k, cy - 34 * k, 44 * k, 20 * k, 5 * k, SKY_L, dark, 3 * k)
    for r in range(3):
        for c in range(3):
            col = ORANGE if c == 2 else GREY
            out += rrect(cx - 23 * k + c * 17 * k, cy - 6 * k + r * 16 * k, 12 * k, 11 * k, 3 * k, col)
    return out


def icon_pencil(cx, cy, s, angle=-45, body=YELLOW, dark=BROWN_D):
    k = s / 100
    g = (rrect(-12 * k, -46 * k, 24 * k, 66 * k, 4 * k, body, dark, 4 * k)
         + rrect(-12 * k, -46 * k, 24 * k, 14 * k, 4 * k, RED_L, dark, 4 * k)
         + poly([(-12 * k, 20 * k), (12 * k, 20 * k), (0, 46 * k)], CREAM, dark, 4 * k)
         + poly([(-4 * k, 37 * k), (4 * k, 37 * k), (0, 46 * k)], TEXT)
         + path(f"M0 {f(-30 * k)} L0 {f(18 * k)}", "none", dark, 2.5 * k, extra='opacity="0.45"'))
    return f'<g transform="translate({f(cx)} {f(cy)}) rotate({angle + 90})">{g}</g>'


def icon_eraser(cx, cy, s, angle=-30, body="#FF8FB1", dark="#B03A63"):
    k = s / 100
    g = (rrect(-40 * k, -20 * k, 80 * k, 40 * k, 8 * k, body, dark, 4 * k)
         + rrect(10 * k, -20 * k, 30 * k, 40 * k, 8 * k, SKY, dark, 4 * k)
         + rrect(-34 * k, -15 * k, 40 * k, 9 * k, 4 * k, WHITE, extra='opacity="0.45"'))
    return f'<g transform="translate({f(cx)} {f(cy)}) rotate({angle})">{g}</g>'


def icon_trash(cx, cy, s, fill=WHITE, dark=RED_D):
    k = s / 100
    out = rrect(cx - 34 * k, cy - 36 * k, 68 * k, 12 * k, 5 * k, fill, dark, 4 * k)
    out += rrect(cx - 12 * k, cy - 46 * k, 24 * k, 12 * k, 4 * k, fill, dark, 4 * k)
    out += path(f"M{f(cx - 28 * k)} {f(cy - 22 * k)} L{f(cx - 22 * k)} {f(cy + 44 * k)} L{f(cx + 22 * k)} "
                f"{f(cy + 44 * k)} L{f(cx + 28 * k)} {f(cy - 22 * k)} Z", fill, dark, 4 * k)
    for dx in (-11, 0, 11):
        out += path(f"M{f(cx + dx * k)} {f(cy - 10 * k)} L{f(cx + dx * k)} {f(cy + 32 * k)}", "none", dark, 4 * k)
    return out


def icon_note(cx, cy, s, fill=WHITE, stroke=None):
    k = s / 100
    out = path(f"M{f(cx - 14 * k)} {f(cy + 26 * k)} L{f(cx - 14 * k)} {f(cy - 34 * k)} L{f(cx + 34 * k)} "
               f"{f(cy - 46 * k)} L{f(cx + 34 * k)} {f(cy + 14 * k)}", "none", fill, 10 * k)
    out += path(f"M{f(cx - 14 * k)} {f(cy - 22 * k)} L{f(cx + 34 * k)} {f(cy - 34 * k)}", "none", fill, 14 * k)
    out += ellipse(cx - 26 * k, cy + 28 * k, 17 * k, 13 * k, fill, extra=f'transform="rotate(-20 {f(cx - 26 * k)} {f(cy + 28 * k)})"')
    out += ellipse(cx + 22 * k, cy + 16 * k, 17 * k, 13 * k, fill, extra=f'transform="rotate(-20 {f(cx + 22 * k)} {f(cy + 16 * k)})"')
    return out


def icon_speaker(cx, cy, s, fill=WHITE, waves=2):
    """A loudspeaker facing right with sound waves in front of it."""
    k = s / 100
    body = (f"M{f(cx - 44 * k)} {f(cy - 14 * k)} L{f(cx - 26 * k)} {f(cy - 14 * k)} "
            f"L{f(cx - 2 * k)} {f(cy - 36 * k)} L{f(cx - 2 * k)} {f(cy + 36 * k)} "
            f"L{f(cx - 26 * k)} {f(cy + 14 * k)} L{f(cx - 44 * k)} {f(cy + 14 * k)} Z")
    out = path(body, fill, fill, 6 * k)
    for w in range(waves):
        r = (18 + 16 * w) * k
        x0 = cx + 10 * k
        out += path(f"M{f(x0 + r * 0.5)} {f(cy - r * 0.87)} A{f(r)} {f(r)} 0 0 1 {f(x0 + r * 0.5)} {f(cy + r * 0.87)}",
                    "none", fill, 9 * k)
    return out


def icon_envelope(cx, cy, s, fill=WHITE, dark=BLUE_D):
    k = s / 100
    out = rrect(cx - 46 * k, cy - 32 * k, 92 * k, 64 * k, 8 * k, fill, dark, 5 * k)
    out += path(f"M{f(cx - 42 * k)} {f(cy - 26 * k)} L{f(cx)} {f(cy + 6 * k)} L{f(cx + 42 * k)} {f(cy - 26 * k)}",
                "none", dark, 5 * k)
    return out


def icon_grid_plus(cx, cy, s, fill=WHITE, accent=ORANGE):
    k = s / 100
    out = ""
    for (dx, dy) in ((-24, -24), (24, -24), (-24, 24)):
        out += rrect(cx + dx * k - 18 * k, cy + dy * k - 18 * k, 36 * k, 36 * k, 9 * k, fill)
    out += rrect(cx + 24 * k - 6 * k, cy + 24 * k - 20 * k, 12 * k, 40 * k, 4 * k, accent, WHITE, 3 * k)
    out += rrect(cx + 24 * k - 20 * k, cy + 24 * k - 6 * k, 40 * k, 12 * k, 4 * k, accent, WHITE, 3 * k)
    out += rrect(cx + 24 * k - 4 * k, cy + 24 * k - 18 * k, 8 * k, 36 * k, 3 * k, accent)
    return out


def icon_thumb(cx, cy, s, fill=WHITE, dark=BLUE_D):
    k = s / 100
    out = rrect(cx - 44 * k, cy - 6 * k, 22 * k, 50 * k, 5 * k, fill, dark, 4 * k)
    d = (f"M{f(cx - 16 * k)} {f(cy - 4 * k)} L{f(cx - 2 * k)} {f(cy - 26 * k)} L{f(cx - 2 * k)} {f(cy - 42 * k)} "
         f"Q{f(cx + 12 * k)} {f(cy - 46 * k)} {f(cx + 12 * k)} {f(cy - 26 * k)} L{f(cx + 8 * k)} {f(cy - 10 * k)} "
         f"L{f(cx + 36 * k)} {f(cy - 10 * k)} Q{f(cx + 48 * k)} {f(cy - 8 * k)} {f(cx + 44 * k)} {f(cy + 4 * k)} "
         f"L{f(cx + 36 * k)} {f(cy + 36 * k)} Q{f(cx + 32 * k)} {f(cy + 44 * k)} {f(cx + 22 * k)} {f(cy + 44 * k)} "
         f"L{f(cx - 16 * k)} {f(cy + 44 * k)} Z")
    return out + path(d, fill, dark, 4 * k)


def icon_people(cx, cy, s, fill=WHITE):
    k = s / 100
    out = circle(cx + 22 * k, cy - 18 * k, 14 * k, fill, extra='opacity="0.75"')
    out += path(f"M{f(cx + 2 * k)} {f(cy + 32 * k)} Q{f(cx + 2 * k)} {f(cy)} {f(cx + 22 * k)} {f(cy)} "
                f"Q{f(cx + 46 * k)} {f(cy)} {f(cx + 46 * k)} {f(cy + 32 * k)} Z", fill, extra='opacity="0.75"')
    out += circle(cx - 12 * k, cy - 14 * k, 19 * k, fill)
    out += path(f"M{f(cx - 42 * k)} {f(cy + 42 * k)} Q{f(cx - 42 * k)} {f(cy + 8 * k)} {f(cx - 12 * k)} "
                f"{f(cy + 8 * k)} Q{f(cx + 18 * k)} {f(cy + 8 * k)} {f(cx + 18 * k)} {f(cy + 42 * k)} Z", fill)
    return out


def icon_play(cx, cy, s, fill=WHITE, stroke=None, sw=0):
    k = s / 100
    return poly([(cx - 28 * k, cy - 40 * k), (cx + 40 * k, cy), (cx - 28 * k, cy + 40 * k)], fill,
                stroke or "none", sw)


def icon_gear(cx, cy, s, fill=WHITE, hole=None):
    k = s / 100
    p = []
    for i in range(16):
        a = math.radians(i * 22.5 - 11.25)
        rad = 46 if i % 2 == 0 else 34
        p.append((cx + math.cos(a) * rad * k, cy + math.sin(a) * rad * k))
    return poly(p, fill, fill, 6 * k) + circle(cx, cy, 15 * k, hole or "#000", extra='opacity="1"')


def icon_chart(cx, cy, s, colours=(ORANGE, SKY, GREEN_L)):
    k = s / 100
    out = ""
    for i, (hgt, col) in enumerate(zip((40, 66, 88), colours)):
        x = cx - 40 * k + i * 28 * k
        out += rrect(x, cy + 44 * k - hgt * k, 22 * k, hgt * k, 5 * k, col, WHITE, 4 * k)
    return out


def icon_refresh(cx, cy, s, fill=WHITE):
    k = s / 100
    r = 32 * k
    out = path(f"M{f(cx + r)} {f(cy)} A{f(r)} {f(r)} 0 1 1 {f(cx + r * 0.5)} {f(cy - r * 0.866)}",
               "none", fill, 13 * k)
    out += poly([(cx + 14 * k, cy - 52 * k), (cx + 44 * k, cy - 30 * k), (cx + 10 * k, cy - 14 * k)], fill, fill, 4 * k)
    return out


def icon_diamond(cx, cy, s):
    k = s / 100
    top = cy - 30 * k
    out = poly([(cx - 46 * k, top + 18 * k), (cx - 26 * k, top), (cx + 26 * k, top), (cx + 46 * k, top + 18 * k),
                (cx, cy + 46 * k)], SKY, BLUE_D, 5 * k)
    out += poly([(cx - 46 * k, top + 18 * k), (cx + 46 * k, top + 18 * k), (cx, cy + 46 * k)], BLUE, extra='opacity="0.55"')
    out += poly([(cx - 18 * k, top + 18 * k), (cx + 18 * k, top + 18 * k), (cx, cy + 46 * k)], SKY_L, extra='opacity="0.7"')
    out += poly([(cx - 26 * k, top), (cx - 12 * k, top + 18 * k), (cx - 46 * k, top + 18 * k)], SKY_L, extra='opacity="0.8"')
    out += poly([(cx - 46 * k, top + 18 * k), (cx - 26 * k, top), (cx + 26 * k, top), (cx + 46 * k, top + 18 * k),
                 (cx, cy + 46 * k)], "none", BLUE_D, 5 * k)
    out += sparkle(cx + 28 * k, top + 2 * k, 12 * k)
    return out


def icon_video(cx, cy, s, fill=WHITE, dark=GREEN_D):
    k = s / 100
    out = rrect(cx - 46 * k, cy - 28 * k, 66 * k, 56 * k, 12 * k, fill, dark, 5 * k)
    out += poly([(cx + 22 * k, cy - 8 * k), (cx + 48 * k, cy - 26 * k), (cx + 48 * k, cy + 26 * k),
                 (cx + 22 * k, cy + 8 * k)], fill, dark, 5 * k)
    out += icon_play(cx - 12 * k, cy, 34 * k, dark)
    return out


def icon_scroll(cx, cy, s, paper=CREAM, dark=BROWN):
    """A rolled certificate with a ribbon seal."""
    k = s / 100
    out = rrect(cx - 40 * k, cy - 36 * k, 80 * k, 70 * k, 6 * k, paper, dark, 4 * k)
    out += rrect(cx - 46 * k, cy - 44 * k, 92 * k, 14 * k, 7 * k, CREAM_D, dark, 4 * k)
    out += rrect(cx - 46 * k, cy + 28 * k, 92 * k, 14 * k, 7 * k, CREAM_D, dark, 4 * k)
    for i in range(3):
        out += rrect(cx - 28 * k, cy - 20 * k + i * 13 * k, (56 - i * 14) * k, 5 * k, 2.5 * k, dark, extra='opacity="0.5"')
    out += poly([(cx + 14 * k, cy + 18 * k), (cx + 8 * k, cy + 46 * k), (cx + 18 * k, cy + 40 * k),
                 (cx + 24 * k, cy + 48 * k), (cx + 28 * k, cy + 20 * k)], RED, RED_D, 2.5 * k)
    out += circle(cx + 21 * k, cy + 14 * k, 13 * k, YELLOW, YELLOW_D, 3.5 * k)
    out += star(cx + 21 * k, cy + 14 * k, 7 * k, WHITE, WHITE, 1)
    return out


def icon_clock(cx, cy, s, face=WHITE, dark=BROWN_D):
    k = s / 100
    out = circle(cx, cy, 42 * k, face, dark, 7 * k)
    for i in range(12):
        a = math.radians(i * 30)
        l1, l2 = (30, 38) if i % 3 == 0 else (33, 38)
        out += path(f"M{f(cx + math.cos(a) * l1 * k)} {f(cy + math.sin(a) * l1 * k)} "
                    f"L{f(cx + math.cos(a) * l2 * k)} {f(cy + math.sin(a) * l2 * k)}", "none", dark, 3.5 * k)
    out += path(f"M{f(cx)} {f(cy)} L{f(cx)} {f(cy - 26 * k)} M{f(cx)} {f(cy)} L{f(cx + 18 * k)} {f(cy + 8 * k)}",
                "none", RED, 6 * k)
    return out + circle(cx, cy, 5 * k, dark)


def crescent(cx, cy, r, fill=YELLOW, stroke=YELLOW_D, sw=4, cut=0.78, offset=0.38, rot=0, uid="cr"):
    """A crescent: a disc with an offset disc cut out (mask), opening to the right at rot 0."""
    m = (f'<mask id="{uid}"><rect x="{f(cx - 2 * r)}" y="{f(cy - 2 * r)}" width="{f(4 * r)}" height="{f(4 * r)}" fill="white"/>'
         f'<circle cx="{f(cx + r * offset)}" cy="{f(cy - r * 0.12)}" r="{f(r * cut)}" fill="black"/></mask>')
    inner = (f'<mask id="{uid}i"><rect x="{f(cx - 2 * r)}" y="{f(cy - 2 * r)}" width="{f(4 * r)}" height="{f(4 * r)}" fill="white"/>'
             f'<circle cx="{f(cx + r * offset)}" cy="{f(cy - r * 0.12)}" r="{f(r * cut + sw)}" fill="black"/></mask>')
    return (f'<g transform="rotate({rot} {f(cx)} {f(cy)})"><defs>{m}{inner}</defs>'
            f'<g mask="url(#{uid})">{circle(cx, cy, r, stroke)}</g>'
            f'<g mask="url(#{uid}i)">{circle(cx, cy, r - sw, fill)}</g></g>')
