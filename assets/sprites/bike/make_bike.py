"""Writes the motorcycle's part sprites and this folder's catalogue.json.

All parts are drawn in one "bike space": 100 units a world unit, y down, the origin halfway between
the two axles at axle height. Each sprite's box is given in bike space, so a part put at its box
centre (README.md) sits exactly where the drawing puts it. Run: python3 make_bike.py
"""
import json
import math
import os

from svgstyle import (BLUE, DARK_STEEL, INK, PAINT, PAINT_NAMES, RED, RUBBER, STEEL, YELLOW, Svg,
                      circle, f, gear_points, path, polygon, rect, ring_path)

HERE = os.path.dirname(os.path.abspath(__file__))
BACK_AXLE = (-260, 0)
FRONT_AXLE = (260, 0)
TYRE_R = 92
RIM_R = 66

catalogue = {}
placement = {}  # sprite -> centre in world units (x right, y up) relative to the bike's origin


def sprite(name, box, draw, place=True):
    """box = (x0, y0, x1, y1) in bike space; draw(svg) draws in bike space."""
    x0, y0, x1, y1 = box
    svg = Svg((x1 - x0) / 100, (y1 - y0) / 100, origin=(-x0, -y0))
    draw(svg)
    svg.write(os.path.join(HERE, name + ".svg"))
    catalogue[name] = {"file": name + ".svg", "size": [round((x1 - x0) / 100, 2), round((y1 - y0) / 100, 2)],
                       "pivot": [0.5, 0.5]}
    if place:
        placement[name] = (round((x0 + x1) / 200, 3), round(-(y0 + y1) / 200, 3))


def ghost(svg, filled, tubes, u=1):
    """A part's silhouette for the place it goes to: pale, with a white rim."""
    svg.add('<g opacity="0.8">')
    svg.add(f'<g fill="#FFFFFF" stroke="#FFFFFF" stroke-width="{f(14 * u)}" stroke-linejoin="round">'
            f'{"".join(filled)}</g>')
    for d, w in tubes:
        svg.line(d, "#FFFFFF", w + 14 * u)
    svg.add(f'<g fill="#A3C8E2">{"".join(filled)}</g>')
    for d, w in tubes:
        svg.line(d, "#A3C8E2", w)
    svg.add("</g>")


# ---------------------------------------------------------------- wheels

def tyre_shapes():
    return [ring_path(0, 0, TYRE_R, 60)]


def draw_tyre(svg):
    svg.part(tyre_shapes(), RUBBER)
    # Tread blocks: they turn with the tyre, so the spin shows.
    for i in range(14):
        a = i * 360 / 14
        svg.add(f'<g transform="rotate({f(a)})"><rect x="-5" y="{-TYRE_R + 4}" width="10" height="13" rx="4" '
                f'fill="{RUBBER[1]}"/></g>')
    svg.arc_highlight(0, 0, 80, 115, 160, RUBBER[2], 6)
    # The inner lip where the rim sits.
    svg.add(f'<circle cx="0" cy="0" r="64" fill="none" stroke="{RUBBER[1]}" stroke-width="5"/>')


def spoke(a, r0, r1, w0, w1):
    ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
    px, py = -sa, ca
    p = [(r0 * ca + px * w0 / 2, r0 * sa + py * w0 / 2), (r1 * ca + px * w1 / 2, r1 * sa + py * w1 / 2),
         (r1 * ca - px * w1 / 2, r1 * sa - py * w1 / 2), (r0 * ca - px * w0 / 2, r0 * sa - py * w0 / 2)]
    return polygon(p)


def rim_shapes():
    shapes = [ring_path(0, 0, RIM_R, 52)]
    shapes += [spoke(-90 + i * 72, 10, 56, 20, 11) for i in range(5)]
    return shapes


