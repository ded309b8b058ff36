"""Small helpers for drawing sprites in the house style (see ../STYLE.md).

Shapes are SVG element strings without fill or stroke; the helpers give them the ink outline, the
shadow tone, the base tone shifted up-left and clipped, and a highlight.
"""
import json
import math
import re

INK = "#3A2D4D"

# Motorcycle paint palette: colour number -> (base, shadow, highlight).
PAINT = {
    0: ("#A7AFBA", "#7E8794", "#D3D8DF"),
    1: ("#E8433B", "#B02A26", "#FF8A80"),
    2: ("#FF8C1A", "#CC6410", "#FFC07A"),
    3: ("#FFD23A", "#E0A410", "#FFEC8C"),
    4: ("#4DBF4A", "#2F8F33", "#96E28A"),
    5: ("#2F8EEB", "#1F64B5", "#84C1F7"),
    6: ("#9158D9", "#6A3AAA", "#C29CF0"),
}
PAINT_NAMES = {0: "grey", 1: "red", 2: "orange", 3: "yellow", 4: "green", 5: "blue", 6: "purple"}

STEEL = ("#A9B4C2", "#7C8798", "#D8DEE7")
DARK_STEEL = ("#5D6779", "#454D5E", "#7F899B")
RUBBER = ("#4B5061", "#33374A", "#6E7489")
GREEN = ("#5CC83B", "#3C9A2A", "#A6EA86")
BLUE = ("#3E9BEA", "#2671BD", "#93CBF6")
ORANGE = ("#FF9A2E", "#D96E14", "#FFCB83")
RED = ("#EE4B3E", "#B52F29", "#FF9A90")
YELLOW = ("#FFD23F", "#E3A516", "#FFEC94")
PURPLE = ("#9B5FDB", "#6E3FAE", "#CDA6F3")
CREAM = ("#FFF6E2", "#F1DDB4", "#FFFFFF")


