"""Writes the washing stage's sprites and this folder's catalogue.json.

The four layers over the motorcycle (mud, dust, water, foam) are drawn in the motorcycle's own
"bike space" (../bike/make_bike.py: 100 units a world unit, y down, the origin halfway between the
axles at axle height), so a layer put at the bike's local (0, 0.7) lies on the parts it dirties.
Run: python3 make_bike_washing.py
"""
import json
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # leave the bike folder as it is

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "bike"))

from make_bike import (BACK_AXLE, BACK_FENDER, FRONT_AXLE, FRONT_FENDER, TANK, TOP_TUBE,  # noqa: E402
                       TYRE_R)
from svgstyle import (BLUE, DARK_STEEL, GREEN, INK, ORANGE, PURPLE, RUBBER, STEEL, YELLOW, CREAM,  # noqa: E402
                      Svg, circle, ellipse, f, path, polygon, rect)

catalogue = {}

# The layers' box in bike space, and its centre in the bike's local world units.
LAYER_BOX = (-384, -244, 384, 104)
LAYER_CENTRE = (0.0, 0.7)


def write(name, svg, pivot=(0.5, 0.5)):
    svg.write(os.path.join(HERE, name + ".svg"))
    catalogue[name] = {"file": name + ".svg", "size": [round(svg.w / 100, 2), round(svg.h / 100, 2)],
                       "pivot": [round(pivot[0], 4), round(pivot[1], 4)]}


def g(v):
    """A coordinate to a tenth of a unit: the layers have many points."""
    t = f"{v:.1f}".rstrip("0").rstrip(".")
    return "0" if t in ("-0", "") else t


def blob_path(cx, cy, r, rng, n=7, jitter=0.28, sx=1.0, sy=1.0):
    """A soft irregular lump: a closed smooth curve through jittered points of a circle."""
    pts = []
    turn = rng.uniform(0, 2 * math.pi)
    for i in range(n):
        a = turn + i * 2 * math.pi / n
        rr = r * (1 + rng.uniform(-jitter, jitter))
        pts.append((cx + rr * sx * math.cos(a), cy + rr * sy * math.sin(a)))
    d = f"M{g(pts[0][0])} {g(pts[0][1])}"
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{g(c1[0])} {g(c1[1])} {g(c2[0])} {g(c2[1])} {g(p2[0])} {g(p2[1])}"
    return path(d + " Z")


def drip(x, y, length, w):
    """A drop hanging from (x, y): a short run ending in a round bead."""
    return path(f"M{f(x - w / 2)} {f(y)} L{f(x - w * 0.35)} {f(y + length)} "
                f"A{f(w * 0.55)} {f(w * 0.55)} 0 1 0 {f(x + w * 0.35)} {f(y + length)} L{f(x + w / 2)} {f(y)} Z")


def lumps(svg, shapes, tones, edge, width=3, shift=4):
    """Shapes outlined in a dark tone of their own (dirt and foam are soft, not inked)."""
    svg.add(f'<g fill="{edge}" stroke="{edge}" stroke-width="{f(2 * width)}" stroke-linejoin="round">'
            f'{"".join(shapes)}</g>')
    svg.fill(shapes, tones, shift)


def on_arc(cx, cy, r, a_deg):
    """A point on a circle, angle measured as on the screen (0 right, 90 up)."""
    a = math.radians(a_deg)
    return cx + r * math.cos(a), cy - r * math.sin(a)


def along(p0, p1, t):
    return p0[0] + (p1[0] - p0[0]) * t, p0[1] + (p1[1] - p0[1]) * t


# ---------------------------------------------------------------- the layers over the motorcycle

MUD = ("#8B5A32", "#6B4122", "#B5835A")
MUD_EDGE = "#4A2E1A"


def layer_svg():
    x0, y0, x1, y1 = LAYER_BOX
    return Svg((x1 - x0) / 100, (y1 - y0) / 100, origin=(-x0, -y0))


