"""Writes the pressed bodies that the belt carries through the pressing and cooling stages, and
their entries in this folder's catalogue.json (the other sprites of the folder are drawn by hand).

The body is the motorcycle's fuel tank (../bike/make_bike.py), the very part the bike assembling
stage brings: pressed glowing hot, then cooled to the unpainted grey tank. Run: python3 make_belt_stages.py
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # leave the bike folder as it is

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "bike"))

from make_bike import TANK_BOX, draw_tank  # noqa: E402
from svgstyle import Svg, circle, f, write_sprite_catalogue  # noqa: E402

BODY_SIZE = (160, 90)  # every body sprite, in its own units
BODY_SCALE = 0.66  # of the bike's tank
# Where the tank's middle and bottom go in a body sprite: it rests on the belt as the bodies did.
BODY_MIDDLE_X, BODY_BOTTOM = 80, 78

HOT = ("#FF8C1A", "#E0521C", "#FFD75E")
HOT_CAP = ("#F26A1B", "#C8461A", "#FFB020")
HOT_GLOW = "#FFE98A"


def body_offset():
    """Where the bike's tank (bike space) goes in a body sprite: a point p goes to offset + p * BODY_SCALE."""
    x0, _, x1, y1 = TANK_BOX
    return BODY_MIDDLE_X - (x0 + x1) / 2 * BODY_SCALE, BODY_BOTTOM - y1 * BODY_SCALE


def body_transform():
    tx, ty = body_offset()
    return f"translate({f(tx)} {f(ty)}) scale({f(BODY_SCALE)})"


def body_svg(draw):
    svg = Svg(BODY_SIZE[0] / 100, BODY_SIZE[1] / 100)
    svg.add(f'<g transform="{body_transform()}">')
    draw(svg, 1 / BODY_SCALE)
    svg.add("</g>")
    return svg


def draw_hot(svg, u):
    """Just pressed: the tank glowing orange, its stripe a pale glow, sparks of heat on it."""
    draw_tank(svg, 0, u, tones=HOT, stripe=HOT_GLOW, cap=HOT_CAP)
    svg.add(f'<g fill="{HOT_GLOW}">{circle(-70, -96, 5)}{circle(62, -98, 5)}{circle(84, -112, 4)}</g>')


def draw_wet(svg, u):
    """Laid over the cooled tank as it cools under the shower: beads of water and a cold shine."""
    svg.line("M-86 -120 C-66 -138 -40 -146 -12 -148", "#FFFFFF", 9)
    beads = [(-64, -96, 8), (-20, -90, 6), (30, -102, 8), (70, -94, 6), (-40, -148, 5), (82, -126, 6)]
    svg.add(f'<g fill="#93CBF6" stroke="#2671BD" stroke-width="{f(2.5 * u)}">'
            f'{"".join(circle(x, y, r) for x, y, r in beads)}</g>')
    svg.add(f'<g fill="#FFFFFF">{"".join(circle(x - r * 0.35, y - r * 0.35, r * 0.3) for x, y, r in beads)}</g>')


def main():
    path = os.path.join(HERE, "catalogue.json")
    with open(path) as src:
        catalogue = json.load(src)
    for name, draw in (("belt_body_hot", draw_hot), ("s5_body_cold", lambda s, u: draw_tank(s, 0, u)),
                       ("s5_cold_shape", draw_wet)):
        svg = body_svg(draw)
        svg.write(os.path.join(HERE, name + ".svg"))
        catalogue["sprites"][name] = {"file": name + ".svg", "size": [svg.w / 100, svg.h / 100],
                                      "pivot": [0.5, 0.5]}
    write_sprite_catalogue(path, catalogue["sprites"])


if __name__ == "__main__":
    main()