def draw_rim(svg, colour, back):
    tones = PAINT[colour]
    if back:
        # The chain sprocket behind the spokes.
        g = polygon(gear_points(0, 0, 42, 34, 18))
        svg.part([g], DARK_STEEL, width=4, shift=3)
    else:
        # The brake disc behind the spokes.
        svg.part([circle(0, 0, 40)], STEEL, width=4, shift=3)
        for i in range(6):
            a = math.radians(30 + i * 60)
            svg.add(f'<circle cx="{f(30 * math.cos(a))}" cy="{f(30 * math.sin(a))}" r="4.5" fill="{STEEL[1]}"/>')
    svg.part(rim_shapes(), tones, width=5, shift=4)
    svg.arc_highlight(0, 0, 59, 105, 150, tones[2], 5)
    # Hub and axle nut.
    svg.part([circle(0, 0, 18)], DARK_STEEL, width=4, shift=3)
    svg.add(f'<circle cx="-4" cy="-4" r="5" fill="{DARK_STEEL[2]}"/>')
    hexagon = [(7 * math.cos(math.radians(30 + 60 * i)), 7 * math.sin(math.radians(30 + 60 * i))) for i in range(6)]
    svg.add(polygon(hexagon).replace("/>", f' fill="{STEEL[0]}" stroke="{INK}" stroke-width="2.5" '
                                          f'stroke-linejoin="round"/>'))


# ---------------------------------------------------------------- frame

SWINGARM = f"M{BACK_AXLE[0]} {BACK_AXLE[1]} L-75 -32"
SUBFRAME = "M-75 -32 L-215 -102 L-95 -108 Z"
TOP_TUBE = "M178 -172 L-95 -110"
CRADLE = "M192 -140 L82 -12 L34 50 L-58 50 L-75 -32"
HEAD = "M176 -188 L194 -136"
FORK = "M190 -166 L246 -40"
SLIDER = "M240 -54 L258 -8"
SHOCK = "M-196 -26 L-150 -96"


def fender(cx, a0, a1, r=109):
    x0, y0 = cx + r * math.cos(math.radians(a0)), -r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), -r * math.sin(math.radians(a1))
    return f"M{f(x0)} {f(y0)} A{r} {r} 0 0 0 {f(x1)} {f(y1)}"


BACK_FENDER = fender(BACK_AXLE[0], 40, 165)
FRONT_FENDER = fender(FRONT_AXLE[0], 25, 135)


def frame_tubes():
    return [(SWINGARM, 20), (SUBFRAME, 12), (TOP_TUBE, 22), (CRADLE, 18), (HEAD, 28), (FORK, 16), (SLIDER, 24),
            (SHOCK, 14), (BACK_FENDER, 15), (FRONT_FENDER, 15)]


def draw_frame(svg):
    # The chain runs from the back sprocket to the engine's.
    for d in ("M-260 -40 L-50 -16", "M-260 40 L-50 16"):
        svg.line(d, INK, 11)
        svg.line(d, DARK_STEEL[2], 5, cap="butt", dash="7 4")
    svg.tube(BACK_FENDER, STEEL, 15)
    svg.tube(FRONT_FENDER, STEEL, 15)
    svg.tube(SWINGARM, DARK_STEEL, 20)
    svg.tube(SUBFRAME, DARK_STEEL, 12)
    svg.tube(SHOCK, YELLOW, 14)
    for t in (0.25, 0.45, 0.65):  # the coils of the spring
        x, y = -196 + 46 * t, -26 - 70 * t
        svg.line(f"M{f(x - 9)} {f(y - 3)} L{f(x + 9)} {f(y + 3)}", YELLOW[1], 4)
    svg.tube(CRADLE, DARK_STEEL, 18)
    svg.tube(TOP_TUBE, DARK_STEEL, 22)
    svg.tube(FORK, STEEL, 16)
    svg.tube(SLIDER, DARK_STEEL, 24)
    svg.tube(HEAD, DARK_STEEL, 28)
    # Axle caps over the hubs.
    for ax, ay in (BACK_AXLE, FRONT_AXLE):
        svg.part([circle(ax, ay, 9)], DARK_STEEL, width=4, shift=2)
    # Tail light and headlight.
    svg.part([rect(-236, -106, 26, 18, 8)], RED, width=4, shift=3)
    svg.add(f'<circle cx="216" cy="-152" r="38" fill="{YELLOW[2]}" opacity="0.35"/>')
    svg.part([circle(214, -150, 27)], DARK_STEEL, width=5, shift=3)
    svg.part([circle(216, -152, 18)], YELLOW, width=3, shift=3)
    svg.add(f'<circle cx="210" cy="-158" r="5" fill="#FFFFFF"/>')