def draw_mud():
    """"dust": mud thrown up by the wheels, thickest low down."""
    rng = random.Random(10)
    svg = layer_svg()
    shapes = []
    for ax, ay in (BACK_AXLE, FRONT_AXLE):
        # A crust on the lower tread and splashes up the tyre's sides.
        for a in range(196, 350, 13):
            x, y = on_arc(ax, ay, TYRE_R - 16, a + rng.uniform(-4, 4))
            shapes.append(blob_path(x, y, rng.uniform(11, 16), rng))
        for a in (150, 120, 35):
            x, y = on_arc(ax, ay, TYRE_R - 16, a)
            shapes.append(blob_path(x, y, 10, rng))
    # The mudguards catch the most.
    for cx, a0, a1 in ((BACK_AXLE[0], 55, 160), (FRONT_AXLE[0], 35, 125)):
        for a in range(a0, a1, 22):
            x, y = on_arc(cx, 0, 109, a)
            shapes.append(blob_path(x, y, rng.uniform(12, 17), rng, sy=0.8))
    # Swingarm, exhaust, engine bottom and the frame's cradle.
    for t in (0.25, 0.55, 0.85):
        x, y = along(BACK_AXLE, (-75, -32), t)
        shapes.append(blob_path(x, y + 4, rng.uniform(14, 18), rng))
    for x, y, r in ((-282, 44, 20), (-230, 50, 18), (-175, 44, 16), (-120, 48, 15), (-40, 46, 22),
                    (22, 44, 18), (60, 20, 14), (-70, 30, 13), (248, -30, 14), (236, -70, 11)):
        shapes.append(blob_path(x, y, r, rng))
    runs = [drip(x, y, rng.uniform(14, 26), rng.uniform(8, 11))
            for x, y in ((-290, 58), (-232, 62), (-36, 62), (18, 58), (-172, 56), (250, -18))]
    lumps(svg, shapes + runs, MUD, MUD_EDGE)
    # Wet highlights on the biggest lumps, and loose splatter around.
    for x, y, r in ((-282, 44, 20), (-40, 46, 22), (22, 44, 18), (-230, 50, 18)):
        svg.line(f"M{f(x - r * 0.55)} {f(y - r * 0.15)} Q{f(x - r * 0.45)} {f(y - r * 0.6)} {f(x)} {f(y - r * 0.65)}",
                 MUD[2], 4)
    dots = []
    for _ in range(26):
        side = rng.choice((BACK_AXLE, FRONT_AXLE, (-120, 30)))
        a = rng.uniform(0, 2 * math.pi)
        rr = rng.uniform(60, 125)
        x, y = side[0] + rr * math.cos(a), min(side[1] + rr * math.sin(a) * 0.7, 80)
        dots.append(circle(x, y, rng.uniform(3.5, 6.5)))
    svg.add(f'<g fill="{MUD[1]}" stroke="{MUD_EDGE}" stroke-width="2">{"".join(dots)}</g>')
    return svg


DUST = ("#CDB893", "#A8936E", "#E6D7B8")
DUST_EDGE = "#8C7655"


