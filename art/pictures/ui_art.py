#!/usr/bin/env python3
"""Writes the SVG sources of the shell, hub, practice and try-out pictures: the two logos,
the shared background and header, and the folders mainmenu/, setting/, stage/, level/,
bermain/, hint/, ujian/, laporan/ and kirimsoal/ (plus dot.png).

Each picture is a function registered under its asset path; sizes and the layout reasons
behind them are in art/sizes/ui.md. Render with art/pictures/ui_art.sh.

    python3 art/pictures/ui_art.py [PREFIX ...]     (no prefix: every picture)
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui_lib import *  # noqa: E402,F401,F403

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = {}


def picture(*names):
    def register(fn):
        for n in names:
            PICTURES[n] = fn
        return fn
    return register


def variants(base, pressed_name, fn, disabled_name=None):
    """Registers the normal and pressed (and disabled) forms of one button drawing."""
    PICTURES[base] = lambda n: fn("normal")
    PICTURES[pressed_name] = lambda n: fn("pressed")
    if disabled_name:
        PICTURES[disabled_name] = lambda n: fn("disabled")


# ====================================================================== logos
@picture("splash.png")
def splash(_):
    w, h = 560, 440
    cx, cy = 280, 160
    body = ""
    # the studio mark: a round frame drum with jingle discs around its rim
    body += circle(cx, cy + 8, 118, "#000", extra='opacity="0.08"')
    body += circle(cx, cy, 118, ORANGE, ORANGE_D, 8)
    body += circle(cx, cy, 92, CREAM, ORANGE_D, 6)
    body += ellipse(cx - 22, cy - 34, 48, 26, WHITE, extra='opacity="0.7" transform="rotate(-25 258 126)"')
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        x, y = cx + math.cos(a) * 105, cy + math.sin(a) * 105
        body += ellipse(x, y, 16, 10, YELLOW, YELLOW_D, 4,
                        extra=f'transform="rotate({i * 45 + 112.5} {f(x)} {f(y)})"')
    # a beamed pair of notes on the drum skin
    body += path("M248 196 L248 112 L320 98 L320 182", "none", BROWN_D, 10)
    body += path("M248 124 L320 110", "none", BROWN_D, 16)
    body += ellipse(234, 198, 20, 15, BROWN_D, extra='transform="rotate(-20 234 198)"')
    body += ellipse(306, 184, 20, 15, BROWN_D, extra='transform="rotate(-20 306 184)"')
    body += sparkle(360, 64, 16, YELLOW)
    body += sparkle(196, 250, 11, YELLOW)
    body += title_text(cx, 342, "Tamberlo", 78, ORANGE, BROWN_D)
    body += text(cx, 408, "S T U D I O", 30, BROWN, "none", 0)
    return svg(w, h, body)


def nurvelo_mark(cx, cy, s, uid):
    """Crescent holding a star: the product's mark."""
    return (crescent(cx, cy, 60 * s, YELLOW, YELLOW_D, 6 * s, cut=0.8, offset=0.42, rot=-18, uid=uid)
            + star(cx + 30 * s, cy - 8 * s, 26 * s, YELLOW, YELLOW_D, 5 * s, 0.48)
            + sparkle(cx + 66 * s, cy - 50 * s, 10 * s, WHITE))


@picture("nurvelo.png")
def nurvelo(_):
    w, h = 640, 420
    body = ellipse(320, 150, 140, 120, YELLOW_L, extra='opacity="0.35"')
    body += nurvelo_mark(320, 136, 1.7, "nv")
    body += sparkle(150, 70, 14, YELLOW) + sparkle(500, 220, 10, YELLOW)
    # the wordmark: dark rim, white inner rim, green letters
    body += text(320, 306, "Nurvelo", 120, GREEN_D, GREEN_D, 30)
    body += text(320, 298, "Nurvelo", 120, GREEN, WHITE, 12)
    body += text(320, 398, "belajar agama Islam", 32, BROWN, "none", 0)
    return svg(w, h, body)


@picture("mainmenu/title.png")
def main_title(_):
    w, h = 680, 320
    body = ""
    # ribbon with the subtitle
    body += poly([(110, 236), (60, 236), (84, 262), (60, 288), (150, 288)], BROWN_D)
    body += poly([(570, 236), (620, 236), (596, 262), (620, 288), (530, 288)], BROWN_D)
    body += rrect(110, 222, 460, 62, 20, ORANGE, ORANGE_D, 5)
    body += rrect(120, 228, 440, 22, 10, ORANGE_L, extra='opacity="0.5"')
    body += text(340, 254, "Belajar Agama Islam", 38, WHITE, BROWN_D)
    body += nurvelo_mark(112, 104, 1.05, "tt")
    body += title_text(404, 124, "Nurvelo", 120, WHITE, BROWN_D)
    body += sparkle(620, 40, 14) + sparkle(60, 200, 10)
    return svg(w, h, body)


# ====================================================================== shared background
@picture("mainmenu/texture.png")
def texture(_):
    # 512 x 512 tile of faint white motifs; drawn over each screen's colour, repeated
    n = 512
    motifs = ""
    cell = 128
    for j in range(4):
        for i in range(4):
            x, y = i * cell + (64 if j % 2 else 0), j * cell + 32
            kind = (i + j) % 3
            for dx in (-n, 0, n):
                for dy in (-n, 0, n):
                    px, py = x + dx, y + dy
                    if -60 < px < n + 60 and -60 < py < n + 60:
                        if kind == 0:
                            motifs += star(px, py, 22, WHITE, WHITE, 6, 0.5)
                        elif kind == 1:
                            motifs += crescent(px, py, 20, WHITE, WHITE, 0.01, 0.78, 0.42, -20,
                                               uid=f"t{i}{j}{dx}{dy}".replace("-", "m"))
                        else:
                            motifs += circle(px, py, 9, WHITE)
                    qx, qy = px + 64, py + 64
                    if -30 < qx < n + 30 and -30 < qy < n + 30:
                        motifs += circle(qx, qy, 5, WHITE)
    return svg(n, n, f'<g opacity="0.14">{motifs}</g>')


