#!/usr/bin/env python3
"""Writes the eight animal pictures a child chooses for a profile (avatar0.svg .. avatar7.svg):
round 120 x 120 badges in the style of the main menu's avatar, one animal face each."""
from pathlib import Path

HERE = Path(__file__).resolve().parent
INK = "#3B2A14"


def shape(tag, **attrs):
    text = " ".join(f'{k.replace("_", "-")}="{v}"' for k, v in attrs.items())
    return f"<{tag} {text} />"


def eyes(y=62, dx=13, r=5):
    out = []
    for x in (60 - dx, 60 + dx):
        out.append(shape("ellipse", cx=x, cy=y, rx=r - 1, ry=r, fill=INK))
        out.append(shape("circle", cx=x - 1.2, cy=y - 1.6, r=1.4, fill="#FFFFFF"))
    return out


def cheeks(y=76):
    return [shape("circle", cx=x, cy=y, r=5, fill="#FF8A80", opacity=0.7) for x in (38, 82)]


def smile(y=78, w=9):
    return [shape("path", d=f"M{60 - w} {y} Q60 {y + 8} {60 + w} {y}", fill="none", stroke=INK,
                  stroke_width=3.5, stroke_linecap="round")]


def face(fill, stroke, r=32, cy=64):
    return [shape("circle", cx=60, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=4)]


def cat():
    ears = [shape("path", d=d, fill="#F4A259", stroke="#9A5B2C", stroke_width=4, stroke_linejoin="round")
            for d in ("M32 52 L36 22 L56 38 Z", "M88 52 L84 22 L64 38 Z")]
    whiskers = [shape("path", d=d, fill="none", stroke=INK, stroke_width=2, stroke_linecap="round")
                for d in ("M30 70 L46 72", "M30 78 L46 76", "M90 70 L74 72", "M90 78 L74 76")]
    nose = [shape("path", d="M56 70 L64 70 L60 75 Z", fill="#E57373")]
    return "#FFE082", ears + face("#F4A259", "#9A5B2C") + eyes() + nose + whiskers + smile(80, 6)


def rabbit():
    ears = [shape("ellipse", cx=x, cy=26, rx=9, ry=22, fill="#F5F5F5", stroke="#8D8D8D", stroke_width=4)
            for x in (46, 74)]
    inner = [shape("ellipse", cx=x, cy=26, rx=4, ry=14, fill="#F8BBD0") for x in (46, 74)]
    teeth = [shape("rect", x=56, y=78, width=8, height=8, rx=1.5, fill="#FFFFFF", stroke=INK, stroke_width=1.5)]
    nose = [shape("ellipse", cx=60, cy=71, rx=4, ry=3, fill="#F06292")]
    return "#AED581", ears + inner + face("#F5F5F5", "#8D8D8D", cy=68) + eyes(64) + nose + teeth + cheeks(78)


def bear():
    ears = [shape("circle", cx=x, cy=36, r=12, fill="#A1887F", stroke="#5D4037", stroke_width=4) for x in (34, 86)]
    muzzle = [shape("ellipse", cx=60, cy=76, rx=14, ry=11, fill="#D7CCC8"),
              shape("ellipse", cx=60, cy=71, rx=5, ry=3.5, fill=INK)]
    return "#90CAF9", ears + face("#A1887F", "#5D4037") + muzzle + eyes(58) + smile(79, 5)


def owl():
    tufts = [shape("path", d=d, fill="#8D6E63", stroke="#4E342E", stroke_width=4, stroke_linejoin="round")
             for d in ("M30 44 L34 24 L50 36 Z", "M90 44 L86 24 L70 36 Z")]
    rings = [shape("circle", cx=x, cy=60, r=13, fill="#FFF8E1", stroke="#4E342E", stroke_width=3) for x in (46, 74)]
    beak = [shape("path", d="M54 72 L66 72 L60 82 Z", fill="#FFB300", stroke="#B26A00", stroke_width=2)]
    return "#CE93D8", tufts + face("#8D6E63", "#4E342E") + rings + eyes(60, 14, 6) + beak


def fox():
    ears = [shape("path", d=d, fill="#FF7043", stroke="#BF360C", stroke_width=4, stroke_linejoin="round")
            for d in ("M30 54 L34 20 L56 40 Z", "M90 54 L86 20 L64 40 Z")]
    cheekfur = [shape("path", d="M30 66 Q44 96 60 92 Q76 96 90 66 Q76 82 60 80 Q44 82 30 66 Z", fill="#FFFFFF")]
    nose = [shape("circle", cx=60, cy=80, r=4.5, fill=INK)]
    return "#FFF59D", ears + face("#FF7043", "#BF360C") + cheekfur + eyes(60) + nose


def frog():
    bumps = [shape("circle", cx=x, cy=40, r=14, fill="#81C784", stroke="#2E7D32", stroke_width=4) for x in (40, 80)]
    whites = [shape("circle", cx=x, cy=40, r=8, fill="#FFFFFF") for x in (40, 80)]
    pupils = [shape("circle", cx=x, cy=41, r=4.5, fill=INK) for x in (40, 80)]
    mouth = [shape("path", d="M38 76 Q60 94 82 76", fill="none", stroke=INK, stroke_width=3.5, stroke_linecap="round")]
    return "#80DEEA", face("#81C784", "#2E7D32", r=33, cy=68) + bumps + whites + pupils + mouth + cheeks(80)


def panda():
    ears = [shape("circle", cx=x, cy=36, r=12, fill="#263238") for x in (34, 86)]
    patches = [shape("ellipse", cx=x, cy=62, rx=9, ry=11, fill="#263238",
                     transform=f"rotate({r} {x} 62)") for x, r in ((47, 25), (73, -25))]
    shine = [shape("circle", cx=x, cy=60, r=3.5, fill="#FFFFFF") for x in (47, 73)]
    nose = [shape("ellipse", cx=60, cy=74, rx=5, ry=3.5, fill="#263238")]
    return "#F48FB1", ears + face("#FAFAFA", "#455A64") + patches + shine + nose + smile(80, 5)


def chick():
    tuft = [shape("path", d="M52 34 Q56 18 60 32 Q64 18 68 34", fill="#FDD835", stroke="#F9A825", stroke_width=3)]
    beak = [shape("path", d="M52 72 L68 72 L60 82 Z", fill="#FF8F00", stroke="#E65100", stroke_width=2)]
    return "#A5D6A7", tuft + face("#FFEE58", "#F9A825") + eyes(60) + beak + cheeks(74)


ANIMALS = [cat, rabbit, bear, owl, fox, frog, panda, chick]


def write(index, animal):
    back, parts = animal()
    body = "".join(parts)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">'
           f'<circle cx="60" cy="60" r="56" fill="{back}" stroke="#FFFFFF" stroke-width="4" />'
           f'<clipPath id="av"><circle cx="60" cy="60" r="54"/></clipPath><g clip-path="url(#av)">{body}</g></svg>\n')
    (HERE / f"avatar{index}.svg").write_text(svg)


if __name__ == "__main__":
    for i, a in enumerate(ANIMALS):
        write(i, a)