def draw_dust():
    """"dust_2": a dry film of dust and grime on the upper parts, which only soap gets off."""
    rng = random.Random(22)
    svg = layer_svg()
    patches = [blob_path(x, y, r, rng, n=10, jitter=0.34, sx=sx)
               for x, y, r, sx in ((-62, -122, 32, 1.35), (34, -138, 24, 1.4), (72, -104, 16, 1.2),
                                   (-176, -112, 20, 1.6), (-122, -112, 12, 1.2), (214, -150, 16, 1.0),
                                   (-4, -66, 24, 1.5), (-60, -6, 18, 1.2), (26, 8, 15, 1.0),
                                   (120, -146, 14, 1.5), (150, -202, 10, 1.4), (-200, -62, 14, 1.0),
                                   (196, -100, 12, 1.0), (-260, -40, 14, 1.0), (262, -40, 13, 1.0))]
    # A soft film, no ink: dust has no edge.
    svg.add(f'<g fill="{DUST[0]}" fill-opacity="0.72" stroke="{DUST[1]}" stroke-opacity="0.8" '
            f'stroke-width="3" stroke-dasharray="2 5" stroke-linecap="round">{"".join(patches)}</g>')
    cid = svg.clip(patches)
    grains = [f'<circle cx="{g(rng.uniform(-300, 300))}" cy="{g(rng.uniform(-215, 30))}" r="{g(rng.uniform(1.8, 3.4))}"/>'
              for _ in range(240)]
    svg.add(f'<g clip-path="url(#{cid})" fill="{DUST_EDGE}">{"".join(grains)}</g>')
    # Finger wipes through the dust on the tank, and grease thumb-prints.
    svg.line("M-86 -128 C-70 -134 -48 -136 -30 -134", DUST[2], 5)
    svg.line("M-84 -116 C-68 -120 -50 -122 -34 -120", DUST[2], 4)
    svg.add(f'<g fill="#6E6458" fill-opacity="0.7">{blob_path(-20, -104, 9, rng, sx=1.4)}'
            f'{blob_path(40, -12, 8, rng)}{blob_path(-150, -60, 7, rng)}{blob_path(200, -160, 6, rng)}</g>')
    specks = [circle(rng.uniform(-240, 230), rng.uniform(-215, 40), rng.uniform(1.8, 3.4)) for _ in range(50)]
    svg.add(f'<g fill="{DUST_EDGE}" fill-opacity="0.8">{"".join(specks)}</g>')
    return svg


WATER = ("#93CBF6", "#3E9BEA", "#FFFFFF")
WATER_EDGE = "#2671BD"


def water_drop(x, y, s):
    """A falling drop, point up, s tall."""
    w = s * 0.36
    return path(f"M{f(x)} {f(y - s / 2)} C{f(x + w * 0.5)} {f(y - s * 0.15)} {f(x + w)} {f(y + s * 0.05)} "
                f"{f(x + w)} {f(y + s * 0.2)} A{f(w)} {f(w)} 0 0 1 {f(x - w)} {f(y + s * 0.2)} "
                f"C{f(x - w)} {f(y + s * 0.05)} {f(x - w * 0.5)} {f(y - s * 0.15)} {f(x)} {f(y - s / 2)} Z")


def draw_water():
    """"WaterLayer": a wet shine along the parts, drops and runs, little puddles under the wheels."""
    rng = random.Random(33)
    svg = layer_svg()
    sheen = "#D2ECFF"
    # The shine follows the curves of the tank, the tubes and the mudguards.
    cid = svg.clip([path(TANK)])
    svg.add(f'<g clip-path="url(#{cid})" opacity="0.75">'
            f'<path d="M-104 -100 C-90 -140 -30 -156 40 -150" fill="none" stroke="{sheen}" stroke-width="16" '
            f'stroke-linecap="round"/>'
            f'<path d="M-60 -84 C-20 -92 40 -96 90 -112" fill="none" stroke="{WATER[0]}" stroke-width="7" '
            f'stroke-linecap="round"/></g>')
    for d, w in ((TOP_TUBE, 8), (BACK_FENDER, 6), (FRONT_FENDER, 6)):
        svg.line(d, sheen, w, opacity=0.8)
    for ax, ay in (BACK_AXLE, FRONT_AXLE):
        x0, y0 = on_arc(ax, ay, TYRE_R - 6, 150)
        x1_, y1_ = on_arc(ax, ay, TYRE_R - 6, 105)
        svg.line(f"M{f(x0)} {f(y0)} A{TYRE_R - 6} {TYRE_R - 6} 0 0 1 {f(x1_)} {f(y1_)}", sheen, 7, opacity=0.7)
    # Puddles under the wheels and the engine.
    puddles = [ellipse(ax, 96, 70, 7) for ax, _ in (BACK_AXLE, FRONT_AXLE)] + [ellipse(-30, 97, 50, 5)]
    svg.add(f'<g fill="{WATER[0]}" stroke="{WATER_EDGE}" stroke-width="2.5" opacity="0.8">{"".join(puddles)}</g>')
    # Runs down the tank's flank and the engine, and drops all over.
    runs = [drip(x, y, l, 7) for x, y, l in ((-70, -80, 22), (-20, -78, 30), (40, -80, 18), (-40, -30, 26),
                                             (10, 30, 20), (-200, -96, 18), (214, -126, 16))]
    spots = [(-90, -138, 16), (-10, -146, 14), (60, -128, 15), (-150, -118, 12), (-206, -110, 13),
             (180, -176, 12), (224, -150, 11), (-50, -60, 14), (30, -40, 12), (-80, 10, 12), (56, 20, 12),
             (-300, -30, 14), (-230, -60, 12), (-320, 40, 12), (-200, 50, 13), (260, -90, 12),
             (300, 30, 14), (220, 40, 12), (-260, -70, 11), (120, -150, 12), (150, -60, 12),
             (-120, 40, 11), (-10, 48, 12), (90, -88, 11)]
    drops = [water_drop(x + rng.uniform(-4, 4), y + rng.uniform(-4, 4), s * 1.5) for x, y, s in spots]
    lumps(svg, runs + drops, WATER, WATER_EDGE, width=2.5, shift=3)
    for x, y, s in spots:
        svg.add(f'<ellipse cx="{f(x - s * 0.2)}" cy="{f(y + s * 0.1)}" rx="{f(s * 0.12)}" ry="{f(s * 0.22)}" '
                f'fill="#FFFFFF"/>')
    return svg