def ghost_frame(svg):
    ghost(svg, [circle(214, -150, 27)], frame_tubes())


# ---------------------------------------------------------------- engine

# The engine is the six pieces that the engine assembling stage hands over one by one, with the six
# screws that hold them (../engine_assembling/make_engine_assembling.py draws each piece on its
# own). They are drawn where they go on that stage's bench, in "bench space": 100 units a world
# unit, y down, the bench scene's own origin. The bike carries the same drawing ENGINE_SCALE times
# smaller, with the sprocket cover where the chain comes in. Pieces take their line widths in units
# of `u`, so that both keep the house outline weight.

ENGINE_SCALE = 1.5
SPROCKET = (-262, 60)  # bench space; on the bike it is at (-50, 0), the end of the chain
ENGINE_AT = (-50 + 262 / ENGINE_SCALE, -60 / ENGINE_SCALE)  # the bench's origin in bike space
ENGINE_PLACE = (-9, -33)  # the middle of the engine's sprite on the bike (README.md)

# Where the stage drives the screws, in the order it drives them (bench space).
ENGINE_SCREWS = [(-295, 105), (-130, 70), (-270, -130), (-150, -130), (-310, -55), (-135, -77)]
CLUTCH = (-130, 70)  # the round clutch cover, on screw 2
FIN_TOPS = (-98, -74, -50, -26, -2)
PORT_PIPE = "M-128 -77 L-92 -77 C-77 -77 -70 -70 -70 -55 L-70 -40"  # from the cylinder to the exhaust
PORT_RING = (-70, -33)  # the collar at its end, where the exhaust goes on
PIPE_WIDTH = 21  # 14 on the bike, as thick as the exhaust


def bench_to_bike(x, y):
    return ENGINE_AT[0] + x / ENGINE_SCALE, ENGINE_AT[1] + y / ENGINE_SCALE


def port_ring(scale=1.0):
    """The collar, in bench space (scale 1) or, with scale 1 / ENGINE_SCALE, about its bike place."""
    x, y = PORT_RING if scale == 1.0 else bench_to_bike(*PORT_RING)
    return rect(x - 17 * scale, y - 7 * scale, 34 * scale, 14 * scale, 6 * scale)


def crankcase_shapes():
    return [rect(-322, 18, 244, 114, 42)]


def draw_crankcase(svg, u=1):
    svg.part(crankcase_shapes(), STEEL, width=6 * u, shift=5 * u)
    svg.line("M-296 30 L-200 30", STEEL[2], 7 * u)
    svg.line("M-306 118 L-94 118", STEEL[1], 4 * u)  # the seam of the sump
    x, y = SPROCKET
    svg.part([circle(x, y, 30)], DARK_STEEL, width=5 * u, shift=4 * u)
    svg.add(f'<circle cx="{f(x - 9)}" cy="{f(y - 9)}" r="{f(6 * u)}" fill="{DARK_STEEL[2]}"/>')


def fins():
    return [rect(-272, y, 124, 14, 7) for y in FIN_TOPS]


def cylinder_shapes():
    return [rect(-255, -112, 90, 138, 16)] + fins()


def draw_cylinder(svg, u=1):
    svg.part(cylinder_shapes()[:1], DARK_STEEL, width=6 * u, shift=5 * u)
    for fin in fins():  # each fin outlined on its own, so that they read as a stack
        svg.part([fin], STEEL, width=5 * u, shift=3 * u)
    for y in FIN_TOPS:
        svg.line(f"M-262 {y + 4} L-214 {y + 4}", STEEL[2], 4 * u)


def head_shapes():
    return [rect(-290, -155, 160, 50, 20), rect(-219, -172, 18, 20, 5)]


def draw_head(svg, u=1):
    head, plug = head_shapes()
    svg.part([plug], ("#FFFFFF", "#D3DBEA", "#FFFFFF"), width=5 * u, shift=3 * u)  # the spark plug
    svg.part([head], STEEL, width=6 * u, shift=5 * u)
    svg.line("M-276 -143 L-232 -143", STEEL[2], 6 * u)
    svg.line("M-282 -114 L-138 -114", STEEL[1], 4 * u)


