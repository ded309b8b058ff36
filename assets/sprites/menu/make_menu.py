"""Writes the main menu's sprites and this folder's catalogue.json. Run: python3 make_menu.py"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "bike"))
from svgstyle import (BLUE, CREAM, DARK_STEEL, GREEN, INK, ORANGE, PURPLE, RED, STEEL, YELLOW, Svg,  # noqa: E402
                      circle, f, gear_points, path, polygon, rect)

catalogue = {}


def save(name, svg, pivot=(0.5, 0.5)):
    svg.write(os.path.join(HERE, name + ".svg"))
    catalogue[name] = {"file": name + ".svg", "size": [svg.w / 100, svg.h / 100], "pivot": list(pivot)}


# ---------------------------------------------------------------- the title: BIKEWORKS, the O a gear

STROKE = 28
# Letter skeletons in a box 100 high (y down); each is (advance width, [path data]).
LETTERS = {
    "B": (66, ["M0 0 L0 100", "M0 0 L30 0 A23 23 0 0 1 30 46 L0 46", "M0 46 L36 46 A27 27 0 0 1 36 100 L0 100"]),
    "I": (0, ["M0 0 L0 100"]),
    "K": (56, ["M0 0 L0 100", "M54 0 L6 58", "M22 42 L56 100"]),
    "E": (50, ["M50 0 L0 0 L0 100 L50 100", "M0 50 L38 50"]),
    "W": (86, ["M0 0 L20 100 L43 36 L66 100 L86 0"]),
    "R": (58, ["M0 100 L0 0 L32 0 A25 25 0 0 1 32 50 L0 50", "M26 50 L58 100"]),
    "S": (58, ["M56 16 C46 -2 6 -4 3 24 C0 50 58 46 58 74 C58 104 10 106 0 84"]),
}
TITLE = [("B", RED), ("I", ORANGE), ("K", YELLOW), ("E", GREEN), ("W", BLUE), ("O", PURPLE), ("R", RED),
         ("K", ORANGE), ("S", GREEN)]


def title():
    gap = 16
    widths = [(LETTERS[c][0] if c != "O" else 100) for c, _ in TITLE]
    total = sum(widths) + len(TITLE) * STROKE + (len(TITLE) - 1) * gap
    margin = 34
    svg = Svg((total + 2 * margin) / 100, 1.9)
    x = margin + STROKE / 2
    top = 42
    placed = []
    for i, ((c, tones), w) in enumerate(zip(TITLE, widths)):
        tilt = (-5, 4, -3, 5, -4, 0, 4, -5, 3)[i]
        lift = (0, -6, 4, -4, 6, 0, -5, 5, -3)[i]
        placed.append((c, tones, x, w, tilt, lift))
        x += w + STROKE + gap

    def letter_group(c, x0, w, tilt, lift, body):
        cx, cy = x0 + w / 2, top + 50 + lift
        return f'<g transform="rotate({tilt} {f(cx)} {f(cy)}) translate({f(x0)} {f(top + lift)})">{body}</g>'

    def strokes(c, colour, width, dx=0, dy=0):
        ds = LETTERS[c][1]
        return "".join(f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{f(width)}" stroke-linecap="round" '
                       f'stroke-linejoin="round" transform="translate({f(dx)} {f(dy)})"/>' for d in ds)

    gear = polygon(gear_points(50, 50, 62, 50, 10))

    def gear_body(colour, grow=0, dx=0, dy=0, hole=True):
        g = polygon(gear_points(50 + dx, 50 + dy, 62 + grow, 50 + grow, 10))
        out = g.replace("/>", f' fill="{colour}" stroke="{colour}" stroke-width="{f(2 * grow) if grow else 0}" '
                              f'stroke-linejoin="round"/>')
        return out

    # 1: a deep ink drop under every letter (they stand off the wall), 2: ink outline, 3: colours.
    for c, tones, x0, w, tilt, lift in placed:
        if c == "O":
            body = gear_body(INK, grow=6, dy=10)
        else:
            body = strokes(c, INK, STROKE + 12, dy=10)
        svg.add(letter_group(c, x0, w, tilt, lift, body))
    for c, tones, x0, w, tilt, lift in placed:
        if c == "O":
            body = gear_body(INK, grow=6)
        else:
            body = strokes(c, INK, STROKE + 12)
        svg.add(letter_group(c, x0, w, tilt, lift, body))
    for c, tones, x0, w, tilt, lift in placed:
        base, shadow, hi = tones
        if c == "O":
            cid = svg.clip([gear])
            body = (gear.replace("/>", f' fill="{shadow}"/>') +
                    f'<g clip-path="url(#{cid})"><g transform="translate(-5 -6)">' +
                    gear.replace("/>", f' fill="{base}"/>') + "</g></g>" +
                    f'<circle cx="50" cy="50" r="20" fill="{INK}"/>'
                    f'<circle cx="50" cy="50" r="14" fill="{DARK_STEEL[0]}"/>'
                    f'<path d="M14 38 A38 38 0 0 1 38 14" fill="none" stroke="{hi}" stroke-width="8" '
                    f'stroke-linecap="round"/>')
        else:
            body = (strokes(c, shadow, STROKE) + strokes(c, base, STROKE * 0.7, dx=-2.5, dy=-3.5) +
                    f'<circle cx="-4" cy="8" r="5" fill="{hi}"/>')
        svg.add(letter_group(c, x0, w, tilt, lift, body))
    return svg


# ---------------------------------------------------------------- lights

def bulb(on):
    svg = Svg(0.56, 0.56)
    base, shadow, hi = YELLOW if on else ("#CFC7A4", "#A9A284", "#E6E0C6")
    if on:
        svg.add(f'<circle cx="28" cy="26" r="26" fill="{YELLOW[2]}" opacity="0.35"/>')
        svg.add(f'<circle cx="28" cy="26" r="21" fill="{YELLOW[2]}" opacity="0.5"/>')
    svg.part([rect(18, 38, 20, 14, 5)], DARK_STEEL, width=4, shift=2)
    svg.part([circle(28, 26, 15)], (base, shadow), width=4, shift=3)
    svg.line("M20 24 A9 9 0 0 1 26 17", hi if on else "#F2EEDC", 4)
    return svg


# ---------------------------------------------------------------- exit dialog icon: a door to go out of

def exit_icon():
    svg = Svg(1.5, 1.0)
    # Door frame and the open door, and an arrow going out.
    svg.part([rect(14, 8, 58, 84, 10)], DARK_STEEL, width=5)
    svg.add(f'<rect x="24" y="18" width="38" height="70" rx="5" fill="#FFF6E2"/>')
    door = polygon([(26, 18), (58, 8), (58, 96), (26, 86)])
    svg.part([door], ORANGE, width=5, shift=4)
    svg.add(f'<circle cx="50" cy="54" r="4" fill="{INK}"/>')
    arrow = polygon([(70, 42), (104, 42), (104, 28), (136, 52), (104, 76), (104, 62), (70, 62)])
    svg.part([arrow], GREEN, width=5, shift=4)
    return svg


# ---------------------------------------------------------------- privacy panel contents

def privacy_icon():
    svg = Svg(1.3, 1.5)
    shield = path("M65 8 C85 18 104 22 120 22 C120 82 100 122 65 142 C30 122 10 82 10 22 C26 22 45 18 65 8 Z")
    svg.part([shield], BLUE)
    svg.line("M28 34 C40 32 52 28 62 22", BLUE[2], 7)
    svg.line("M40 76 L58 96 L92 52", INK, 24)
    svg.line("M40 76 L58 96 L92 52", "#FFFFFF", 14)
    return svg


PRIVACY_LINES = [
    ("Privacy", True),
    ("This game collects nothing about you.", False),
    ("It asks for no name, no photo and no place.", False),
    ("It keeps no files and no settings:", False),
    ("every game starts fresh.", False),
    ("Ads in it are asked for as ads for children,", False),
    ("and nothing about you is sent with them.", False),
]


def privacy_text():
    svg = Svg(5.6, 3.9)
    y = 52
    for text, heading in PRIVACY_LINES:
        size = 46 if heading else 25
        weight = "bold" if heading else "normal"
        colour = BLUE[1] if heading else INK
        svg.add(f'<text x="6" y="{y}" font-family="DejaVu Sans" font-size="{size}" font-weight="{weight}" '
                f'fill="{colour}">{text}</text>')
        y += 70 if heading else (34 if text.endswith((":", ",")) else 48)
    return svg


# ---------------------------------------------------------------- loading screen backdrop

def loading_bg():
    svg = Svg(12.8, 7.2)
    edge = "#8FA6B4"
    svg.add('<rect x="0" y="0" width="1280" height="720" fill="#CDEBF7"/>')
    svg.add(f'<circle cx="1080" cy="130" r="92" fill="{YELLOW[2]}" opacity="0.5"/>')
    svg.add(f'<circle cx="1080" cy="130" r="64" fill="{YELLOW[0]}" stroke="{YELLOW[1]}" stroke-width="4"/>')
    for cx, cy, k in ((220, 140, 1.0), (560, 90, 0.8), (820, 200, 0.7)):
        cloud = (f'<g transform="translate({cx} {cy}) scale({k})">'
                 f'<path d="M-90 30 C-110 30 -110 -4 -84 -6 C-80 -40 -30 -48 -12 -20 C4 -52 62 -44 62 -8 '
                 f'C96 -10 100 30 76 30 Z" fill="#FFFFFF" stroke="{edge}" stroke-width="4" '
                 f'stroke-linejoin="round"/></g>')
        svg.add(cloud)
    svg.add(f'<path d="M0 430 C180 330 360 340 520 420 C700 320 940 320 1100 410 C1180 370 1240 370 1280 390 '
            f'L1280 720 L0 720 Z" fill="#C7E6D3" stroke="{edge}" stroke-width="4"/>')
    svg.add(f'<path d="M0 500 C260 440 520 450 760 500 C960 450 1140 450 1280 480 L1280 720 L0 720 Z" '
            f'fill="#B3D9C2" stroke="{edge}" stroke-width="4"/>')
    svg.add(f'<rect x="-10" y="540" width="1300" height="110" fill="#C9CFD8" stroke="{edge}" stroke-width="4"/>')
    svg.add('<path d="M20 595 L1260 595" stroke="#FFFFFF" stroke-width="10" stroke-dasharray="60 40" '
            'stroke-linecap="round"/>')
    svg.add(f'<rect x="-10" y="650" width="1300" height="80" fill="#B3D9C2"/>')
    return svg


def main():
    save("menu_title", title())
    save("menu_bulb_on", bulb(True))
    save("menu_bulb_off", bulb(False))
    save("menu_exit_icon", exit_icon())
    save("menu_privacy_icon", privacy_icon())
    save("menu_privacy_text", privacy_text())
    save("menu_loading_bg", loading_bg())
    with open(os.path.join(HERE, "catalogue.json"), "w") as out:
        out.write('{"sprites": {\n')
        out.write(",\n".join(f'  "{n}": {json.dumps(v)}' for n, v in catalogue.items()))
        out.write("\n}}\n")
    for n, v in catalogue.items():
        print(n, v["size"])


if __name__ == "__main__":
    main()