FOAM = ("#FFFFFF", "#D3E6F6", "#FFFFFF")
FOAM_EDGE = "#94B4D4"


def foam_cluster(rng, cx, cy, spread, count, rmin, rmax):
    out = []
    for _ in range(count):
        a = rng.uniform(0, 2 * math.pi)
        d = spread * math.sqrt(rng.uniform(0, 1))
        out.append((cx + d * math.cos(a), cy + d * math.sin(a) * 0.7, rng.uniform(rmin, rmax)))
    return out


def draw_foam():
    """"bubbleLayer": soap foam in heaps over the whole motorcycle."""
    rng = random.Random(44)
    svg = layer_svg()
    bubbles = []
    for cx, cy, spread, count in ((-40, -128, 60, 16), (50, -120, 40, 9), (-170, -116, 50, 10),
                                  (-10, -40, 55, 13), (-90, 20, 40, 8), (40, 30, 34, 7),
                                  (214, -150, 26, 6), (140, -160, 34, 6), (-250, -82, 40, 8),
                                  (-300, 10, 34, 7), (-250, 70, 40, 8), (265, -60, 30, 6), (270, 60, 38, 8),
                                  (190, -100, 24, 5), (-200, 40, 36, 6), (-140, -50, 30, 5), (100, -70, 26, 5)):
        bubbles += foam_cluster(rng, cx, cy, spread, count, 9, 20)
    shapes = [circle(x, y, r) for x, y, r in bubbles]
    lumps(svg, shapes, FOAM, FOAM_EDGE, width=2.5, shift=3)
    # Each bubble keeps its round look: a rim, a shine and now and then a pink glint.
    rims, shines, glints = [], [], []
    for x, y, r in bubbles:
        if r > 11:
            rims.append(f'<path d="M{f(x + r * 0.7)} {f(y + r * 0.1)} A{f(r * 0.72)} {f(r * 0.72)} 0 0 1 '
                        f'{f(x + r * 0.05)} {f(y + r * 0.72)}"/>')
        shines.append(circle(x - r * 0.35, y - r * 0.35, max(2.0, r * 0.18)))
        if rng.random() < 0.25:
            glints.append(f'<path d="M{f(x - r * 0.6)} {f(y + r * 0.2)} A{f(r * 0.62)} {f(r * 0.62)} 0 0 0 '
                          f'{f(x - r * 0.1)} {f(y + r * 0.6)}"/>')
    svg.add(f'<g fill="none" stroke="{FOAM_EDGE}" stroke-width="2" stroke-linecap="round">{"".join(rims)}</g>')
    svg.add(f'<g fill="none" stroke="#F7A8D8" stroke-width="2.5" stroke-linecap="round">{"".join(glints)}</g>')
    svg.add(f'<g fill="#FFFFFF" stroke="{FOAM_EDGE}" stroke-width="1">{"".join(shines)}</g>')
    # A few loose bubbles drifting off.
    for _ in range(10):
        x, y, r = rng.uniform(-330, 320), rng.uniform(-230, 60), rng.uniform(6, 11)
        svg.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="#DDF3FF" fill-opacity="0.45" '
                f'stroke="{FOAM_EDGE}" stroke-width="2"/><circle cx="{f(x - r * 0.35)}" cy="{f(y - r * 0.35)}" '
                f'r="{f(r * 0.25)}" fill="#FFFFFF"/>')
    return svg


