"""Writes the final showcase's sprites and this folder's catalogue.json. Run: python3 make_final.py

The motorcycle itself is drawn from the parts in ../bike (see its README.md)."""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "bike"))
from svgstyle import (BLUE, CREAM, DARK_STEEL, GREEN, INK, ORANGE, PURPLE, RED, STEEL, YELLOW, Svg,  # noqa: E402
                      circle, ellipse, f, path, polygon, rect, star_points)

catalogue = {}


def save(name, svg, pivot=(0.5, 0.5)):
    svg.write(os.path.join(HERE, name + ".svg"))
    catalogue[name] = {"file": name + ".svg", "size": [svg.w / 100, svg.h / 100], "pivot": list(pivot)}


def podium():
    """The showroom's low round stage, seen from the front; the bike's wheels stand on its top."""
    svg = Svg(8.6, 1.1)
    front = path("M8 36 L8 70 C8 92 200 104 430 104 C660 104 852 92 852 70 L852 36 Z")
    top = ellipse(430, 36, 422, 30)
    svg.outline([front, top])
    svg.fill([front], BLUE)
    # Yellow stars along the front band.
    for i in range(9):
        x = 70 + i * 90
        svg.part([polygon(star_points(x, 72, 14, 6.5))], YELLOW, width=3, shift=2)
    svg.fill([top], CREAM, shift=4)
    svg.add(f'<ellipse cx="430" cy="38" rx="360" ry="18" fill="none" stroke="{CREAM[1]}" stroke-width="4"/>')
    svg.line("M120 22 C220 12 330 10 420 10", "#FFFFFF", 6)
    return svg


def flag():
    """A chequered finish flag on a pole."""
    svg = Svg(1.7, 3.2)
    svg.tube("M30 40 L30 300", DARK_STEEL, 14)
    svg.part([rect(12, 296, 38, 16, 7)], DARK_STEEL, width=4, shift=2)
    svg.part([circle(30, 28, 14)], YELLOW, width=4, shift=3)
    cloth = "M38 48 C70 36 100 64 130 52 C148 46 158 46 164 48 L164 150 C150 146 140 148 128 154 C98 166 70 138 38 150 Z"
    svg.outline([path(cloth)], width=5)
    cid = svg.clip([path(cloth)])
    squares = []
    for row in range(5):
        for col in range(6):
            if (row + col) % 2 == 0:
                squares.append(f'<rect x="{38 + col * 21.5}" y="{32 + row * 25}" width="21.5" height="25"/>')
    svg.add(f'<g clip-path="url(#{cid})"><rect x="30" y="30" width="140" height="140" fill="#FFFFFF"/>'
            f'<g fill="{INK}" transform="skewY(-4)">{"".join(squares)}</g></g>')
    svg.line("M48 58 C66 50 84 56 100 62", "#FFFFFF", 5, opacity=0.8)
    return svg


def trophy():
    """A golden cup with a star."""
    svg = Svg(1.5, 1.8)
    cup = path("M30 24 L120 24 C120 84 104 108 75 112 C46 108 30 84 30 24 Z")
    handles = [path("M32 36 C6 36 4 78 40 84 L44 72 C22 68 22 48 34 48 Z"),
               path("M118 36 C144 36 146 78 110 84 L106 72 C128 68 128 48 116 48 Z")]
    stem = rect(64, 108, 22, 26, 6)
    base = rect(38, 132, 74, 20, 8)
    plinth = rect(26, 150, 98, 24, 9)
    shapes = [cup] + handles + [stem, base, plinth]
    svg.outline(shapes)
    svg.fill(handles + [cup, stem, base], YELLOW)
    svg.fill([plinth], DARK_STEEL)
    svg.part([polygon(star_points(75, 62, 22, 10))], ("#FFFFFF", "#F1DDB4"), width=4, shift=2)
    svg.line("M42 34 C42 60 48 80 58 92", YELLOW[2], 7)
    svg.add(f'<ellipse cx="75" cy="26" rx="42" ry="6" fill="{YELLOW[1]}"/>')
    return svg


def bunting():
    """A string of pennants; tiles every 12.8 units (both ends hang at the same height)."""
    svg = Svg(12.8, 0.9)
    colours = [RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE]
    svg.line("M0 14 C213 34 427 34 640 14 C853 34 1067 34 1280 14", INK, 5)
    flags = []
    for i in range(16):
        x = 40 + i * 80
        t = (x % 640) / 640
        y = 14 + 4 * 20 * t * (1 - t)  # on the sagging string
        flags.append((x, y, colours[i % len(colours)]))
    for x, y, tones in flags:
        tri = polygon([(x - 26, y), (x + 26, y), (x, y + 58)])
        svg.part([tri], tones, width=4, shift=3)
    return svg


def main():
    save("final_podium", podium())
    save("final_flag", flag())
    save("final_trophy", trophy())
    save("final_bunting", bunting())
    with open(os.path.join(HERE, "catalogue.json"), "w") as out:
        out.write('{"sprites": {\n')
        out.write(",\n".join(f'  "{n}": {json.dumps(v)}' for n, v in catalogue.items()))
        out.write("\n}}\n")
    for n, v in catalogue.items():
        print(n, v["size"])


if __name__ == "__main__":
    main()