def clutch_shapes():
    return [circle(*CLUTCH, 42)]


def draw_clutch(svg, u=1):
    x, y = CLUTCH
    svg.part(clutch_shapes(), YELLOW, width=6 * u, shift=5 * u)
    svg.arc_highlight(x, y, 30, 110, 165, YELLOW[2], 7 * u)
    svg.part([circle(x, y, 16)], DARK_STEEL, width=5 * u, shift=4 * u)


def carb_shapes():
    body = rect(-336, -85, 52, 60, 16)
    air_filter = rect(-368, -78, 38, 46, 16)
    intake = rect(-292, -65, 42, 22, 7)
    return [body, air_filter, intake]


def draw_carb(svg, u=1):
    body, air_filter, intake = carb_shapes()
    svg.part([intake], DARK_STEEL, width=5 * u, shift=3 * u)  # into the back of the cylinder
    svg.part([air_filter], RED, width=6 * u, shift=4 * u)
    svg.line("M-358 -66 L-358 -46", RED[2], 6 * u)
    svg.part([body], STEEL, width=6 * u, shift=5 * u)
    svg.line("M-326 -75 L-300 -75", STEEL[2], 6 * u)


def port_shapes():
    return [rect(-146, -100, 22, 46, 8), port_ring()]


def draw_port(svg, u=1):
    plate, ring = port_shapes()
    svg.tube(PORT_PIPE, STEEL, PIPE_WIDTH, ink=6 * u)
    svg.part([plate], DARK_STEEL, width=5 * u, shift=3 * u)
    svg.part([ring], DARK_STEEL, width=5 * u, shift=3 * u)


def draw_screw_head(svg, x, y, r, u=1):
    """A driven screw, as the stage leaves it: a steel cross head."""
    a = r * 0.55
    svg.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{STEEL[0]}" stroke="{INK}" '
            f'stroke-width="{f(2.5 * u)}"/><path d="M{f(x - a)} {f(y)} L{f(x + a)} {f(y)} M{f(x)} {f(y - a)} '
            f'L{f(x)} {f(y + a)}" stroke="{INK}" stroke-width="{f(2 * u)}" stroke-linecap="round"/>')


# The pieces in the order the stage hands them over: name, drawing, box in bench space (the shapes
# alone: add the outline in the space they are drawn in) and silhouette (filled shapes, tubes) for
# the outline of the piece's place.
ENGINE_PIECES = [
    ("crankcase", draw_crankcase, (-322, 18, -78, 132), lambda: (crankcase_shapes(), [])),
    ("cylinder", draw_cylinder, (-272, -112, -148, 26), lambda: (cylinder_shapes(), [])),
    ("head", draw_head, (-290, -172, -130, -105), lambda: (head_shapes(), [])),
    ("clutch", draw_clutch, (-172, 28, -88, 112), lambda: (clutch_shapes(), [])),
    ("carb", draw_carb, (-368, -85, -250, -25), lambda: (carb_shapes(), [])),
    ("port", draw_port, (-146, -100, -53, -26), lambda: (port_shapes(), [(PORT_PIPE, PIPE_WIDTH)])),
]
OUTLINE_ROOM = 8  # the outline (6) and a little clear space, in the space the pieces are drawn in
# Back to front; the stage's sorting orders layer the pieces the same way.
ENGINE_DRAW_ORDER = ("crankcase", "cylinder", "head", "carb", "clutch", "port")
SCREW_R = 8.4  # the stage's screw (0.24 across) after it has sunk in to 0.7 of its size


def engine_box():
    """The bike's box of the engine: all the pieces, around the engine's place on the bike."""
    corners = [bench_to_bike(b[i], b[j]) for _, _, b, _ in ENGINE_PIECES for i, j in ((0, 1), (2, 3))]
    px, py = ENGINE_PLACE
    half_w = max(abs(px - x) for x, _ in corners) + OUTLINE_ROOM
    half_h = max(abs(py - y) for _, y in corners) + OUTLINE_ROOM
    return (round(px - half_w), round(py - half_h), round(px + half_w), round(py + half_h))