# ---------------------------------------------------------------- the tools

# The sprayer's foot (its pivot) and the middle of its nozzle, in the sprite's own units.
SPRAYER_SIZE = (230, 500)
SPRAYER_FOOT = (55, 491)
SPRAYER_NOZZLE = (206, 37)


def draw_sprayer():
    """A pressure washer: the pump on wheels at the foot, the hose rising to a spray gun whose
    nozzle is high above the foot (the game keeps the foot below the view while washing)."""
    svg = Svg(SPRAYER_SIZE[0] / 100, SPRAYER_SIZE[1] / 100)
    svg.tube("M60 408 C60 344 16 322 32 252 C48 184 114 198 124 100", GREEN, 16)
    # Pump with its pressure gauge and a carrying bar.
    svg.tube("M22 410 L22 392 C22 386 26 384 32 384 L78 384 C84 384 88 386 88 392 L88 410", DARK_STEEL, 8)
    svg.part([rect(8, 404, 94, 66, 22)], YELLOW)
    svg.line("M20 414 L48 414", YELLOW[2], 6)
    svg.part([circle(76, 436, 14)], STEEL, width=4, shift=3)
    svg.line("M76 436 L84 428", INK, 3.5)
    for x in (30, 80):
        svg.part([circle(x, 476, 15)], RUBBER, width=5, shift=3)
        svg.add(f'<circle cx="{x}" cy="476" r="5" fill="{STEEL[0]}" stroke="{INK}" stroke-width="2.5"/>')
    # The gun: grip, body, trigger, then the lance and the nozzle.
    grip = polygon([(108, 104), (124, 46), (148, 50), (134, 110)])
    body = rect(108, 20, 68, 34, 15)
    svg.outline([grip, body])
    svg.fill([grip, body], BLUE)
    svg.line("M150 58 C156 70 150 80 140 82", INK, 9)
    svg.line("M150 58 C156 70 150 80 140 82", DARK_STEEL[2], 4)
    svg.line("M118 28 L146 28", BLUE[2], 6)
    svg.tube("M174 37 L196 37", STEEL, 12)
    svg.part([rect(192, 26, 26, 22, 8)], YELLOW, width=4, shift=3)
    svg.add(f'<circle cx="214" cy="37" r="4" fill="{INK}"/>')
    pivot = (SPRAYER_FOOT[0] / SPRAYER_SIZE[0], (SPRAYER_SIZE[1] - SPRAYER_FOOT[1]) / SPRAYER_SIZE[1])
    write("s10_sprayer", svg, pivot)


SOAP = PURPLE
BOTTLE = ("M14 60 C14 42 26 36 30 32 L50 32 C54 36 66 42 66 60 L66 114 C66 121 61 126 54 126 L26 126 "
          "C19 126 14 121 14 114 Z")


