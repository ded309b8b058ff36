"""Writes the separating stage's cold lump and its entry in this folder's catalogue.json (the other
sprites of the folder are drawn by hand).

The lump is what the mould cast around the tank: flash, with the sprue where the metal was poured
in, and a hole the tank's shape. The tank lies behind the lump ("ColdBody" + n, a child of the lump,
turned as in the scene), so the tank shows through the hole until the hammer frees it; then the hole
is empty and the lump left on the tray is the leftover. Run: python3 make_body_separating.py
"""
import json
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # leave the other folders as they are

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "bike"))
sys.path.insert(0, os.path.join(HERE, "..", "belt_stages"))

from make_belt_stages import BODY_SCALE, BODY_SIZE, body_offset  # noqa: E402
from make_bike import TANK  # noqa: E402
from svgstyle import DARK_STEEL, INK, Svg, circle, ellipse, f, map_path, path, rect, write_sprite_catalogue  # noqa: E402

LUMP_SIZE = (227, 194)  # sprite units; the scene shows the lump at 0.66, so 1.5 x 1.28 world units
LUMP_SCALE = 0.66
BODY_TURN = -15.15  # degrees: how the tank lies in its lump in the scene (it is level once tilted)
# Lines at the house weights once the lump is drawn at LUMP_SCALE.
OUTLINE, DETAIL = 6 / LUMP_SCALE, 3.5 / LUMP_SCALE
CAST = DARK_STEEL  # cast metal, darker than the tank so the tank stands out in it
CAVITY = "#3E4555"


def tank_hole(grow=0.0):
    """The tank's outline (its shape and its ink line), as it lies in the lump, `grow` units wider."""
    ox, oy = body_offset()
    cx, cy = LUMP_SIZE[0] / 2, LUMP_SIZE[1] / 2
    mx, my = BODY_SIZE[0] / 2, BODY_SIZE[1] / 2
    # The tank's middle in the body sprite: its shape grows about it by the width of its ink line.
    tx, ty = ox + (-112 + 103) / 2 * BODY_SCALE, oy - 118 * BODY_SCALE
    half_w, half_h = 107.5 * BODY_SCALE, 44 * BODY_SCALE
    sx, sy = (half_w + 6 + grow) / half_w, (half_h + 6 + grow) / half_h
    a = math.radians(-BODY_TURN)  # a turn to the right on the screen, y down

    def point(x, y):
        bx, by = ox + x * BODY_SCALE, oy + y * BODY_SCALE
        bx, by = tx + (bx - tx) * sx - mx, ty + (by - ty) * sy - my
        return cx + bx * math.cos(a) - by * math.sin(a), cy + bx * math.sin(a) + by * math.cos(a)

    return map_path(TANK, point)


def smooth_blob(points):
    """A closed smooth curve through the points."""
    n = len(points)
    d = f"M{f(points[0][0])} {f(points[0][1])}"
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} {f(p2[0])} {f(p2[1])}"
    return d + " Z"


def draw_lump():
    w, h = LUMP_SIZE
    cx, cy = w / 2, h / 2
    svg = Svg(w / 100, h / 100)
    # The flash around the hole: thicker where the metal ran in, a flat foot to stand on.
    rim = [(-101, 22), (-104, -14), (-92, -44), (-62, -60), (-26, -56), (8, -64), (46, -60), (82, -50),
           (102, -24), (105, 10), (101, 40), (84, 58), (44, 62), (0, 61), (-46, 62), (-84, 58), (-99, 44)]
    flash = path(smooth_blob([(cx + x, cy + y) for x, y in rim]))
    sprue = rect(cx - 46, cy - 88, 28, 40, 12)  # where the metal was poured in, sawn off
    vent = rect(cx + 52, cy - 70, 16, 20, 7)
    shapes = [flash, sprue, vent]
    whole = f"M0 0 H{w} V{h} H0 Z {tank_hole()}"
    svg.defs.append(f'<clipPath id="hole"><path clip-rule="evenodd" d="{whole}"/></clipPath>')
    svg.add('<g clip-path="url(#hole)">')
    svg.outline(shapes, width=OUTLINE)
    svg.fill(shapes, CAST, shift=7)
    # The sawn ends of the sprue and the vent, bright cut metal.
    svg.add(f'<g fill="{CAST[2]}" stroke="{INK}" stroke-width="{f(DETAIL)}">'
            f'{ellipse(cx - 32, cy - 86, 11, 4.5)}{ellipse(cx + 60, cy - 68, 6, 3)}</g>')
    # The wall of the hole the tank came out of, and its edge.
    svg.add(f'<path d="{tank_hole(9)}" fill="{CAVITY}"/>')
    svg.add(f'<path d="{tank_hole()}" fill="none" stroke="{INK}" stroke-width="{f(2 * DETAIL)}" '
            f'stroke-linejoin="round"/>')
    # Thin flash fins along the top edge and a shine at the upper left.
    svg.line(f"M{f(cx - 86)} {f(cy - 40)} C{f(cx - 74)} {f(cy - 54)} {f(cx - 60)} {f(cy - 58)} {f(cx - 48)} {f(cy - 56)}",
             CAST[2], 8)
    svg.add(f'<circle cx="{f(cx - 96)}" cy="{f(cy - 14)}" r="4.5" fill="{CAST[2]}"/>')
    rng = random.Random(4)
    cracks = []
    for x, y in ((-96, 2), (74, -36), (84, 30), (18, -56), (-62, 52)):
        x0, y0 = cx + x, cy + y
        cracks.append(f"M{f(x0)} {f(y0)} L{f(x0 + rng.uniform(6, 12))} {f(y0 + rng.uniform(-8, 8))} "
                      f"L{f(x0 + rng.uniform(12, 18))} {f(y0 + rng.uniform(2, 10))}")
    for d in cracks:
        svg.line(d, CAST[1], DETAIL)
    svg.add(f'<g fill="{CAST[1]}">{circle(cx + 86, cy + 8, 5)}{circle(cx - 70, cy + 46, 4)}</g>')
    svg.add("</g>")
    return svg


def main():
    path_ = os.path.join(HERE, "catalogue.json")
    with open(path_) as src:
        sprites = json.load(src)["sprites"]
    svg = draw_lump()
    svg.write(os.path.join(HERE, "s4_cold_lump.svg"))
    sprites["s4_cold_lump"] = {"file": "s4_cold_lump.svg", "size": [svg.w / 100, svg.h / 100], "pivot": [0.5, 0.5]}
    write_sprite_catalogue(path_, sprites)


if __name__ == "__main__":
    main()