@picture("stage/header.png")
def header(_):
    w, h = 256, 128
    defs = linear("hg", [(0, "#A8661A"), (0.55, BROWN), (1, "#83490B")])
    body = f'<rect width="{w}" height="{h}" fill="url(#hg)"/>'
    body += f'<rect width="{w}" height="6" fill="{BROWN_L}" opacity="0.8"/>'
    # soft repeating arches (period 64, so the strip tiles at 256)
    for x in range(-32, w + 64, 64):
        body += ellipse(x, 8, 34, 18, WHITE, extra='opacity="0.06"')
    for x in range(0, w, 32):
        body += rrect(x + 6, 104, 18, 4, 2, CREAM, extra='opacity="0.55"')
    body += f'<rect y="114" width="{w}" height="14" fill="{BROWN_D}"/>'
    body += f'<rect y="114" width="{w}" height="3" fill="#3E2406" opacity="0.6"/>'
    return svg(w, h, body, defs)


def linear(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def _home(state):
    return button(108, 108, "green", icon_house(54, 50, 56, WHITE) + "", state, r=26)


variants("stage/btn_home.png", "stage/btn_home2.png", _home)


# ====================================================================== main menu
@picture("mainmenu/box_nama.png")
def box_nama(_):
    # nine-slice; shown only at 346 x 107, so drawn at that size
    return svg(346, 107, plate(346, 107, "cream", r=28, sw=5, lip=7))


def _edit(state):
    return round_button(72, "orange", icon_pencil(36, 35, 50, -45), state)


PICTURES["mainmenu/edit_nama.png"] = lambda n: _edit("normal")


@picture("mainmenu/avatar.png")
def avatar(_):
    w = 120
    c = 60
    body = circle(c, c, 56, SKY)
    body += f'<clipPath id="av"><circle cx="{c}" cy="{c}" r="56"/></clipPath><g clip-path="url(#av)">'
    body += ellipse(c, 126, 46, 30, GREEN, GREEN_D, 4)                     # shirt
    body += path("M46 100 L60 112 L74 100", "none", WHITE, 5)
    body += circle(c, 64, 31, "#F6C89F", "#9A5B2C", 4)                     # face
    body += path("M29 52 Q29 24 60 24 Q91 24 91 52 Z", "#26262E", "#111", 3)  # cap
    body += path("M31 44 L89 44", "none", "#555566", 2.5)
    body += ellipse(48, 64, 4, 5, TEXT) + ellipse(72, 64, 4, 5, TEXT)
    body += circle(47, 62.5, 1.4, WHITE) + circle(71, 62.5, 1.4, WHITE)
    body += circle(40, 76, 5, "#FF8A80", extra='opacity="0.7"') + circle(80, 76, 5, "#FF8A80", extra='opacity="0.7"')
    body += path("M49 78 Q60 88 71 78", "none", TEXT, 3.5)
    body += '</g>'
    return svg(w, w, body)


@picture("mainmenu/panel_avatar.png")
def panel_avatar(_):
    # a ring laid over the avatar; the centre stays clear
    w = 128
    c = 64
    ring = (f'<path fill-rule="evenodd" d="M{c - 62} {c} a62 62 0 1 0 124 0 a62 62 0 1 0 -124 0 Z '
            f'M{c - 54} {c} a54 54 0 1 1 108 0 a54 54 0 1 1 -108 0 Z" fill="{YELLOW}" stroke="{YELLOW_D}" stroke-width="4"/>')
    body = ring + path(f"M{c - 46} {c - 28} A54 54 0 0 1 {c + 20} {c - 50}", "none", WHITE, 3, extra='opacity="0.7"')
    body += star(c + 44, c - 44, 12, YELLOW, YELLOW_D, 2.5)
    return svg(w, w, body)


def big_button(w, h, hue, label, icon_fn, state, size=64):
    content = icon_fn() + title_text(w / 2 + 40, (h - 6) / 2, label, size, WHITE, BROWN_D)
    return button(w, h, hue, content, state, r=30, sw=6, lip=8)


def _mulai(state):
    return big_button(440, 150, "orange", "Mulai",
                      lambda: circle(92, 70, 44, WHITE, ORANGE_D, 5) + icon_play(97, 70, 50, ORANGE), state, 72)


def _ujian(state):
    return big_button(440, 150, "blue", "Try Out",
                      lambda: icon_pencil(86, 70, 80, -55), state, 66)


def square_button(w, h, hue, label, icon, state):
    content = icon + title_text(w / 2, h - 48, label, 36, WHITE, BROWN_D)
    return button(w, h, hue, content, state, r=30, sw=6, lip=8)


def _main_game(state):
    ball = (circle(100, 68, 42, WHITE, BROWN_D, 5)
            + poly(star_points(100, 68, 17, 17, 5)[::2], TEXT)
            + path("M100 26 L100 51 M60 56 L84 63 M140 56 L116 63 M74 102 L90 82 M126 102 L110 82", "none", TEXT, 4))
    return square_button(200, 190, "yellow", "Bermain", ball, state)


def _setting(state):
    return square_button(200, 190, "sky", "Setting", icon_gear(100, 68, 92, WHITE, SKY), state)


variants("mainmenu/btn_mulai.png", "mainmenu/btn_mulai2.png", _mulai)
variants("mainmenu/b_ujian.png", "mainmenu/b_ujian2.png", _ujian)
variants("mainmenu/b_mainGame.png", "mainmenu/b_mainGame2.png", _main_game)
variants("mainmenu/b_setting.png", "mainmenu/b_setting2.png", _setting)
# label-less buttons: the dialogs put "Ya", "Tidak", "OK", "Nanti Saja", "Review", "Kirim" over them
variants("mainmenu/btn.png", "mainmenu/btn2.png", lambda st: button(260, 100, "orange", "", st, r=26))
variants("mainmenu/button.png", "mainmenu/button2.png", lambda st: button(270, 100, "sky", "", st, r=26))


def framed_panel(w, h, body_hue, inner, band=None, band_h=0, r=30):
    """A dialog panel: outer body with a lip, an inner field, an optional title band on top."""
    face, dark, light = HUES[body_hue]
    out = rrect(3, 9, w - 6, h - 12, r, dark)
    out += rrect(3, 3, w - 6, h - 12, r, face, dark, 6)
    out += rrect(16, 14, w - 32, h - 40, r - 10, inner, dark, 3)
    if band:
        bf, bd, bl = HUES[band]
        out += rrect(16, 14, w - 32, band_h, r - 10, bf, bd, 3)
        out += rrect(24, 18, w - 48, band_h * 0.4, r - 14, bl, extra='opacity="0.5"')
    return out


@picture("mainmenu/panel_exit.png")
def panel_exit(_):
    # the question text on it is white: the field is a darker brown
    w, h = 626, 400
    body = framed_panel(w, h, "brown", "#7A4A10")
    body += sparkle(50, 44, 12, YELLOW) + sparkle(w - 50, 44, 12, YELLOW)
    return svg(w, h, body)


# ====================================================================== settings
def icon_button(hue, icon, state, w=120, h=124):
    return button(w, h, hue, icon, state, r=28)


def captioned_icon(hue, icon, caption, state, size=24):
    """A settings button as the hub's tiles are: the icon above a short word a child reads.
    The icon functions draw at (60, 60); they are drawn smaller and higher here."""
    art = group(icon, 60 - 60 * 0.7, 40 - 60 * 0.7, 0.7)
    return icon_button(hue, art + title_text(60, 90, caption, size, WHITE, BROWN_D), state)


variants("setting/b_music-on.png", "setting/b_music-on2.png",
         lambda st: captioned_icon("green", icon_note(60, 60, 70), "Musik", st))
PICTURES["setting/b_music-off.png"] = lambda n: captioned_icon(
    "grey", icon_note(60, 60, 70) + path("M26 26 L94 94", "none", RED, 12) + path("M26 26 L94 94", "none", WHITE, 4),
    "Musik", "normal")
# reading each question aloud when it appears: the switch beside the music switch
variants("setting/b_baca-on.png", "setting/b_baca-on2.png",
         lambda st: captioned_icon("orange", icon_speaker(60, 60, 78), "Baca", st))
PICTURES["setting/b_baca-off.png"] = lambda n: captioned_icon(
    "grey", icon_speaker(60, 60, 78) + path("M26 26 L94 94", "none", RED, 12) + path("M26 26 L94 94", "none", WHITE, 4),
    "Baca", "normal")
variants("setting/b_rate.png", "setting/b_rate2.png",
         lambda st: captioned_icon("yellow", star(60, 62, 40, WHITE, YELLOW_D, 5), "Nilai", st))
variants("setting/b_add.png", "setting/b_add2.png",
         lambda st: captioned_icon("sky", icon_grid_plus(60, 60, 72), "Aplikasi", st, 22))
variants("setting/b_mail.png", "setting/b_mail2.png",
         lambda st: captioned_icon("blue", icon_envelope(60, 60, 76), "Surat", st))
variants("setting/b_fb.png", "setting/b_fb2.png",
         lambda st: captioned_icon("orange", icon_people(60, 60, 76), "Ikuti", st))


def wide_label_button(w, h, hue, label, icon, state, size=44):
    shift = 30 if icon else 0
    content = icon + title_text(w / 2 + shift, (h - 6) / 2, label, size, WHITE, BROWN_D)
    return button(w, h, hue, content, state, r=28)


variants("setting/b_laporan.png", "setting/b_laporan2.png",
         lambda st: wide_label_button(360, 92, "blue", "Laporan", icon_chart(62, 42, 60), st))
variants("setting/b_reset.png", "setting/b_reset2.png",
         lambda st: wide_label_button(360, 92, "red", "Reset Data", icon_refresh(56, 44, 60), st))


# ====================================================================== usage report
@picture("laporan/box.png")
def laporan_box(_):
    # nine-slice, shown at 680 x 247: drawn at that size with a flat middle
    w, h = 680, 247
    body = rrect(3, 9, w - 6, h - 12, 26, CREAM_D)
    body += rrect(3, 3, w - 6, h - 12, 26, WHITE, "#C9B48A", 5)
    body += rrect(10, 8, w - 20, 14, 8, CREAM, extra='opacity="0.9"')
    return svg(w, h, body)


@picture("dot.png")
def root_dot(_):
    # nine-slice bar piece (track and fill), tinted by the report: plain white, round ends
    return svg(40, 40, circle(20, 20, 20, WHITE))


# ====================================================================== subject list
SUBJ_W, SUBJ_H = 720, 90


def _kelas(state):
    pressed = state == "pressed"
    dy = 4 if pressed else 0
    body = plate(SUBJ_W, SUBJ_H, "cream", r=28, sw=5, lip=6, pressed=pressed)
    # count badge: centred on x 660 where the count is written
    body += rrect(604, 9 + dy, 112, SUBJ_H - 24, 20, YELLOW, YELLOW_D, 4)
    body += rrect(612, 13 + dy, 96, 18, 9, YELLOW_L, extra='opacity="0.6"')
    body += sparkle(582, 22 + dy, 7, YELLOW_D, 0.6)
    return svg(SUBJ_W, SUBJ_H, body)


variants("stage/b_kelas2.png", "stage/b_kelas2_.png", _kelas)


# ====================================================================== level grid
@picture("level/life.png")
def life(_):
    return svg(64, 58, icon_heart(32, 31, 62, RED, RED_D, 4)
               + ellipse(20, 18, 8, 5, WHITE, extra='opacity="0.7" transform="rotate(-30 20 18)"'))


@picture("level/level.png")
def level_plate(_):
    # "LEVEL n" (white, no outline) is written 9 above the centre: the face is 0..102
    w, h = 360, 120
    body = ellipse(180, 112, 150, 8, "#000", extra='opacity="0.15"')
    body += rrect(3, 9, w - 6, 96, 30, BLUE_D)
    body += rrect(3, 3, w - 6, 96, 30, BLUE, BLUE_D, 6)
    body += rrect(14, 9, w - 28, 30, 16, BLUE_L, extra='opacity="0.45"')
    body += star(26, 51, 10, YELLOW, YELLOW_D, 2) + star(w - 26, 51, 10, YELLOW, YELLOW_D, 2)
    return svg(w, h, body)


variants("level/b_right.png", "level/b_right2.png",
         lambda st: round_button(100, "orange", icon_arrow(52, 50, 56, 1, WHITE, BROWN_D, 4), st))
variants("level/b_left.png", "level/b_left2.png",
         lambda st: round_button(100, "orange", icon_arrow(48, 50, 56, -1, WHITE, BROWN_D, 4), st))

GRID_W, GRID_H = 136, 140


@picture("level/b1.png")
def level_locked(_):
    return button(GRID_W, GRID_H, ("#D9CDB4", "#8C7A58", "#F2EADA"), icon_padlock(68, 66, 70, BROWN, BROWN_D), "normal", r=28)


def _open(state):
    return button(GRID_W, GRID_H, "sky", sparkle(110, 24, 8), state, r=28)


def _done(state):
    # A solved level carries a green tick, so it never reads as a level without stars.
    badge = circle(106, 104, 22, GREEN, GREEN_D, 4) + icon_tick(106, 106, 30, WHITE)
    return button(GRID_W, GRID_H, "yellow", badge, state, r=28)


variants("level/b2.png", "level/b2_.png", _open)
variants("level/b3.png", "level/b3_.png", _done)


# ====================================================================== practice play
variants("bermain/share.png", "bermain/share2.png",
         lambda st: button(108, 108, "orange", icon_share(54, 50, 58), st, r=26))


def nine_white(w, h, r, outline="#C9B48A", lip=5, sw=4):
    """White nine-slice body: the game tints it, so it stays white with a soft darker rim."""
    body = rrect(sw / 2, sw / 2 + lip, w - sw, h - lip - sw, r, "#D8CBB2")
    body += rrect(sw / 2, sw / 2, w - sw, h - lip - sw, r, WHITE, outline, sw)
    return svg(w, h, body)


@picture("bermain/bx.png")
def bx(_):
    # nine-slice, used from 80 x 70 up to 720 x 400 and tinted: 66 x 66, thirds of 22
    return nine_white(66, 66, 18)


@picture("bermain/panelindex.png")
def panel_index(_):
    w, h = 330, 64
    body = rrect(3, 7, w - 6, h - 10, 26, ORANGE_D)
    body += rrect(3, 3, w - 6, h - 10, 26, ORANGE, ORANGE_D, 5)
    body += rrect(14, 8, w - 28, 16, 8, ORANGE_L, extra='opacity="0.5"')
    return svg(w, h, body)


OPT_W, OPT_H = 650, 120


def glossy_key(w, h, top, bottom, rim, lip_hue, state, r=26, sw=5, lip=6, uid="k"):
    """A glossy light key: a face shaded from `top` to `bottom`, a white shine across its
    upper part, a bevel line inside the rim and a darker lip under it (gone when pressed).
    The shine and the shade sit in the top and bottom thirds, so a nine-slice that stretches
    the middle third keeps them whole."""
    pressed = state == "pressed"
    dy = 4 if pressed else 0
    x0, y0 = sw / 2, sw / 2
    bw, bh = w - sw, h - lip - sw
    defs = (f'<linearGradient id="{uid}f" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>'
            f'<linearGradient id="{uid}s" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.95"/>'
            f'<stop offset="1" stop-color="#FFFFFF" stop-opacity="0.15"/></linearGradient>')
    out = ""
    if not pressed:
        out += rrect(x0, y0 + lip, bw, bh, r, lip_hue, lip_hue, sw)
    out += rrect(x0, y0 + dy, bw, bh, r, f"url(#{uid}f)", rim, sw)
    # bevel: a thin light line just inside the rim
    out += rrect(x0 + sw, y0 + dy + sw * 0.8, bw - 2 * sw, bh - 1.8 * sw, max(r - sw, 4), "none", WHITE, 2.5,
                 extra='opacity="0.8"')
    shine_h = min(bh * 0.3, 34)
    out += rrect(x0 + sw * 2.2, y0 + dy + sw * 1.4, bw - 4.4 * sw, shine_h, max(r - 2 * sw, 6),
                 f"url(#{uid}s)")
    return out, defs


def option(top, bottom, rim, lip_hue, state):
    body, defs = glossy_key(OPT_W, OPT_H, top, bottom, rim, lip_hue, state, r=28, uid="o")
    return svg(OPT_W, OPT_H, body, defs)


PICTURES["bermain/btn_pilihan_normal.png"] = lambda n: option("#FFFFFF", "#FFEAC0", "#C4964A", "#9C7030", "normal")
PICTURES["bermain/btn_pilihan_pressed.png"] = lambda n: option(YELLOW_L, YELLOW, YELLOW_D, YELLOW_D, "pressed")
PICTURES["bermain/btn_pilihan_disable.png"] = lambda n: option("#F0F0F0", "#CDCDCD", "#9E9E9E", "#858585", "normal")
PICTURES["bermain/btn_pilihan_benar.png"] = lambda n: option("#D8FBDB", "#7DEB86", GREEN_D, "#056011", "normal")
PICTURES["bermain/btn_pilihan_salah.png"] = lambda n: option("#FFE0DF", "#F58A87", RED_D, "#7A1613", "normal")

LETTER_HUES = ["red", "blue", "orange", "green", "sky", "brown"]


def _letter(k, state):
    letter = "ABCDEF"[k - 1]
    return round_button(84, LETTER_HUES[k - 1], text(42, 41, letter, 48, WHITE, BROWN_D, 7), state, sw=5, lip=5)


for _k in range(1, 7):
    PICTURES[f"bermain/btn_{_k}_normal.png"] = (lambda k: lambda n: _letter(k, "normal"))(_k)
    PICTURES[f"bermain/btn_{_k}_pressed.png"] = (lambda k: lambda n: _letter(k, "pressed"))(_k)

HINT_W, HINT_H, LAMP_W = 130, 120, 180


def mini_card(x, y, mark):
    out = rrect(x, y, 40, 28, 7, WHITE, BROWN_D, 3)
    if mark == "x":
        out += path(f"M{x + 12} {y + 7} L{x + 28} {y + 21} M{x + 28} {y + 7} L{x + 12} {y + 21}", "none", RED, 4.5)
    else:
        out += path(f"M{x + 11} {y + 14} L{x + 18} {y + 21} L{x + 30} {y + 7}", "none", GREEN, 4.5)
    return out


def hint_content(k):
    if k == 1:
        return mini_card(14, 22, "x") + mini_card(14, 60, "x") + title_text(88, 56, "-2", 48)
    if k == 2:
        return mini_card(14, 40, "x") + title_text(86, 56, "-1", 48)
    return mini_card(14, 22, "v") + mini_card(14, 60, "v") + title_text(88, 56, "x2", 44)


def _hint(k, state):
    if k == 4:
        content = (rrect(92, 20, 78, 64, 20, "#0D539A", "#06415B", 4)
                   + icon_lamp(50, 58, 78))
        return button(LAMP_W, HINT_H, "orange", content, state, r=28)
    return button(HINT_W, HINT_H, ["blue", "red", "sky"][k - 1], hint_content(k), state, r=28)


for _k in range(1, 5):
    for _suffix, _state in (("", "normal"), ("_", "pressed"), ("_disable", "disabled")):
        PICTURES[f"bermain/hint{_k}{_suffix}.png"] = (lambda k, st: lambda n: _hint(k, st))(_k, _state)

# the speaker on the question panel that reads the question aloud; pressed while it reads
variants("bermain/b_baca.png", "bermain/b_baca2.png",
         lambda st: round_button(64, "orange", icon_speaker(33, 32, 40), st))
variants("bermain/b_help.png", "bermain/b_help2.png",
         lambda st: button(120, 124, "blue", icon_calculator(50, 62, 70) + icon_pencil(82, 70, 58, -60), st, r=28))


def tab(label, icon, active, w=360, h=88):
    hue = ("orange" if active else ("#C98B3E", "#6B3F0C", "#E3B57A"))
    face, dark, light = HUES[hue] if isinstance(hue, str) else hue
    body = rrect(3, 3, w - 6, h + 30, 24, face, dark, 6)
    body += rrect(14, 9, w - 28, 24, 12, light, extra='opacity="0.45"')
    body = f'<clipPath id="tb"><rect width="{w}" height="{h}"/></clipPath><g clip-path="url(#tb)">{body}</g>'
    body += icon
    body += title_text(w / 2 + 30, h / 2 + 2, label, 40, WHITE if active else CREAM, BROWN_D)
    return svg(w, h, body)


PICTURES["bermain/b_kalkulator2.png"] = lambda n: tab("Kalkulator", icon_calculator(62, 46, 58), True)
PICTURES["bermain/b_kalkulator1.png"] = lambda n: tab("Kalkulator", icon_calculator(62, 46, 58), False)
PICTURES["bermain/b_coretan2.png"] = lambda n: tab("Coretan", icon_pencil(80, 46, 60, -45), True)
PICTURES["bermain/b_coretan1.png"] = lambda n: tab("Coretan", icon_pencil(80, 46, 60, -45), False)

PICTURES["bermain/b_exit.png"] = lambda n: round_button(90, "red", icon_cross(45, 45, 46, WHITE), "normal")

def calculator_key(w, h, top, bottom, rim, lip_hue, state):
    # the key's label (black, "=" white) is drawn over it by the calculator
    body, defs = glossy_key(w, h, top, bottom, rim, lip_hue, state, r=24, uid="c")
    return svg(w, h, body, defs)


variants("bermain/b_angkaKalkulator.png", "bermain/b_angkaKalkulator2.png",
         lambda st: calculator_key(176, 116, "#FFFFFF", "#D5E5F4", "#8FA6BD", "#6D8399", st))
variants("bermain/b_angkasama.png", "bermain/b_angkasama2.png",
         lambda st: calculator_key(368, 116, "#FFB066", ORANGE, ORANGE_D, "#8F3F05", st))


@picture("bermain/dot.png")
def pen_dot(_):
    # the pen and eraser stamp and the palette dots: a white disc the game tints
    return svg(30, 30, circle(15, 15, 14.5, WHITE))


@picture("bermain/eraser.png")
def eraser_cursor(_):
    # marks the 30-unit disc the eraser clears (both follow the stroke scale)
    return svg(32, 32, circle(16, 16, 14.5, "none", WHITE, 3) + circle(16, 16, 14.5, "none", TEXT, 1.5,
                                                                          extra='stroke-dasharray="4 3"'))


@picture("bermain/bottom_bar.png")
def bottom_bar(_):
    # 1 unit wide; the game stretches it across the screen
    defs = linear("bb", [(0, CREAM), (1, CREAM_D)])
    body = f'<rect width="1" height="104" fill="url(#bb)"/><rect width="1" height="5" fill="{BROWN}"/>'
    return svg(1, 104, body, defs)


@picture("bermain/brush.png")
def brush_wedge(_):
    # stroke-size scale under the slider: thin on the left, thick on the right
    body = path("M10 32 L250 10 Q258 32 250 54 Z", CREAM_D, BROWN, 3)
    body += circle(10, 32, 3, BROWN) + circle(248, 32, 20, BROWN, extra='opacity="0.35"')
    return svg(260, 64, body)


@picture("bermain/brush2.png")
def brush_track(_):
    return svg(240, 14, rrect(1, 2, 238, 10, 5, BROWN, extra='opacity="0.55"'))


@picture("bermain/brush_bar.png")
def brush_knob(_):
    body = rrect(4, 6, 32, 44, 14, ORANGE_D) + rrect(4, 2, 32, 44, 14, ORANGE, ORANGE_D, 4)
    body += rrect(10, 7, 20, 12, 6, ORANGE_L, extra='opacity="0.6"')
    return svg(40, 52, body)


def tool(icon, active):
    hue = "orange" if active else "cream"
    return button(72, 76, hue, icon, "normal", r=20, sw=4, lip=5)


PICTURES["bermain/b_pensil.png"] = lambda n: tool(icon_pencil(36, 35, 56, -45), False)
PICTURES["bermain/b_pensil2.png"] = lambda n: tool(icon_pencil(36, 35, 56, -45), True)
PICTURES["bermain/b_penghapus.png"] = lambda n: tool(icon_eraser(36, 36, 50), False)
PICTURES["bermain/b_penghapus2.png"] = lambda n: tool(icon_eraser(36, 36, 50), True)
PICTURES["bermain/b_clear.png"] = lambda n: button(96, 76, "red", icon_trash(48, 36, 50), "normal", r=20, sw=4, lip=5)


@picture("bermain/j_true.png")
def mark_true(_):
    body = circle(48, 50, 44, GREEN_D) + circle(48, 47, 44, GREEN, GREEN_D, 5)
    body += ellipse(48, 26, 28, 12, GREEN_L, extra='opacity="0.5"')
    return svg(96, 96, body + icon_tick(48, 48, 56, WHITE, GREEN_D, 3))


@picture("bermain/j_false.png")
def mark_false(_):
    body = circle(48, 50, 44, RED_D) + circle(48, 47, 44, RED, RED_D, 5)
    body += ellipse(48, 26, 28, 12, RED_L, extra='opacity="0.5"')
    return svg(96, 96, body + icon_cross(48, 48, 52, WHITE, RED_D, 3))


@picture("bermain/j_false1.png")
def big_cross(_):
    body = icon_cross(150, 156, 270, RED_D, RED_D, 10)
    body += icon_cross(150, 150, 270, RED, RED_D, 10)
    body += f'<g opacity="0.35">{icon_cross(146, 142, 200, RED_L)}</g>'
    return svg(300, 300, body)


def banner(w, h, label, hue, size, icon=""):
    face, dark, light = HUES[hue]
    body = rrect(6, 16, w - 12, h - 22, 40, dark)
    body += rrect(6, 10, w - 12, h - 22, 40, face, dark, 7)
    body += rrect(22, 18, w - 44, (h - 22) * 0.36, 24, light, extra='opacity="0.45"')
    body += icon
    body += title_text(w / 2, h / 2, label, size, WHITE, dark)
    return svg(w, h, body)


PICTURES["bermain/j-salah.png"] = lambda n: banner(
    460, 180, "Salah!", "red", 96, sparkle(40, 40, 16) + sparkle(420, 140, 12))
PICTURES["bermain/j-benar.png"] = lambda n: banner(
    460, 180, "Benar!", "green", 96, sparkle(40, 40, 16) + sparkle(420, 140, 12))
PICTURES["bermain/j-gameOver.png"] = lambda n: banner(
    560, 200, "Game Over", "brown", 96, icon_heart(56, 52, 40, RED, RED_D, 3) + icon_heart(504, 52, 40, RED, RED_D, 3))


def counter(hue, mark):
    face, dark, light = HUES[hue]
    w, h = 200, 88
    body = rrect(3, 8, w - 6, h - 11, 36, dark)
    body += rrect(3, 3, w - 6, h - 11, 36, face, dark, 5)
    body += rrect(92, 11, 102, h - 27, 26, WHITE, dark, 3)
    body += circle(46, 40, 30, WHITE, dark, 4) + mark
    return svg(w, h, body)


PICTURES["bermain/jawaban_benar.png"] = lambda n: counter("green", icon_tick(46, 41, 36, GREEN))
PICTURES["bermain/jawaban_salah.png"] = lambda n: counter("red", icon_cross(46, 40, 34, RED))


@picture("bermain/timer.png")
def timer_box(_):
    w, h = 300, 80
    body = rrect(3, 8, w - 6, h - 11, 30, BLUE_D)
    body += rrect(3, 3, w - 6, h - 11, 30, BLUE, BLUE_D, 5)
    body += rrect(86, 10, 192, h - 25, 22, "#0B4A86")
    body += icon_clock(44, 36, 62, WHITE, BROWN_D)
    return svg(w, h, body)


def titled_nine(w, h, band_h, band_hue, frame_hue="brown"):
    """Nine-slice dialog body: a frame, a coloured title band that fits in the top third, a
    flat cream middle."""
    face, dark, light = HUES[frame_hue]
    bf, bd, bl = HUES[band_hue]
    body = rrect(3, 9, w - 6, h - 12, 28, dark)
    body += rrect(3, 3, w - 6, h - 12, 28, CREAM, dark, 6)
    body += (f'<clipPath id="band"><rect x="6" y="6" width="{w - 12}" height="{band_h - 6}" rx="25"/>'
             f'<rect x="6" y="40" width="{w - 12}" height="{band_h - 40}"/></clipPath>'
             f'<g clip-path="url(#band)"><rect width="{w}" height="{band_h}" fill="{bf}"/>'
             f'<rect x="14" y="10" width="{w - 28}" height="{band_h * 0.36}" rx="14" fill="{bl}" opacity="0.45"/></g>')
    body += f'<rect x="6" y="{band_h - 4}" width="{w - 12}" height="4" fill="{bd}"/>'
    body += rrect(3, 3, w - 6, h - 12, 28, "none", dark, 6)
    return svg(w, h, body)


@picture("bermain/panel_hint.png")
def panel_hint(_):
    # nine-slice dialog (714 x message + 260): white title at 50 from the top on the band
    return titled_nine(300, 300, 100, "blue")


# ====================================================================== help panel
@picture("hint/boxSD.png")
def box_sd(_):
    # 714 x 720: title (white) at 158 and the count bar at 196 on the blue band; the rows at
    # 328, 440, 552 and the reward texts from 276 down lie on the cream field
    w, h, band = 714, 720, 240
    body = rrect(3, 11, w - 6, h - 14, 34, BROWN_D)
    body += rrect(3, 3, w - 6, h - 14, 34, CREAM, BROWN_D, 6)
    body += (f'<clipPath id="sdb"><rect x="6" y="6" width="{w - 12}" height="{band}" rx="31"/>'
             f'<rect x="6" y="60" width="{w - 12}" height="{band - 60}"/></clipPath>'
             f'<g clip-path="url(#sdb)"><rect width="{w}" height="{band + 6}" fill="{BLUE}"/>'
             f'<rect x="16" y="12" width="{w - 32}" height="70" rx="24" fill="{BLUE_L}" opacity="0.4"/></g>')
    body += f'<rect x="6" y="{band + 2}" width="{w - 12}" height="5" fill="{BLUE_D}"/>'
    body += rrect(3, 3, w - 6, h - 14, 34, "none", BROWN_D, 6)
    body += circle(357, 64, 46, "#0D539A", extra='opacity="0.5"') + icon_lamp(357, 66, 76)
    body += sparkle(60, 60, 14) + sparkle(250, 40, 9) + sparkle(470, 48, 11)
    return svg(w, h, body)


@picture("hint/box5.png")
def box5(_):
    # one offer row, tinted per row by the game. Light grey rather than white, so the tinted
    # row stays dark enough for the white "Bantuan" label on it
    w, h = 650, 100
    body = rrect(2, 8, w - 4, h - 10, 30, "#9A9A9A")
    body += rrect(2, 2, w - 4, h - 10, 30, "#CFCFCF", "#9A9A9A", 4)
    body += rrect(14, 8, w - 28, 24, 12, WHITE, extra='opacity="0.35"')
    return svg(w, h, body)


@picture("hint/free-diamond.png")
def free_diamond(_):
    return svg(72, 72, icon_diamond(36, 38, 70))


def offer_button(hue, label, icon, state):
    content = icon + title_text(122, 39, label, 32, WHITE, BROWN_D)
    return button(190, 84, hue, content, state, r=24)


variants("hint/ads.png", "hint/ads2.png", lambda st: offer_button("green", "Tonton", icon_video(38, 39, 44), st))
variants("hint/like.png", "hint/like2.png", lambda st: offer_button("blue", "Suka", icon_thumb(40, 39, 46), st))
variants("hint/follow.png", "hint/follow2.png", lambda st: offer_button("orange", "Ikuti", icon_people(38, 39, 50), st))
variants("hint/b_exit.png", "hint/b_exit2.png",
         lambda st: round_button(84, "red", icon_cross(42, 42, 42, WHITE), st))


@picture("hint/box2.png")
def box2(_):
    return button(300, 110, "green", sparkle(34, 30, 10) + sparkle(266, 74, 8), "normal", r=30)


@picture("hint/video.png")
def video(_):
    return svg(96, 64, icon_video(48, 32, 100, WHITE, GREEN_D))


@picture("hint/diamond-bar.png")
def diamond_bar(_):
    w, h = 220, 44
    body = rrect(2, 4, w - 4, h - 6, 19, "#0B4A86", "#06305A", 3)
    body += rrect(10, 7, w - 20, 10, 5, WHITE, extra='opacity="0.15"')
    body += group(icon_diamond(0, 0, 46), 30, 22)
    return svg(w, h, body)


@picture("hint/kotak.png")
def kotak(_):
    # nine-slice (600 x 600 and 600 x 740): the white title at 44 from the top sits on a band
    # that ends at 90, inside the top third
    return titled_nine(300, 270, 90, "orange")


# ====================================================================== try-out
variants("ujian/b_btn.png", "ujian/b_btn2.png",
         lambda st: button(480, 120, "yellow", sparkle(40, 34, 10) + sparkle(440, 80, 8), st, r=32, sw=6, lip=8))


@picture("ujian/garis.png")
def garis(_):
    # ornament around the "Riwayat" caption, which is centred on this picture
    w, h = 520, 90
    body = ""
    for side in (-1, 1):
        x0, x1 = 260 + side * 120, 260 + side * 240
        body += path(f"M{x0} 45 L{x1} 45", "none", WHITE, 6)
        body += star(260 + side * 110, 45, 9, YELLOW, YELLOW_D, 2)
        body += circle(x1, 45, 6, WHITE)
    body += path("M150 80 Q260 92 370 80", "none", YELLOW, 5)
    return svg(w, h, body)


@picture("ujian/b_lihat.png")
def b_lihat(_):
    return button(140, 150, "sky", icon_scroll(70, 56, 76) + title_text(70, 118, "Lihat", 32), "normal", r=28)


variants("ujian/b_cetak.png", "ujian/b_cetak2.png",
         lambda st: wide_label_button(440, 130, "orange", "Sertifikat", icon_scroll(70, 62, 80), st, 56))
variants("ujian/b_detail.png", "ujian/b_detail2.png",
         lambda st: wide_label_button(360, 110, "blue", "Pembahasan", "", st, 48))
variants("ujian/b_exit.png", "ujian/b_exit2.png",
         lambda st: round_button(120, "red", icon_cross(60, 60, 60, WHITE), st, sw=6, lip=7))
variants("ujian/b_share.png", "ujian/b_share2.png",
         lambda st: wide_label_button(300, 110, "green", "Bagikan", icon_share(58, 52, 54), st, 46))


@picture("ujian/bintang0.png")
def star_empty(_):
    return svg(172, 164, star(86, 88, 80, CREAM_D, BROWN_L, 6, 0.5)
               + star(86, 94, 52, "#C9B48A", "none", 0, 0.5, extra='opacity="0.6"'))


@picture("ujian/bintang1.png")
def star_full(_):
    body = star(86, 92, 80, YELLOW_D, YELLOW_D, 6, 0.5)
    body += star(86, 88, 80, YELLOW, YELLOW_D, 6, 0.5)
    body += star(80, 78, 46, YELLOW_L, "none", 0, 0.5, extra='opacity="0.7"')
    body += sparkle(120, 54, 12)
    return svg(172, 164, body)


@picture("ujian/sertifikat.png")
def sertifikat(_):
    # 768 x 1180; the game writes on it (from the top): title at 367, name at 503, the subject
    # lines in the table's body from 605 to 893 (names at x 138, scores at x 446, every other
    # line on a stripe the game lays under it), the average at (604, 729), the date at (537, 913)
    w, h = 768, 1180
    body = rrect(0, 0, w, h, 30, BROWN_D)
    body += rrect(14, 14, w - 28, h - 28, 22, YELLOW, YELLOW_D, 4)
    body += rrect(30, 30, w - 60, h - 60, 16, CREAM, BROWN, 4)
    body += rrect(46, 46, w - 92, h - 92, 10, "none", YELLOW_D, 2.5, extra='stroke-dasharray="10 7"')
    for cx, cy in ((70, 70), (w - 70, 70), (70, h - 70), (w - 70, h - 70)):
        body += star(cx, cy, 20, YELLOW, YELLOW_D, 3)
    # heading ribbon
    body += poly([(150, 196), (96, 196), (122, 228), (96, 260), (190, 260)], BROWN)
    body += poly([(618, 196), (672, 196), (646, 228), (672, 260), (578, 260)], BROWN)
    body += rrect(150, 168, 468, 84, 26, GREEN, GREEN_D, 6)
    body += rrect(162, 176, 444, 26, 13, GREEN_L, extra='opacity="0.5"')
    body += title_text(384, 212, "SERTIFIKAT", 60, WHITE, GREEN_D)
    body += crescent(384, 108, 34, YELLOW, YELLOW_D, 4, 0.8, 0.42, -18, uid="sc") + star(402, 104, 15, YELLOW, YELLOW_D, 3)
    body += text(384, 300, "Hasil", 30, BROWN, "none", 0)
    body += text(384, 442, "diberikan kepada", 28, BROWN, "none", 0)
    body += path("M164 542 L604 542", "none", BROWN_L, 3)
    # subject table: header row, then the body the game fills with one line per subject
    body += rrect(108, 566, 420, 334, 16, WHITE, BROWN_L, 3)
    body += rrect(108, 566, 420, 34, 16, GREEN_L, extra='opacity="0.6"')
    body += text(138, 583, "Mata Pelajaran", 20, BROWN_D, "none", 0, anchor="start")
    body += text(446, 583, "Nilai", 20, BROWN_D, "none", 0, anchor="start")
    body += path("M430 604 L430 894", "none", BROWN_L, 2)
    # average seal
    body += circle(604, 733, 96, ORANGE_D)
    body += circle(604, 729, 96, YELLOW, YELLOW_D, 6)
    body += circle(604, 729, 78, CREAM, YELLOW_D, 3)
    body += text(604, 682, "Rata-rata", 22, BROWN, "none", 0)
    for i in range(12):
        a = math.radians(i * 30)
        body += circle(604 + math.cos(a) * 88, 729 + math.sin(a) * 88, 3, WHITE)
    # date
    body += text(530, 913, "Tanggal :", 18, BROWN, "none", 0, anchor="end")
    body += path("M534 930 L700 930", "none", BROWN_L, 2)
    # signature corner
    body += path("M130 1030 Q170 990 200 1030 T270 1024", "none", BROWN, 3)
    body += path("M110 1050 L320 1050", "none", BROWN_L, 2)
    body += text(215, 1074, "Nurvelo", 22, BROWN, "none", 0)
    body += star(600, 1040, 40, YELLOW, YELLOW_D, 4)
    body += star(660, 1060, 22, ORANGE, ORANGE_D, 3)
    body += star(548, 1072, 18, SKY, SKY_D, 3)
    return svg(w, h, body)


# ====================================================================== question form
@picture("kirimsoal/teksbox.png")
def teksbox(_):
    # nine-slice field frame, 420 x 55 to 420 x 150: thirds of 18 rows hold the corners
    body = rrect(2, 2, 416, 50, 16, CREAM, BROWN, 4)
    return svg(420, 54, body)


@picture("kirimsoal/putih.png")
def putih(_):
    # nine-slice input background, 360 x 35 to 360 x 130
    return svg(360, 33, rrect(1, 1, 358, 31, 10, WHITE, "#E3D6BC", 2))


# ====================================================================== writing
def main(prefixes):
    written = 0
    for name, fn in sorted(PICTURES.items()):
        if prefixes and not any(name.startswith(p) for p in prefixes):
            continue
        out = os.path.join(HERE, name[:-4] + ".svg")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        data = fn(name)
        old = open(out).read() if os.path.exists(out) else None
        if data != old:
            with open(out, "w") as fh:
                fh.write(data)
            written += 1
    print(f"ui_art: {written} sources written")


if __name__ == "__main__":
    main(sys.argv[1:])