def draw_bottle():
    """The soap bottle, without its cap (a sprite of its own that comes off); drawn 0.8 wide on a
    canvas a finger's width across, so the collider that its handle fits to the sprite is too."""
    svg = Svg(1.0, 1.3, origin=(10, 0))
    neck = rect(30, 12, 20, 26, 6)
    svg.outline([path(BOTTLE), neck])
    svg.fill([path(BOTTLE), neck], SOAP)
    svg.part([rect(21, 66, 38, 40, 12)], CREAM, width=3, shift=3)
    svg.add(f'<circle cx="36" cy="90" r="9" fill="#DDF3FF" stroke="{SOAP[1]}" stroke-width="3"/>'
            f'<circle cx="48" cy="78" r="5.5" fill="#DDF3FF" stroke="{SOAP[1]}" stroke-width="2.5"/>'
            f'<circle cx="33" cy="87" r="2.5" fill="#FFFFFF"/>')
    svg.line("M22 56 C22 48 26 44 30 42", SOAP[2], 6)
    svg.line("M20 64 L20 110", SOAP[2], 5)
    write("s10_soap_bottle", svg)


# Sprites that are drawn turned (the bottle tips, particles spin) keep to fill and stroke
# opacities: a whole-element opacity does not survive the turned drawing.
def draw_bubble():
    """A soap bubble for the finishing burst."""
    svg = Svg(0.4, 0.4)
    svg.add(f'<circle cx="20" cy="20" r="17" fill="#DDF3FF" fill-opacity="0.4" stroke="{FOAM_EDGE}" '
            f'stroke-width="2.5"/><path d="M33 25 A14 14 0 0 1 15 33" fill="none" stroke="#F7A8D8" '
            f'stroke-width="2.5" stroke-linecap="round"/><path d="M8 17 A12.5 12.5 0 0 1 17 8" fill="none" '
            f'stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/><circle cx="27" cy="11" r="2.2" '
            f'fill="#FFFFFF"/>')
    write("s10_bubble", svg)


def draw_cap():
    """The bottle's screw cap, seen a little from above so that it stands where it is put down:
    the round top, the ribbed side and the rim that sits on the bottle's neck."""
    svg = Svg(0.36, 0.28)
    side = path("M7 11 L7 19.5 C7 21.5 8.5 23 10.5 23 L25.5 23 C27.5 23 29 21.5 29 19.5 L29 11 Z")
    top = ellipse(18, 11, 11, 4)
    svg.outline([side, top], width=4)
    svg.fill([side], ORANGE, shift=2.5)
    for x in (11, 14.7, 18.3, 22, 25.5):  # the grip ribs
        svg.line(f"M{x} 16 L{x} 21", ORANGE[1], 2)
    svg.add(f'<ellipse cx="18" cy="11" rx="11" ry="4" fill="{ORANGE[2]}"/>')  # the flat top
    svg.line("M7.5 12 C10 14.3 13.5 15 18 15 C22.5 15 26 14.3 28.5 12", ORANGE[1], 1.5)
    svg.line("M9.5 15 L9.5 20", ORANGE[2], 2)
    write("s10_bottle_cap", svg)


def draw_drop():
    """A dollop of soap: round, so it reads the same whichever way it is turned."""
    svg = Svg(0.34, 0.34)
    shape = path("M17 4 C21 8 30 12 30 20 A13 12 0 0 1 4 20 C4 12 13 8 17 4 Z")
    svg.part([shape], (SOAP[2], SOAP[0], "#FFFFFF"), width=3, shift=3)
    svg.add('<ellipse cx="12" cy="17" rx="3" ry="4.5" fill="#FFFFFF"/>')
    write("s10_soap_drop", svg)


def draw_sponge():
    """A sponge 0.66 tall, in the middle of a canvas a finger's height (see the bottle)."""
    svg = Svg(1.0, 1.0, origin=(0, 17))
    body = rect(7, 24, 86, 36, 12)
    top = rect(7, 7, 86, 21, 9)
    svg.outline([body, top])
    svg.fill([body], YELLOW)
    svg.fill([top], GREEN, shift=3)
    svg.line("M16 14 L48 14", GREEN[2], 5)
    holes = [ellipse(x, y, rx, ry) for x, y, rx, ry in ((20, 40, 5, 4), (38, 50, 4, 3), (56, 38, 6, 4.5),
                                                         (74, 50, 5, 3.5), (84, 36, 3.5, 3), (30, 34, 3, 2.5),
                                                         (64, 52, 3, 2.5))]
    svg.add(f'<g fill="{YELLOW[1]}">{"".join(holes)}</g>')
    svg.line("M14 30 L14 50", YELLOW[2], 4)
    write("s10_sponge", svg)


