"""Writes the bike assembling stage's own sprites and this folder's catalogue.json.

100 SVG units a world unit, y down (see ../STYLE.md). The motorcycle itself is the shared drawing
in ../bike; only the machines around it are drawn here. Run: python3 make_bike_assembling.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
INK = "#3A2D4D"
STEEL = ("#A9B4C2", "#7C8798", "#D8DEE7")
DARK_STEEL = ("#5D6779", "#454D5E", "#7F899B")
YELLOW = ("#FFD23F", "#E3A516", "#FFEC94")


def rect(x, y, w, h, rx):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}"/>'


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.body = [], []

    def add(self, s):
        self.body.append(s)

    def part(self, shapes, tones, width=6, shift=5):
        """Ink outline under the fills, shadow tone, base tone shifted up-left and clipped."""
        cid = f"c{len(self.defs) + 1}"
        self.defs.append(f'<clipPath id="{cid}">{"".join(shapes)}</clipPath>')
        self.add(f'<g fill="{INK}" stroke="{INK}" stroke-width="{2 * width}" stroke-linejoin="round">'
                 f'{"".join(shapes)}</g>')
        self.add(f'<g fill="{tones[1]}">{"".join(shapes)}</g>')
        self.add(f'<g clip-path="url(#{cid})"><g transform="translate({-shift} {-shift})" fill="{tones[0]}">'
                 f'{"".join(shapes)}</g></g>')

    def line(self, d, colour, width, opacity=None):
        op = f' opacity="{opacity}"' if opacity is not None else ""
        self.add(f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" '
                 f'stroke-linejoin="round"{op}/>')

    def dot(self, x, y, r, colour):
        self.add(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{colour}"/>')

    def write(self, name):
        defs = f'<defs>{"".join(self.defs)}</defs>\n' if self.defs else ""
        with open(os.path.join(HERE, name + ".svg"), "w") as out:
            out.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                      f'viewBox="0 0 {self.w} {self.h}" preserveAspectRatio="none">\n{defs}'
                      f'{"".join(self.body)}</svg>\n')


def belt_base():
    """The gearbox under the belt: a long dark-steel housing on two feet; the gears sit in front."""
    w, h = 680, 100
    s = Svg(w, h)
    feet = [rect(70, 70, 70, 26, 10), rect(540, 70, 70, 26, 10)]
    s.part(feet, DARK_STEEL, width=4, shift=3)
    s.part([rect(8, 6, w - 16, 72, 18)], DARK_STEEL)
    # The recessed face the gears turn in front of, with a highlight along the top lip.
    s.add(f'<rect x="22" y="18" width="{w - 44}" height="50" rx="14" fill="{DARK_STEEL[1]}" '
          f'stroke="{INK}" stroke-width="3"/>')
    s.line("M26 11 L300 11", DARK_STEEL[2], 4)
    for x in (16, w - 16):
        for y in (14, 70):
            s.dot(x, y, 3.5, DARK_STEEL[2])
    s.write("s6_belt_base")
    return w / 100, h / 100


def bike_lift():
    """The lift the frame stands on: a padded cradle on a telescopic column and a base plate."""
    w, h = 120, 350
    s = Svg(w, h)
    s.part([rect(30, 150, 60, 172, 12)], DARK_STEEL)            # lower cylinder
    s.part([rect(40, 26, 40, 140, 10)], STEEL)                  # the ram
    s.line("M50 34 L50 150", STEEL[2], 5)
    s.part([rect(8, 316, 104, 28, 12)], DARK_STEEL)             # base plate
    s.line("M18 322 L70 322", DARK_STEEL[2], 4)
    s.part([rect(10, 6, 100, 24, 12)], YELLOW)                  # cradle pad
    s.line("M20 12 L60 12", YELLOW[2], 4)
    # Hazard stripes on the cylinder's collar.
    s.part([rect(26, 146, 68, 16, 8)], YELLOW, width=4, shift=3)
    for x in (38, 56, 74):
        s.line(f"M{x} 160 L{x + 8} 148", INK, 4)
    s.write("s6_bike_lift")
    return w / 100, h / 100


def main():
    sprites = {"s6_belt_base": belt_base(), "s6_bike_lift": bike_lift()}
    with open(os.path.join(HERE, "catalogue.json"), "w") as out:
        out.write('{"sprites": {\n')
        out.write(",\n".join(f'  "{n}": {{"file": "{n}.svg", "size": [{w}, {h}], "pivot": [0.5, 0.5]}}'
                             for n, (w, h) in sprites.items()))
        out.write("\n}}\n")


if __name__ == "__main__":
    main()
