#!/usr/bin/env python3
"""Writes the app icon's source: the logo's emblem (the crescent, the star and their glow)
on a rounded tile of the main menu's green, without the wordmark, which is unreadable at
icon sizes. The tile keeps the pale glow visible on light and dark panels alike.

Usage: icon_svg.py LOGO.svg OUT.svg
"""
import sys
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"
# The square around the emblem, in the logo's own units, and the tile under it.
EMBLEM = (170, 0, 300, 300)
TILE_COLOUR = "#2BC63C"
TILE_CORNER = 64


def main(logo, out):
    ET.register_namespace("", SVG)
    tree = ET.parse(logo)
    root = tree.getroot()
    for text in root.findall(f"{{{SVG}}}text"):
        root.remove(text)
    x, y, w, h = EMBLEM
    tile = ET.Element(f"{{{SVG}}}rect", {"x": str(x), "y": str(y), "width": str(w), "height": str(h),
                                          "rx": str(TILE_CORNER), "fill": TILE_COLOUR})
    root.insert(0, tile)
    root.set("viewBox", f"{x} {y} {w} {h}")
    root.set("width", str(w))
    root.set("height", str(h))
    tree.write(out, encoding="utf-8", xml_declaration=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