TOWEL_FOLD = ("#FFB862", "#F59A38", "#FFFFFF")  # the towel's top, a lighter orange than its back


def draw_towel():
    """A folded bath towel with stripes, 0.8 tall in the middle of a canvas a finger's height; orange
    like its button."""
    svg = Svg(1.2, 1.0, origin=(0, 10))
    back = rect(8, 30, 104, 42, 14)
    fold = path("M8 24 C8 14 14 8 24 8 L100 8 C108 8 112 14 112 22 L112 40 C112 48 106 52 98 52 L8 52 Z")
    svg.outline([back, fold])
    svg.fill([back], ORANGE, shift=3)
    svg.fill([fold], TOWEL_FOLD, shift=4)
    for x in (26, 34, 86, 94):
        svg.add(f'<rect x="{x}" y="8" width="5" height="44" fill="#FFFFFF"/>')
    svg.line("M12 52 L110 52", INK, 3.5)
    svg.line("M20 16 L60 16", "#FFFFFF", 5)
    for x in range(16, 108, 10):  # the fringe
        svg.line(f"M{x} 72 L{x} 76", INK, 3)
    write("s10_towel", svg)


# ---------------------------------------------------------------- the washing buttons and their panel

def button(name, tones, icon, marks=""):
    """A round stage button with its icon drawn in, so that dimming the sprite dims both."""
    base, shadow, hi = tones
    svg = Svg(1.2, 1.2)
    svg.defs.append('<clipPath id="face"><circle cx="60" cy="60" r="56"/></clipPath>')
    svg.add(f'<circle cx="60" cy="60" r="56" fill="{shadow}"/><g clip-path="url(#face)">'
            f'<circle cx="60" cy="52.72" r="56" fill="{base}"/>'
            f'<path d="M21.06 38.55 A41.44 41.44 0 0 1 49.27 12.69" fill="none" stroke="{hi}" stroke-width="7.28" '
            f'stroke-linecap="round"/><circle cx="61.45" cy="11.31" r="3.64" fill="{hi}"/></g>')
    svg.add(f'<g transform="translate(0 4)" fill="{shadow}" stroke="{shadow}">{icon}</g>')
    svg.add(f'<g fill="#FFFFFF" stroke="#FFFFFF">{icon}</g>')
    if marks:
        svg.add(f'<g fill="{base}">{marks}</g>')
    svg.add(f'<circle cx="60" cy="60" r="56" fill="none" stroke="{INK}" stroke-width="6"/>')
    write(name, svg)


def draw_buttons():
    drop_icon = water_drop(60, 56, 60).replace("/>", ' stroke-width="2"/>')
    button("s10_btn_water", BLUE, drop_icon + circle(86, 30, 6) + circle(34, 34, 4.5))
    bottle_icon = (path("M46 58 C46 50 52 47 54 45 L66 45 C68 47 74 50 74 58 L74 84 C74 88 71 90 67 90 "
                        "L53 90 C49 90 46 88 46 84 Z") + rect(55, 34, 10, 13, 3) + rect(52, 28, 16, 8, 3))
    bubbles = ('<circle cx="86" cy="40" r="8" fill="none" stroke-width="4"/>'
               '<circle cx="34" cy="50" r="6" fill="none" stroke-width="4"/>'
               '<circle cx="84" cy="70" r="4.5" fill="none" stroke-width="3.5"/>')
    button("s10_btn_soap", PURPLE, bottle_icon + bubbles)
    towel_icon = (path("M30 44 C30 38 34 34 40 34 L80 34 C86 34 90 38 90 44 L90 62 L30 62 Z") +
                  rect(30, 58, 60, 28, 9))
    # The towel's own stripes, at both ends.
    stripes = "".join(rect(x, 36, 5, 48, 2) for x in (38, 46, 69, 77)) + rect(30, 62, 60, 3.5, 1.5)
    button("s10_btn_towel", ORANGE, towel_icon, stripes)


