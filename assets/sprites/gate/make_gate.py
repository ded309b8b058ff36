"""Writes the parental gate's sprites and this folder's catalogue.json. Run: python3 make_gate.py

The gate asks a grown-up a sum ("12 + 7 = ?") on a panel with a number pad. Its words and digits
are drawn as stroked paths, never as text, so no font is needed to draw them."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "bike"))
from svgstyle import BLUE, INK, Svg, f  # noqa: E402

catalogue = {}


def save(name, svg, pivot=(0.5, 0.5)):
    svg.write(os.path.join(HERE, name + ".svg"))
    catalogue[name] = {"file": name + ".svg", "size": [svg.w / 100, svg.h / 100], "pivot": list(pivot)}


# ---------------------------------------------------------------- glyph skeletons
# Each glyph is drawn in a box 100 high (y down) and is (advance width, [path data]).

DIGITS = {
    "0": (56, ["M28 0 C64 0 64 100 28 100 C-8 100 -8 0 28 0 Z"]),
    "1": (40, ["M6 22 L32 0 L32 100"]),
    "2": (58, ["M2 24 C6 -6 58 -8 58 26 C58 54 18 70 0 100 L58 100"]),
    "3": (58, ["M2 12 C18 -6 56 -4 56 24 C56 42 40 48 24 48 C44 48 58 56 58 74 C58 104 14 106 0 88"]),
    "4": (60, ["M44 100 L44 0 L0 68 L60 68"]),
    "5": (58, ["M54 0 L12 0 L6 44 C22 34 58 36 58 68 C58 104 14 106 0 88"]),
    "6": (58, ["M52 8 C32 -6 2 4 2 58 C2 88 14 100 30 100 C48 100 58 86 58 70 C58 52 46 42 30 42 "
               "C16 42 4 50 2 62"]),
    "7": (58, ["M0 0 L58 0 L20 100"]),
    "8": (58, ["M29 46 C10 46 6 34 6 23 C6 8 16 0 29 0 C42 0 52 8 52 23 C52 34 48 46 29 46 "
               "C8 46 2 60 2 73 C2 92 14 100 29 100 C44 100 56 92 56 73 C56 60 50 46 29 46 Z"]),
    "9": (58, ["M56 40 C54 52 44 58 28 58 C12 58 2 46 2 30 C2 12 14 0 30 0 C48 0 58 14 58 42 "
               "C58 82 40 100 18 100 C10 100 6 98 2 94"]),
}
SIGNS = {
    "plus": (56, ["M28 22 L28 78 M0 50 L56 50"]),
    "equals": (56, ["M2 34 L54 34 M2 66 L54 66"]),
}
LETTERS = {
    "G": (62, ["M58 16 C48 -4 2 -6 2 50 C2 106 56 106 60 70 L60 56 L36 56"]),
    "R": (58, ["M0 100 L0 0 L32 0 A25 25 0 0 1 32 50 L0 50", "M26 50 L58 100"]),
    "O": (68, ["M34 0 C78 0 78 100 34 100 C-10 100 -10 0 34 0 Z"]),
    "W": (86, ["M0 0 L20 100 L43 36 L66 100 L86 0"]),
    "N": (56, ["M0 100 L0 0 L56 100 L56 0"]),
    "-": (36, ["M2 56 L34 56"]),
    "U": (58, ["M0 0 L0 62 C0 110 58 110 58 62 L58 0"]),
    "P": (52, ["M0 100 L0 0 L30 0 A25 25 0 0 1 30 50 L0 50"]),
    "S": (58, ["M56 16 C46 -2 6 -4 3 24 C0 50 58 46 58 74 C58 104 10 106 0 84"]),
    "L": (48, ["M0 0 L0 100 L48 100"]),
    "Y": (60, ["M0 0 L30 50 L60 0", "M30 50 L30 100"]),
}


def strokes(ds, colour, width, dx=0, dy=0):
    move = f' transform="translate({f(dx)} {f(dy)})"' if dx or dy else ""
    return "".join(f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{f(width)}" '
                   f'stroke-linecap="round" stroke-linejoin="round"{move}/>' for d in ds)


def placed(ds, x, y, k, body):
    """Glyph skeletons moved to (x, y) and scaled by k, drawn by `body` in glyph units."""
    return f'<g transform="translate({f(x)} {f(y)}) scale({f(k)})">{body(ds)}</g>'


# ---------------------------------------------------------------- the heading: GROWN-UPS ONLY

def heading():
    text = "GROWN-UPS ONLY"
    k = 0.4  # glyph units to sprite units: capitals 40 units (0.4 world units) high
    stroke, ink, gap, space = 20, 38, 26, 30
    advance = [space if c == " " else LETTERS[c][0] for c in text]
    inner = sum(advance) + gap * (len(text) - 1)
    margin = ink / 2 + 4
    svg = Svg((inner + 2 * margin) * k / 100, (100 + 2 * margin + 8) * k / 100)
    top = margin

    def each(body):
        x = margin
        for c, w in zip(text, advance):
            if c != " ":
                svg.add(placed(LETTERS[c][1], x * k, top * k, k, body))
            x += w + gap

    base, shadow, hi = BLUE
    each(lambda ds: strokes(ds, INK, ink + 8, dy=6))  # a drop under the letters
    each(lambda ds: strokes(ds, INK, ink))
    each(lambda ds: strokes(ds, shadow, stroke))
    each(lambda ds: strokes(ds, base, stroke * 0.62, dx=-2.5, dy=-3))
    return svg


# ---------------------------------------------------------------- digits and signs on the panel

def glyph(ds, advance):
    """An ink glyph 0.7 world units high on the panel's cream board."""
    k, width = 0.6, 20
    svg = Svg(0.5, 0.75)
    x = (50 - advance * k) / 2
    y = (75 - 100 * k) / 2
    svg.add(placed(ds, x, y, k, lambda d: strokes(d, INK, width)))
    return svg