def f(v):
    """A number written short."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def pts(points):
    return " ".join(f"{f(x)} {f(y)}" for x, y in points)


def path(d):
    return f'<path d="{d}"/>'


def circle(cx, cy, r):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"/>'


def rect(x, y, w, h, rx):
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(rx)}"/>'


def ellipse(cx, cy, rx, ry):
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}"/>'


def polygon(points):
    return f'<path d="M{pts(points[:1])} L{pts(points[1:])} Z"/>'


class Svg:
    """One sprite: width and height in world units; drawing coordinates may be moved with origin."""

    def __init__(self, w, h, origin=(0, 0)):
        self.w, self.h = round(w * 100), round(h * 100)
        self.origin = origin
        self.defs = []
        self.body = []
        self.clips = 0

    def clip(self, shapes):
        self.clips += 1
        cid = f"c{self.clips}"
        self.defs.append(f'<clipPath id="{cid}">{"".join(shapes)}</clipPath>')
        return cid

    def add(self, s):
        self.body.append(s)

    def outline(self, shapes, width=6):
        """The ink outline of a group of shapes: drawn first, under their fills."""
        self.add(f'<g fill="{INK}" stroke="{INK}" stroke-width="{f(2 * width)}" stroke-linejoin="round">'
                 f'{"".join(shapes)}</g>')

    def fill(self, shapes, tones, shift=5):
        """Shadow tone, then the base tone shifted up-left, clipped to the shapes."""
        base, shadow = tones[0], tones[1]
        cid = self.clip(shapes)
        self.add(f'<g fill="{shadow}">{"".join(shapes)}</g>')
        self.add(f'<g clip-path="url(#{cid})"><g transform="translate({f(-shift)} {f(-shift)})" fill="{base}">'
                 f'{"".join(shapes)}</g></g>')

    def flat(self, shapes, colour, opacity=None):
        op = f' opacity="{f(opacity)}"' if opacity is not None else ""
        self.add(f'<g fill="{colour}"{op}>{"".join(shapes)}</g>')

    def part(self, shapes, tones, width=6, shift=5):
        self.outline(shapes, width)
        self.fill(shapes, tones, shift)

    def line(self, d, colour, width, cap="round", opacity=None, dash=None):
        op = f' opacity="{f(opacity)}"' if opacity is not None else ""
        da = f' stroke-dasharray="{dash}"' if dash else ""
        self.add(f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{f(width)}" '
                 f'stroke-linecap="{cap}" stroke-linejoin="round"{op}{da}/>')

    def tube(self, d, tones, width, ink=6):
        """A round bar along a path: ink, shadow, base nudged up-left, a thin highlight."""
        base, shadow, hi = tones
        self.line(d, INK, width + 2 * ink)
        self.line(d, shadow, width)
        self.add(f'<g transform="translate({f(-width * 0.12)} {f(-width * 0.16)})">'
                 f'<path d="{d}" fill="none" stroke="{base}" stroke-width="{f(width * 0.62)}" '
                 f'stroke-linecap="round" stroke-linejoin="round"/></g>')
        self.add(f'<g transform="translate({f(-width * 0.2)} {f(-width * 0.3)})">'
                 f'<path d="{d}" fill="none" stroke="{hi}" stroke-width="{f(max(2, width * 0.16))}" '
                 f'stroke-linecap="round" stroke-linejoin="round" opacity="0.9"/></g>')

    def arc_highlight(self, cx, cy, r, a0, a1, colour, width):
        """A highlight arc from angle a0 to a1 (degrees, 0 = right, 90 = up)."""
        x0, y0 = cx + r * math.cos(math.radians(a0)), cy - r * math.sin(math.radians(a0))
        x1, y1 = cx + r * math.cos(math.radians(a1)), cy - r * math.sin(math.radians(a1))
        large = 1 if abs(a1 - a0) > 180 else 0
        sweep = 0 if a1 > a0 else 1
        self.line(f"M{f(x0)} {f(y0)} A{f(r)} {f(r)} 0 {large} {sweep} {f(x1)} {f(y1)}", colour, width)

    def text(self):
        ox, oy = self.origin
        defs = f'<defs>{"".join(self.defs)}</defs>\n' if self.defs else ""
        inner = "".join(self.body)
        if ox or oy:
            inner = f'<g transform="translate({f(ox)} {f(oy)})">{inner}</g>'
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}" preserveAspectRatio="none">\n{defs}{inner}</svg>\n')

    def write(self, filename):
        with open(filename, "w") as out:
            out.write(self.text())


def ring_path(cx, cy, r_out, r_in):
    """A ring as one even-odd path."""
    return (f'<path fill-rule="evenodd" d="M{f(cx - r_out)} {f(cy)} a{f(r_out)} {f(r_out)} 0 1 0 {f(2 * r_out)} 0 '
            f'a{f(r_out)} {f(r_out)} 0 1 0 {f(-2 * r_out)} 0 Z M{f(cx - r_in)} {f(cy)} '
            f'a{f(r_in)} {f(r_in)} 0 1 1 {f(2 * r_in)} 0 a{f(r_in)} {f(r_in)} 0 1 1 {f(-2 * r_in)} 0 Z"/>')


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def gear_points(cx, cy, r_out, r_in, teeth):
    out = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step
        for da, r in ((-0.3, r_in), (-0.17, r_out), (0.17, r_out), (0.3, r_in)):
            out.append((cx + r * math.cos(a + da * step), cy + r * math.sin(a + da * step)))
    return out


def map_path(d, point):
    """A path of absolute commands with coordinate pairs (M, L, C, Z) with every point mapped."""
    out, nums = [], []

    def flush():
        for i in range(0, len(nums), 2):
            x, y = point(nums[i], nums[i + 1])
            out.append(f"{f(x)} {f(y)}")
        nums.clear()

    for token in re.findall(r"[MLCZ]|-?\d+(?:\.\d+)?", d):
        if token.isalpha():
            flush()
            out.append(token)
        else:
            nums.append(float(token))
    flush()
    return " ".join(out).replace("M ", "M").replace("L ", "L").replace("C ", "C")


def write_sprite_catalogue(filename, sprites):
    """A folder's catalogue.json, one sprite a line."""
    with open(filename, "w") as out:
        out.write('{"sprites": {\n')
        out.write(",\n".join(f'  "{n}": {json.dumps(v)}' for n, v in sprites.items()))
        out.write("\n}}\n")