def draw_panel():
    """The board the three washing buttons sit on, upright."""
    w, h = 150, 440
    svg = Svg(w / 100, h / 100)
    svg.add(f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="40" fill="{BLUE[1]}" stroke="{INK}" '
            f'stroke-width="6"/><rect x="5" y="5" width="{w - 10}" height="{h - 18}" rx="39" fill="{BLUE[0]}"/>'
            f'<path d="M40 11 H100" stroke="{BLUE[2]}" stroke-width="5" stroke-linecap="round"/>')
    inner = rect(18, 18, w - 36, h - 40, 24)
    svg.outline([inner], width=2)
    svg.fill([inner], CREAM, shift=6)
    for x, y in ((20, 20), (w - 20, 20), (20, h - 24), (w - 20, h - 24)):
        svg.add(f'<circle cx="{x}" cy="{y}" r="4.5" fill="{STEEL[2]}" stroke="{INK}" stroke-width="2.5"/>'
                f'<path d="M{x - 2.2} {y + 2.2} L{x + 2.2} {y - 2.2}" stroke="{STEEL[1]}" stroke-width="2" '
                f'stroke-linecap="round"/>')
    write("s10_panel", svg)


def draw_floor():
    """The washing bay's floor: wet tiles and a drain under the motorcycle."""
    w, h = 1280, 180
    svg = Svg(w / 100, h / 100)
    svg.add(f'<rect x="0" y="0" width="{w}" height="{h}" fill="#C9CFD8"/>'
            f'<rect x="0" y="0" width="{w}" height="16" fill="#DDE2E9"/>'
            f'<rect x="0" y="16" width="{w}" height="6" fill="#B4BBC6"/>')
    for y in (70, 126):
        svg.add(f'<rect x="0" y="{y}" width="{w}" height="4" fill="#B8BFCA"/>')
    for row, (y0, y1) in enumerate(((22, 70), (74, 126), (130, 180))):
        for x in range(0 if row % 2 == 0 else 80, w, 160):
            svg.add(f'<rect x="{x}" y="{y0}" width="4" height="{y1 - y0}" fill="#B8BFCA"/>')
    puddles = [ellipse(x, y, rx, ry) for x, y, rx, ry in ((240, 100, 90, 12), (900, 150, 120, 14), (1120, 60, 70, 9),
                                                          (420, 160, 60, 8))]
    svg.add(f'<g fill="#D2ECFF" stroke="#A9CDE8" stroke-width="3" opacity="0.9">{"".join(puddles)}</g>')
    svg.add(f'<rect x="555" y="110" width="130" height="40" rx="14" fill="#7F899B" stroke="#8FA6B4" stroke-width="4"/>')
    for x in range(572, 676, 16):
        svg.add(f'<rect x="{x}" y="118" width="8" height="24" rx="4" fill="#5D6779"/>')
    write("s10_wash_floor", svg)


def main():
    for name, draw in (("s10_mud", draw_mud), ("s10_dust", draw_dust), ("s10_water", draw_water),
                       ("s10_foam", draw_foam)):
        write(name, draw())
    draw_sprayer()
    draw_bottle()
    draw_cap()
    draw_bubble()
    draw_drop()
    draw_sponge()
    draw_towel()
    draw_buttons()
    draw_panel()
    draw_floor()
    with open(os.path.join(HERE, "catalogue.json"), "w") as out:
        out.write('{"sprites": {\n')
        out.write(",\n".join(f'  "{n}": {json.dumps(v)}' for n, v in catalogue.items()))
        out.write("\n}}\n")
    nx = (SPRAYER_NOZZLE[0] - SPRAYER_FOOT[0]) / 100
    ny = (SPRAYER_FOOT[1] - SPRAYER_NOZZLE[1]) / 100
    print(f"sprayer nozzle at ({nx}, {ny}) from its foot; layers at bike local {LAYER_CENTRE}")


if __name__ == "__main__":
    main()
