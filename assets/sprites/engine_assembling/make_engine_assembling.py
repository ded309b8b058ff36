"""Writes the engine assembling stage's engine pieces and the outlines of their places, and their
entries in this folder's catalogue.json (the other sprites of the folder are drawn by hand).

The pieces are the motorcycle's own engine (../bike/make_bike.py), drawn on the bench at the
scale the stage builds it: each piece's sprite is centred on the place its outline has in the
scene, so six pieces glided onto their outlines and six screws driven make exactly the engine the
bike carries. Run: python3 make_engine_assembling.py
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # leave the bike folder as it is

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "bike"))

from make_bike import ENGINE_PIECES, ENGINE_SCREWS, OUTLINE_ROOM, ghost  # noqa: E402
from svgstyle import Svg, f  # noqa: E402

# The places of the outlines "EngineShadow" + 1 to 6 in the scene, in world units: a piece glides
# onto its outline, so its sprite is centred there.
PLACES = [(-2.0, -0.75), (-2.1, 0.45), (-2.1, 1.3), (-1.3, -0.7), (-3.1, 0.5), (-0.8, 0.55)]
SMALLEST_HALF = 50  # a piece takes a touch over at least 1 x 1 units: its collider fits its sprite


def canvas(box, place):
    """The sprite's size (bench units) and the bench point at its top left corner."""
    cx, cy = place[0] * 100, -place[1] * 100
    x0, y0, x1, y1 = box
    half_w = max(SMALLEST_HALF, cx - x0 + OUTLINE_ROOM, x1 - cx + OUTLINE_ROOM)
    half_h = max(SMALLEST_HALF, cy - y0 + OUTLINE_ROOM, y1 - cy + OUTLINE_ROOM)
    return (2 * half_w, 2 * half_h), (cx - half_w, cy - half_h)


def piece_svg(box, place, draw):
    (w, h), (left, top) = canvas(box, place)
    svg = Svg(w / 100, h / 100)
    svg.add(f'<g transform="translate({f(-left)} {f(-top)})">')
    draw(svg)
    svg.add("</g>")
    return svg


def main():
    path = os.path.join(HERE, "catalogue.json")
    with open(path) as src:
        catalogue = json.load(src)
    sprites = catalogue["sprites"]
    for n, ((name, draw, box, silhouette), place) in enumerate(zip(ENGINE_PIECES, PLACES), start=1):
        for sprite, svg in ((f"s3_engine_part_{n}", piece_svg(box, place, draw)),
                            (f"s3_engine_outline_{n}", piece_svg(box, place, lambda s: ghost(s, *silhouette())))):
            svg.write(os.path.join(HERE, sprite + ".svg"))
            sprites[sprite] = {"file": sprite + ".svg", "size": [svg.w / 100, svg.h / 100], "pivot": [0.5, 0.5]}
        print(f"piece {n} ({name}) at {place}: {svg.w / 100} x {svg.h / 100}")
    with open(path, "w") as out:
        json.dump(catalogue, out, indent=2)
    for n, (x, y) in enumerate(ENGINE_SCREWS, start=1):
        print(f"screw {n} at ({x / 100:g}, {-y / 100:g})")


if __name__ == "__main__":
    main()