def on_bike(svg, draw):
    """Draw bench-space shapes on the bike: moved and made ENGINE_SCALE times smaller."""
    svg.add(f'<g transform="translate({f(ENGINE_AT[0])} {f(ENGINE_AT[1])}) scale({f(1 / ENGINE_SCALE)})">')
    draw(ENGINE_SCALE)
    svg.add("</g>")


def draw_engine(svg):
    pieces = {name: draw for name, draw, _, _ in ENGINE_PIECES}

    def everything(u):
        for name in ENGINE_DRAW_ORDER:
            pieces[name](svg, u)
        for x, y in ENGINE_SCREWS:
            draw_screw_head(svg, x, y, SCREW_R, u)
    on_bike(svg, everything)


def ghost_engine(svg):
    filled, tubes = [], []
    for _, _, _, silhouette in ENGINE_PIECES:
        s, t = silhouette()
        filled += s
        tubes += t
    on_bike(svg, lambda u: ghost(svg, filled, tubes, u))


# ---------------------------------------------------------------- tank

TANK = ("M-112 -96 C-112 -134 -62 -160 8 -162 C60 -163 98 -146 102 -118 C106 -90 82 -74 40 -74 "
        "L-82 -74 C-102 -74 -112 -82 -112 -96 Z")


TANK_BOX = (-112, -172, 106, -74)  # the shapes alone, filler cap included
TANK_CAP = rect(20, -172, 30, 12, 6)


def draw_tank(svg, colour, u=1, tones=None, stripe="#FFFFFF", cap=DARK_STEEL):
    """The tank in paint colour `colour`, or in other `tones` (the hot metal of the stages that
    press and cool it), with outlines in units of `u` for a tank drawn at another size."""
    tones = tones or PAINT[colour]
    svg.part([path(TANK)], tones, width=6 * u, shift=5 * u)
    cid = svg.clip([path(TANK)])
    # A racing stripe and a knee dent in the shadow tone.
    svg.add(f'<g clip-path="url(#{cid})">'
            f'<path d="M-120 -112 C-40 -128 40 -134 110 -128" fill="none" stroke="{stripe}" stroke-width="13" '
            f'opacity="0.95"/>'
            f'<path d="M-30 -78 C-20 -96 10 -100 34 -92" fill="none" stroke="{tones[1]}" stroke-width="6" '
            f'stroke-linecap="round"/></g>')
    svg.line("M-80 -132 C-60 -146 -36 -152 -10 -154", tones[2], 8)
    svg.add(f'<circle cx="6" cy="-154" r="4" fill="{tones[2]}"/>')
    # Filler cap.
    svg.part([TANK_CAP], cap, width=4 * u, shift=2 * u)


def ghost_tank(svg):
    ghost(svg, [path(TANK)], [])


# ---------------------------------------------------------------- seat

SEAT = ("M-236 -100 C-236 -118 -204 -130 -166 -128 L-110 -128 C-90 -128 -82 -112 -92 -102 "
        "L-96 -96 L-220 -92 C-231 -92 -236 -95 -236 -100 Z")


def draw_seat(svg):
    svg.part([path(SEAT)], RUBBER)
    svg.line("M-214 -110 C-190 -122 -150 -122 -112 -120", RUBBER[2], 6)
    svg.line("M-160 -124 L-160 -98", RUBBER[1], 3)  # a seam


def ghost_seat(svg):
    ghost(svg, [path(SEAT)], [])


# ---------------------------------------------------------------- handlebar

BAR = "M178 -186 L170 -210 C160 -224 140 -226 120 -222"
GRIP = "M132 -224 L108 -220"


def draw_handlebar(svg):
    svg.tube(BAR, STEEL, 12)
    svg.tube(GRIP, RUBBER, 18)
    svg.line("M150 -212 C140 -206 128 -204 118 -206", INK, 8)  # brake lever
    svg.line("M150 -212 C140 -206 128 -204 118 -206", STEEL[0], 4)
    svg.part([rect(166, -196, 24, 16, 6)], DARK_STEEL, width=4, shift=2)  # clamp on the head