def answer_box():
    """One box of the answer, where a typed digit shows."""
    svg = Svg(0.72, 0.92)
    svg.add(f'<rect x="4" y="4" width="64" height="84" rx="16" fill="{BLUE[1]}" stroke="{INK}" '
            f'stroke-width="4"/>')
    svg.add('<rect x="9" y="10" width="54" height="73" rx="12" fill="#FFFFFF"/>')
    svg.add(f'<path d="M14 80 H58" stroke="{BLUE[2]}" stroke-width="4" stroke-linecap="round"/>')
    return svg


# ---------------------------------------------------------------- number pad keys

def key(digit, down):
    """A blue round key with its digit in white, as the game's other round buttons."""
    size = 110
    c = size / 2
    r = c * 56 / 60
    svg = Svg(size / 100, size / 100)
    base, shadow, hi = BLUE
    lift = r * (0.054 if down else 0.13)
    face = "#3890DF" if down else base
    cid = svg.clip([f'<circle cx="{f(c)}" cy="{f(c)}" r="{f(r)}"/>'])
    hx0, hy0 = c - r * 0.695, c - lift - r * 0.26
    hx1, hy1 = c - r * 0.19, c - lift - r * 0.72
    svg.add(f'<circle cx="{f(c)}" cy="{f(c)}" r="{f(r)}" fill="{shadow}"/>'
            f'<g clip-path="url(#{cid})"><circle cx="{f(c)}" cy="{f(c - lift)}" r="{f(r)}" fill="{face}"/>'
            f'<path d="M{f(hx0)} {f(hy0)} A{f(r * 0.74)} {f(r * 0.74)} 0 0 1 {f(hx1)} {f(hy1)}" fill="none" '
            f'stroke="{hi}" stroke-width="{f(r * 0.13)}" stroke-linecap="round"/></g>'
            f'<circle cx="{f(c)}" cy="{f(c)}" r="{f(r)}" fill="none" stroke="{INK}" stroke-width="6"/>')
    advance, ds = DIGITS[digit]
    k = 0.5  # digits 50 units (half the key) high
    x = c - advance * k / 2
    y = c - lift - 50 * k * 1.0
    svg.add(placed(ds, x, y + r * 0.07, k, lambda d: strokes(d, shadow, 22)))
    svg.add(placed(ds, x, y, k, lambda d: strokes(d, "#FFFFFF", 22)))
    return svg


# ---------------------------------------------------------------- the shade over the game

def shade():
    """Dims the game under the panel, so that it reads as out of play."""
    svg = Svg(12.8, 7.2)
    svg.add(f'<rect x="0" y="0" width="1280" height="720" fill="{INK}" opacity="0.55"/>')
    return svg


def main():
    save("gate_shade", shade())
    save("gate_heading", heading())
    for d, (advance, ds) in DIGITS.items():
        save(f"gate_digit_{d}", glyph(ds, advance))
    for name, (advance, ds) in SIGNS.items():
        save(f"gate_{name}", glyph(ds, advance))
    save("gate_answer_box", answer_box())
    for d in DIGITS:
        save(f"gate_key_{d}", key(d, False))
        save(f"gate_key_{d}_down", key(d, True))
    with open(os.path.join(HERE, "catalogue.json"), "w") as out:
        out.write('{"sprites": {\n')
        out.write(",\n".join(f'  "{n}": {json.dumps(v)}' for n, v in catalogue.items()))
        out.write("\n}}\n")


if __name__ == "__main__":
    main()
