#!/usr/bin/env python3
"""Writes bikeworks.svg, the launcher icon: the game's own motorcycle, built from its part sprites
at their places on the bike, on a round badge. Run it again when the bike's parts change."""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
BIKE = os.path.join(HERE, "..", "assets", "sprites", "bike")

# (sprite, local x, local y) in world units, back to front, as the bike's README places them.
PARTS = [
    ("bike_tire", -2.6, 0), ("bike_tire", 2.6, 0),
    ("bike_backrim_5", -2.6, 0), ("bike_frontrim_5", 2.6, 0),
    ("bike_frame", 0.0, 0.71), ("bike_engine", -0.09, 0.33),
    ("bike_exhaust", -1.1, 0.03), ("bike_seat", -1.62, 1.11),
    ("bike_tank_1", -0.05, 1.22), ("bike_handlebar", 1.48, 2.06),
]
SIZE = 256
SCALE = 0.29  # SVG units of the icon per sprite unit (100 a world unit)
CENTRE = (-0.05, 0.68)  # the bike's middle, in world units


def part(index, name, x, y):
    text = open(os.path.join(BIKE, name + ".svg")).read()
    w = float(re.search(r'width="([\d.]+)"', text).group(1))
    h = float(re.search(r'height="([\d.]+)"', text).group(1))
    body = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")].strip()
    # Clip ids are unique only within one sprite.
    body = re.sub(r'id="([^"]+)"', rf'id="p{index}\1"', body)
    body = re.sub(r"url\(#([^)]+)\)", rf"url(#p{index}\1)", body)
    left = (x - CENTRE[0]) * 100 - w / 2
    top = -(y - CENTRE[1]) * 100 - h / 2
    return (f'<svg x="{left:g}" y="{top:g}" width="{w:g}" height="{h:g}" '
            f'viewBox="0 0 {w:g} {h:g}">{body}</svg>')


def main():
    half = SIZE / 2
    parts = "\n".join(part(i, *p) for i, p in enumerate(PARTS))
    svg = f'''<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
<circle cx="{half:g}" cy="{half:g}" r="{half - 6:g}" fill="#FFD23F" stroke="#3A2D4D" stroke-width="8"/>
<path d="M{half - 104:g} {half + 44:g} A{half - 14:g} {half - 14:g} 0 0 0 {half + 104:g} {half + 44:g} Z" fill="#E3A516"/>
<g transform="translate({half:g} {half + 4:g}) scale({SCALE:g})">
{parts}
</g>
</svg>
'''
    with open(os.path.join(HERE, "bikeworks.svg"), "w") as out:
        out.write(svg)


if __name__ == "__main__":
    main()