def ghost_handlebar(svg):
    ghost(svg, [rect(166, -196, 24, 16, 6)], [(BAR, 12), (GRIP, 18)])


# ---------------------------------------------------------------- exhaust

HEADER_FROM = bench_to_bike(*PORT_RING)  # the engine's exhaust port, where the header goes on
HEADER = f"M{f(HEADER_FROM[0])} {f(HEADER_FROM[1])} C{f(HEADER_FROM[0] + 4)} -20 78 14 42 40 L-160 48"
MUFFLER_AT = (-228, 36)
MUFFLER_TURN = -8


def muffler_shapes():
    x, y = MUFFLER_AT
    return [f'<g transform="translate({x} {y}) rotate({MUFFLER_TURN})">{rect(-78, -18, 156, 36, 18)}</g>']


def draw_exhaust(svg):
    svg.tube(HEADER, STEEL, 14)
    svg.part([port_ring(1 / ENGINE_SCALE)], DARK_STEEL, width=5, shift=2)  # on the engine's collar
    svg.part(muffler_shapes(), STEEL)
    x, y = MUFFLER_AT
    svg.add(f'<g transform="translate({x} {y}) rotate({MUFFLER_TURN})">'
            f'<rect x="-78" y="-18" width="20" height="36" rx="10" fill="{DARK_STEEL[0]}" stroke="{INK}" '
            f'stroke-width="4"/>'
            f'<path d="M-46 -8 L56 -8" stroke="{STEEL[2]}" stroke-width="6" stroke-linecap="round"/>'
            f'<circle cx="-68" cy="0" r="5" fill="{INK}"/></g>')


def ghost_exhaust(svg):
    ghost(svg, muffler_shapes(), [(HEADER, 14)])


# ---------------------------------------------------------------- the whole bike (a preview only)

def main():
    tyre_box = (-98, -98, 98, 98)
    rim_box = (-70, -70, 70, 70)
    boxes = {
        "frame": (-378, -214, 378, 72),
        "engine": engine_box(),
        "tank": (-122, -180, 112, -64),
        "seat": (-244, -138, -80, -84),
        "handlebar": (96, -238, 200, -174),
        "exhaust": (-318, -78, 98, 72),
    }
    sprite("bike_tire", tyre_box, draw_tyre, place=False)
    for c in range(7):
        sprite(f"bike_backrim_{c}", rim_box, lambda s, c=c: draw_rim(s, c, True), place=False)
        sprite(f"bike_frontrim_{c}", rim_box, lambda s, c=c: draw_rim(s, c, False), place=False)
        sprite(f"bike_tank_{c}", boxes["tank"], lambda s, c=c: draw_tank(s, c))
    sprite("bike_frame", boxes["frame"], draw_frame)
    sprite("bike_engine", boxes["engine"], draw_engine)
    sprite("bike_seat", boxes["seat"], draw_seat)
    sprite("bike_handlebar", boxes["handlebar"], draw_handlebar)
    sprite("bike_exhaust", boxes["exhaust"], draw_exhaust)
    # Silhouettes of the parts' places, the same size and centre as the parts.
    sprite("bike_ghost_wheel", tyre_box, lambda s: ghost(s, [circle(0, 0, TYRE_R)], []), place=False)
    sprite("bike_ghost_frame", boxes["frame"], ghost_frame)
    sprite("bike_ghost_engine", boxes["engine"], ghost_engine)
    sprite("bike_ghost_tank", boxes["tank"], ghost_tank)
    sprite("bike_ghost_seat", boxes["seat"], ghost_seat)
    sprite("bike_ghost_handlebar", boxes["handlebar"], ghost_handlebar)
    sprite("bike_ghost_exhaust", boxes["exhaust"], ghost_exhaust)

    with open(os.path.join(HERE, "catalogue.json"), "w") as out:
        out.write('{"sprites": {\n')
        lines = [f'  "{n}": {json.dumps(v)}' for n, v in catalogue.items()]
        out.write(",\n".join(lines))
        out.write("\n}}\n")
    for n, (x, y) in placement.items():
        print(f"{n:24s} size {catalogue[n]['size']}  centre ({x}, {y})")
    print("colours:", PAINT_NAMES)


if __name__ == "__main__":
    main()
