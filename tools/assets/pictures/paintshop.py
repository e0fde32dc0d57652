"""The paint shop pictures that are the same for every car: colour bottles, sticker thumbnails,
the two spray machines and their arm parts, the colour sliders and spray clouds, the buttons and
the paint dot.

Sizes, from where the station puts things (y up):
- Lists on the picker panel (150 x 760 at (894.37, 298)): items stand by their bottom-left
  corner from (38.4, 64) of the list content, one above the other. Bottles (gap 30, content
  760 x 2.3 high) may be up to 141 high; sticker thumbnails (gap 40, content 760 x 1.7 high)
  up to 86 high, so that the tenth can be scrolled into view. Bottles are 86 x 128 and stand
  from screen x 868 to 954; thumbnails are 86 x 86, from x 840 to 926.
- The right machine is the left one drawn mirrored, its parts at mirrored places: mirroring
  the left positions gives a machine 137 wide and an arm 174 wide. The arm turns about
  (0.15 w, 0.15 h); its parts lie along the spray boom ("spray machine/3.png", a long picture
  centred at (-22.9, 96) of the arm whose boom runs from the arm's clamp to the nozzle at
  x 335). The station paints 350 points right of the boom's centre, at the nozzle, where the
  cloud ("color spary") puffs out; the slider sits on a mast at (226.8, 210), shown at half
  size, and the wobbling hose hangs from a hook at (266, 164).
- The machines hang from the ceiling rail: 224 high at y 494 they reach up to y 606.
- "dot.png" is a soft round dot, 72 across: wide enough that the swinging arms leave no gaps.
"""

import math

import cairo

from gbart import draw, palette, stickers
from gbart.previews import try_load
from gbart.registry import ICON, picture, preview

INK = draw.INK
W, H = 960, 640

BOTTLE = (86, 128)
THUMB = (86, 86)
MACHINE = (137, 224)
ARM = (174, 130)
GUN = (730, 190)
GUN_AT = (-22.92978, 96.000015)
WOBBLE = (70, 80)
DETAIL = (54, 60)
SLIDER = (100, 100)
CLOUD = (116, 100)
BUTTON = (92, 92)
DOT = 72

MACHINE_BLUE = draw.rgb("#5ab0ff")
MACHINE_TRIM = palette.YELLOW

NOZZLE_X = 338.0  # arm x of the nozzle's tip


# --- colour bottles ------------------------------------------------------------------------

def _bottle(ctx, w, h, colour):
    cx = w / 2
    # Cap and nozzle.
    draw.rounded_rect(ctx, cx - 9, 4, 18, 20, 5)
    draw.shaded(ctx, draw.lighter(palette.STEEL, 0.2), outline=2.5, gloss=False)
    draw.rounded_rect(ctx, cx - 22, 20, 44, 20, 7)
    draw.shaded(ctx, palette.CHROME, outline=2.5)
    # Body: a round-shouldered bottle.
    body = [(cx - 16, 38), (cx + 16, 38), (cx + 38, 62), (cx + 38, h - 6), (cx - 38, h - 6),
            (cx - 38, 62)]
    draw.smooth_polygon(ctx, body, 16)
    draw.shaded(ctx, colour, shade=0.3)
    # White label with a splash of the colour.
    draw.rounded_rect(ctx, cx - 28, 70, 56, 40, 10)
    draw.flat(ctx, palette.WHITE, outline=2)
    splash = []
    for i in range(16):
        a = i * math.pi / 8
        r = 14 if i % 2 == 0 else 9.5
        splash.append((cx + r * math.cos(a), 90 + r * math.sin(a) * 0.9))
    draw.smooth_polygon(ctx, splash, 3)
    draw.flat(ctx, colour, outline=2)
    # Shine.
    draw.rounded_rect(ctx, cx - 31, 62, 7, 44, 3.5)
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.fill()


def _add_bottle(n):
    colour = palette.PAINTS[n - 1]

    def fn(ctx, w, h):
        _bottle(ctx, w, h, colour)
    picture(f"color bottle/{n}.png", *BOTTLE, f"paint bottle {n} in paint colour {n}, a splash on "
            "its label", kind=ICON)(fn)


for _n in range(1, 11):
    _add_bottle(_n)


# --- sticker thumbnails --------------------------------------------------------------------

def _add_thumb(n):
    def fn(ctx, w, h):
        draw.rounded_rect(ctx, 3, 3, w - 6, h - 6, 18)
        draw.gradient_fill(ctx, cairo.LinearGradient(0, 0, 0, h), palette.CREAM, draw.rgb("#ffe0b8"), 3)
        stickers.sticker(ctx, w / 2, h / 2, w - 14, n)
    picture(f"grid stickers/{n}.png", *THUMB, f"sticker list tile: the {stickers.NAMES[n]} sticker on "
            "a cream card", kind=ICON)(fn)


for _n in range(1, 11):
    _add_thumb(_n)


# --- spray machine -------------------------------------------------------------------------

@picture("colors car/spray machine/1.png", *MACHINE, "spray machine: a blue paint robot with a "
         "happy face hanging from a trolley on the ceiling rail, its shoulder at the lower right")
def machine(ctx, w, h):
    # Trolley on the rail at the top: two wheels either side of the hanger.
    for x in (38, 100):
        draw.circle(ctx, x, 16, 13)
        draw.radial(ctx, palette.RUBBER)
        draw.circle(ctx, x, 16, 5)
        draw.radial(ctx, palette.CHROME, outline=2)
    draw.rounded_rect(ctx, 24, 24, 90, 18, 8)
    draw.shaded(ctx, MACHINE_TRIM)
    # Hanger.
    draw.rounded_rect(ctx, 58, 40, 22, 26, 6)
    draw.shaded(ctx, palette.STEEL, gloss=False)
    # Body.
    draw.rounded_rect(ctx, 6, 62, 124, 142, 30)
    draw.shaded(ctx, MACHINE_BLUE)
    # Face screen.
    draw.rounded_rect(ctx, 20, 78, 96, 64, 20)
    draw.flat(ctx, draw.rgb("#2f3556"), outline=2.5)
    for ex in (48, 88):
        draw.ellipse(ctx, ex, 104, 8, 10)
        draw.flat(ctx, draw.rgb("#8ff0ff"), outline=0)
        draw.circle(ctx, ex + 2, 100, 3)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
    ctx.new_path()
    ctx.arc(68, 118, 12, math.radians(20), math.radians(160))
    ctx.set_source_rgb(*draw.rgb("#8ff0ff"))
    ctx.set_line_width(3.5)
    ctx.stroke()
    for ex in (34, 102):
        draw.ellipse(ctx, ex, 128, 6, 3.5)
        ctx.set_source_rgba(*palette.PINK, 0.8)
        ctx.fill()
    # Paint buckets on its belly in three colours.
    for i, c in enumerate((palette.RED, palette.YELLOW, palette.BLUE)):
        x = 22 + i * 26
        draw.rounded_rect(ctx, x, 154, 20, 26, 6)
        draw.shaded(ctx, c, outline=2.2)
    # Shoulder housing at the lower right, where the arm turns.
    sx, sy = 127.49274, draw.up(h, 17.999985)
    draw.circle(ctx, sx - 8, sy - 8, 14)
    draw.shaded(ctx, draw.darker(MACHINE_BLUE, 0.15))
    draw.circle(ctx, sx - 8, sy - 8, 5)
    draw.radial(ctx, palette.CHROME, outline=2)


ARM_PIVOT = (0.15 * ARM[0], 0.15 * ARM[1])
CLAMP = (142.0, 96.0)


@picture("colors car/spray machine/2.png", *ARM, "spray machine arm: a yellow strut from the "
         "shoulder hub (0.15 w, 0.15 h) up to a clamp round the spray boom at (142, 96)")
def arm(ctx, w, h):
    px, py = ARM_PIVOT[0], draw.up(h, ARM_PIVOT[1])
    cx, cy = CLAMP[0], draw.up(h, CLAMP[1])
    draw.rod(ctx, [(px, py), (cx, cy)], 30, 24, MACHINE_TRIM)
    ctx.new_path()
    draw.shine(ctx, [((px + 4, py - 8), (cx - 4, cy - 8))], 5, 0.5)
    # Hub.
    draw.circle(ctx, px, py, 18)
    draw.radial(ctx, palette.ORANGE)
    draw.circle(ctx, px, py, 7)
    draw.radial(ctx, palette.CHROME, outline=2)
    # Clamp ring round the boom.
    draw.rounded_rect(ctx, cx - 20, cy - 20, 40, 40, 12)
    draw.shaded(ctx, palette.ORANGE)
    for dy in (-10, 10):
        draw.circle(ctx, cx + 10, cy + dy, 3.5)
        draw.radial(ctx, palette.CHROME, outline=1.5)


def _gun_xy(h, x, y):
    """Arm coordinates (y up) -> cairo coordinates in the gun picture."""
    ox = GUN_AT[0] - GUN[0] / 2
    oy = GUN_AT[1] - GUN[1] / 2
    return x - ox, h - (y - oy)


@picture("colors car/spray machine/3.png", *GUN, "spray boom: a long chrome tube from the arm's "
         "clamp to a red nozzle, with two masts for the colour slider and the hose (picture "
         "centred on the arm's (-22.9, 96); its left part is clear)")
def gun(ctx, w, h):
    def p(x, y):
        return _gun_xy(h, x, y)
    # Masts for the slider and the hose hook.
    for x, top in ((226.76064, 190), (266.08432, 168)):
        draw.rod(ctx, [p(x, 100), p(x, top)], 10, 5, palette.STEEL)
    hx, hy = p(266.08432, 166)
    draw.circle(ctx, hx, hy, 5)
    draw.radial(ctx, palette.ORANGE, outline=2)
    # Boom tube.
    x0, y0 = p(110, 96)
    x1, _ = p(NOZZLE_X - 26, 96)
    draw.rounded_rect(ctx, x0, y0 - 9, x1 - x0, 18, 9)
    draw.shaded(ctx, palette.CHROME)
    # Nozzle.
    nx, ny = p(NOZZLE_X - 30, 96)
    draw.smooth_polygon(ctx, [(nx, ny - 14), (nx + 18, ny - 14), (nx + 30, ny - 7), (nx + 30, ny + 7),
                              (nx + 18, ny + 14), (nx, ny + 14)], 5)
    draw.shaded(ctx, palette.RED)
    draw.ellipse(ctx, nx + 30, ny, 3, 6)
    draw.flat(ctx, palette.RUBBER, outline=1.5)
    # Bracket under the boom for the paint canister.
    bx, by = p(208.61954, 88)
    draw.rounded_rect(ctx, bx - 5, by - 6, 10, 12, 3)
    draw.shaded(ctx, palette.STEEL, outline=2, gloss=False)


@picture("colors car/spray machine/4.png", *WOBBLE, "a springy purple hose coiling down from its "
         "hook (the turning point, 0.1 w, 0.9 h) towards the nozzle; it wobbles")
def wobble(ctx, w, h):
    ax, ay = 0.1 * w, draw.up(h, 0.9 * h)
    # A coil along a curve from the hook to the lower right.
    pts = []
    n = 90
    for i in range(n + 1):
        t = i / n
        bx = ax + (w - 16 - ax) * t
        by = ay + (h - 14 - ay) * (t ** 0.8)
        a = t * math.pi * 2 * 5
        pts.append((bx + 7 * math.cos(a), by + 7 * math.sin(a) * 0.6))
    draw.rod(ctx, pts, 8, 4, palette.PURPLE)
    draw.circle(ctx, ax, ay, 6)
    draw.radial(ctx, palette.ORANGE, outline=2)
    draw.rounded_rect(ctx, w - 22, h - 22, 14, 14, 4)
    draw.shaded(ctx, palette.PURPLE, outline=2)


@picture("colors car/spray machine/5.png", *DETAIL, "paint canister hanging under the spray boom, "
         "with a little gauge")
def detail(ctx, w, h):
    draw.rounded_rect(ctx, w / 2 - 7, 2, 14, 10, 3)
    draw.shaded(ctx, palette.STEEL, outline=2, gloss=False)
    draw.rounded_rect(ctx, 5, 10, w - 10, h - 14, 14)
    draw.shaded(ctx, palette.GREEN)
    draw.circle(ctx, w / 2, h / 2 + 6, 11)
    draw.flat(ctx, palette.WHITE, outline=2)
    ctx.move_to(w / 2, h / 2 + 6)
    ctx.line_to(w / 2 + 7, h / 2 + 1)
    ctx.set_source_rgb(*palette.RED)
    ctx.set_line_width(2.5)
    ctx.stroke()
    draw.rounded_rect(ctx, 10, 16, 6, h - 28, 3)
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.fill()


# --- sliders and clouds --------------------------------------------------------------------

def _add_slider(n):
    colour = palette.PAINTS[n - 1]

    def fn(ctx, w, h):
        # Drawn twice the size it is shown: outlines are doubled to match.
        cx, cy = w / 2, h / 2
        draw.circle(ctx, cx, cy, w / 2 - 4)
        draw.radial(ctx, palette.WHITE, outline=6)
        draw.circle(ctx, cx, cy, w / 2 - 16)
        draw.radial(ctx, colour, outline=5)
        draw.heart(ctx, cx, cy + 2, 34)
        ctx.set_source_rgba(1, 1, 1, 0.7)
        ctx.fill()
        draw.ellipse(ctx, cx - 16, cy - 20, 9, 5)
        ctx.set_source_rgba(1, 1, 1, 0.6)
        ctx.fill()
    picture(f"colors car/saliders/{n}.png", *SLIDER, f"colour lamp on the spray arm in paint colour "
            f"{n} (shown at half size)", swap="paint slider")(fn)


def _add_cloud(n):
    colour = palette.PAINTS[n - 1]

    def fn(ctx, w, h):
        # The nozzle is at the left edge, 28 below the centre; the spray fans out up and right.
        nx, ny = 0, h / 2 + 28
        puffs = [(10, -2, 9), (26, -8, 13), (46, -16, 18), (72, -28, 22), (56, 4, 15),
                 (86, -6, 18), (96, -36, 15), (34, 6, 11)]
        ctx.save()
        for dx, dy, r in puffs:
            draw.circle(ctx, nx + dx, ny + dy, r)
        path = ctx.copy_path()
        ctx.new_path()
        ctx.append_path(path)
        ctx.set_source_rgba(*draw.darker(colour, 0.3), 0.9)
        ctx.set_line_width(5)
        ctx.stroke()
        for dx, dy, r in puffs:
            g = cairo.RadialGradient(nx + dx - r * 0.3, ny + dy - r * 0.3, 0, nx + dx, ny + dy, r)
            g.add_color_stop_rgba(0, *draw.lighter(colour, 0.45), 0.95)
            g.add_color_stop_rgba(1, *colour, 0.95)
            ctx.set_source(g)
            draw.circle(ctx, nx + dx, ny + dy, r)
            ctx.fill()
        # Droplets flying ahead.
        for dx, dy, r in ((108, -60, 3.5), (110, -18, 3.5), (104, 12, 3), (60, -52, 3)):
            draw.circle(ctx, nx + dx, ny + dy, r)
            draw.flat(ctx, colour, outline=1.5, ink=draw.darker(colour, 0.35))
        ctx.restore()
    picture(f"colors car/color spary/{n}.png", *CLOUD, f"spray cloud in paint colour {n}, fanning "
            "out from the nozzle at its left edge", swap="paint cloud")(fn)


for _n in range(1, 11):
    _add_slider(_n)
    _add_cloud(_n)


# --- buttons and the dot -------------------------------------------------------------------

# Face radius of the two buttons: smaller than the picture allows, for a pale ring that parts
# them from the dark tyre pile behind them.
BUTTON_R = 34


def _button(ctx, w, h, colour, symbol):
    def scaled(ctx, cx, cy, r):
        # The symbols are drawn for a face of radius 40.
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(r / 40, r / 40)
        symbol(ctx)
        ctx.restore()
    draw.round_button(ctx, w, h, colour, scaled, r=BUTTON_R, backdrop=palette.CREAM)


@picture("colors car/1.png", *BUTTON, "colour button: the round button of the arrows, purple "
         "with a painter's palette of bright blobs, on a pale ring", kind=ICON)
def colour_button(ctx, w, h):
    def palette_board(ctx):
        ctx.new_path()
        ctx.save()
        ctx.translate(0, 2)
        ctx.scale(1.0, 0.82)
        ctx.arc(0, 0, 30, 0, 2 * math.pi)
        ctx.restore()
        ctx.new_sub_path()
        ctx.arc_negative(13, 12, 7, 2 * math.pi, 0)
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        draw.shaded(ctx, draw.rgb("#f3c98b"), outline=2.5)
        ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
        for (dx, dy), c in zip(((-16, -6), (-4, -15), (11, -12), (-14, 10), (19, 0)),
                               (palette.RED, palette.YELLOW, palette.GREEN, palette.BLUE, palette.PINK)):
            draw.circle(ctx, dx, dy, 6.5)
            draw.radial(ctx, c, outline=2)
    _button(ctx, w, h, palette.BUTTON_COLOUR, palette_board)


@picture("grid/2.png", *BUTTON, "sticker button: the round button of the arrows, pink with a "
         "star sticker, on a pale ring", kind=ICON)
def sticker_button(ctx, w, h):
    def star(ctx):
        stickers.sticker(ctx, 0, 0, 58, 1)
    _button(ctx, w, h, palette.BUTTON_STICKER, star)


@picture("next.png", 100, 100, "the Back button drawn upside down (arrow to the right, lit from below): "
         "the game turns it by 180")
def arrow_button(ctx, w, h):
    draw.arrow_button(ctx, w, h, palette.BUTTON_BACK, "left", turned=180)


@picture("dot.png", DOT, DOT, "paint dot: soft round white dot, opaque in the middle and fading to "
         "clear at its rim (its alpha reveals the paint)")
def dot(ctx, w, h):
    r = w / 2
    g = cairo.RadialGradient(r, r, 0, r, r, r)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.55, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.8, 1, 1, 1, 0.55)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    draw.circle(ctx, r, r, r)
    ctx.fill()


# --- previews ------------------------------------------------------------------------------

class Node:
    """Just enough of a scene node to compose pictures the way the station does (y up,
    rotation in degrees clockwise, children in their parent's picture coordinates)."""

    def __init__(self, surf, pos, rot=0.0, anchor=(0.5, 0.5), scale=1.0, z=0, flip=False):
        self.surf, self.pos, self.rot, self.anchor = surf, pos, rot, anchor
        self.scale, self.z, self.flip, self.children = scale, z, flip, []

    def add(self, child):
        self.children.append(child)
        return child

    def size(self):
        return (self.surf.get_width(), self.surf.get_height()) if self.surf else (0, 0)

    def transform(self):
        """Matrix from this node's picture coordinates (y up) to its parent's (y up)."""
        w, h = self.size()
        m = cairo.Matrix()
        m.translate(*self.pos)
        m.rotate(-math.radians(self.rot))
        m.scale(self.scale, self.scale)
        m.translate(-self.anchor[0] * w, -self.anchor[1] * h)
        return m

    def draw(self, ctx, parent=None):
        """ctx maps y-up screen coordinates; parent is the parent's matrix."""
        m = self.transform().multiply(parent) if parent else self.transform()
        kids = sorted(self.children, key=lambda c: c.z)
        for c in kids:
            if c.z < 0:
                c.draw(ctx, m)
        if self.surf:
            w, h = self.size()
            ctx.save()
            ctx.transform(m)
            # Pictures are y-down: flip them into the y-up frame.
            ctx.translate(0, h)
            ctx.scale(1, -1)
            if self.flip:
                ctx.translate(w, 0)
                ctx.scale(-1, 1)
            ctx.set_source_surface(self.surf, 0, 0)
            ctx.paint()
            ctx.restore()
        for c in kids:
            if c.z >= 0:
                c.draw(ctx, m)

    def to_world(self, point, parent=None):
        m = self.transform().multiply(parent) if parent else self.transform()
        return m.transform_point(*point)


def _y_up(ctx):
    ctx.translate(0, H)
    ctx.scale(1, -1)


CAR = {1: (439.43677, 307.99997), 2: (439.43677, 307.99997), 3: (429.2959, 351.99997),
       4: (417.4649, 293.99997)}
TYRES = {1: ((144.3523, 59.99997), (607.4508, 59.99997), 1.0, 1.0),
         2: ((112.23959, 41.99994), (571.9579, 31.99997), 1.0, 1.0),
         3: ((117.31, 37.999954), (587.1691, 35.999954), 1.0, 1.0),
         4: ((123.38028, 46), (589.85913, 39.999985), 1.1, 1.05)}


def _car_node(load, car, path=None, tyre=1):
    body = Node(try_load(load, path or f"carr/{car}.png"), CAR[car], z=4)
    t = try_load(load, f"cars/car {car}/tyres/{tyre}.png")
    if t:
        l, r, sl, sr = TYRES[car]
        body.add(Node(t, l, z=-6, scale=sl))
        body.add(Node(t, r, z=-6, scale=sr))
    return body


def _stand(load):
    stand = Node(try_load(load, "stand.png"), (410.70435, 162), z=4)
    for i, pos in ((1, (312.6762, -93.999954)), (2, (321.12695, -93.99994)), (3, (317.74658, -21.99997)),
                   (4, (312.6762, -23.99997))):
        stand.add(Node(try_load(load, f"stand/{i}.png"), pos, z=-2))
    return [Node(try_load(load, "stand/0.png"), (424.22543, 22.000046), z=3), stand]


def _machines(load, t, colour):
    """Both machines t seconds after the pick, with their arms where the swing has them."""
    def arm_angle(t, a, b):
        # rotate-to a in 1.5 s from 0, then b in 3 s, then a in 1.5 s, ...
        if t < 1.5:
            return a * t / 1.5
        t = (t - 1.5) % 4.5
        return a + (b - a) * t / 3 if t < 3 else b + (a - b) * (t - 3) / 1.5

    lx = -300.76035 + (W * 0.5 - 400 + 300.76035) * min(t, 50) / 50
    rx = 1235.7604 + (W * 0.5 + 300 - 1235.7604) * min(t, 50) / 50
    m = lambda p: load(f"colors car/spray machine/{p}.png")
    left = Node(m(1), (lx, 494), z=15)
    la = left.add(Node(m(2), (127.49274, 17.999985), arm_angle(t, -5, 60), (0.15, 0.15), z=6))
    lg = la.add(Node(m(3), GUN_AT, z=-6))
    wob = math.sin(t * math.pi) * 10
    la.add(Node(m(4), (266.08432, 164.00002), wob, (0.1, 0.9), z=6))
    la.add(Node(m(5), (208.61954, 54.000015), z=6))
    la.add(Node(load(f"colors car/saliders/{colour}.png"), (226.76064, 210), scale=0.5, z=9))
    la.add(Node(load(f"colors car/color spary/{colour}.png"), (392.803, 124.000015), z=8))
    right = Node(m(1), (rx, 494), z=15, flip=True)
    ra = right.add(Node(m(2), (9.182861, 16), arm_angle(t, 5, -60), (0.85, 0.15), z=6, flip=True))
    rg = ra.add(Node(m(3), (196.78845, 98.000015), z=-6, flip=True))
    ra.add(Node(m(4), (-92.225525, 166.00002), -wob, (0.9, 0.9), z=6, flip=True))
    ra.add(Node(m(5), (-34.760773, 56.000015), z=6, flip=True))
    ra.add(Node(load(f"colors car/saliders/{colour}.png"), (-53.80275, 212), scale=0.5, z=9, flip=True))
    ra.add(Node(load(f"colors car/color spary/{colour}.png"), (-220.71817, 123.999985), z=8, flip=True))

    def spray_points():
        pl = la.to_world((lg.pos[0] + 350, lg.pos[1]), left.transform())
        pr = ra.to_world((rg.pos[0] - 400, rg.pos[1]), right.transform())
        return pl, pr
    return left, right, spray_points


def _panel(load, items, list_pos, view, gap):
    panel = Node(try_load(load, "cars/car 1/front/roters/grid/grid.png"), (894.36615, 298), z=10)
    y = H * 0.1
    placed = []
    for path in items:
        s = load(path)
        placed.append(Node(s, (list_pos[0] + W * 0.04, list_pos[1] + y), anchor=(0, 0), z=8))
        y += s.get_height() + gap
    return panel, placed, list_pos, view


def _draw_panel(ctx, panel_parts):
    panel, placed, (lx, ly), (vw, vh) = panel_parts
    panel.draw(ctx)
    pm = panel.transform()
    ctx.save()
    ctx.transform(pm)
    ctx.rectangle(lx, ly, vw, vh)
    ctx.restore()
    ctx.save()
    ctx.clip()
    for n in placed:
        n.draw(ctx, pm)
    ctx.restore()


def _station_base(ctx, load, car=1):
    _y_up(ctx)
    Node(try_load(load, "cars/bg-1.png"), (480, 320)).draw(ctx)
    Node(try_load(load, "cars/grill.png"), (395.49295, 576)).draw(ctx)
    _car_node(load, car).draw(ctx)
    for n in _stand(load):
        n.draw(ctx)


def _buttons(ctx, load, next_shown=False):
    Node(load("next.png"), (70.19997, 580.3299), rot=-180).draw(ctx)
    Node(load("colors car/1.png"), (48.22818, 166.32991)).draw(ctx)
    Node(load("grid/2.png"), (49.372375, 56.32989)).draw(ctx)
    if next_shown:
        Node(try_load(load, "cars/next.png"), (890.63995, 580.3299)).draw(ctx)


@preview("paint-colours", W, H, "paint station with the colour list open on the picker panel")
def preview_colours(ctx, load):
    _station_base(ctx, load)
    panel = _panel(load, [f"color bottle/{i}.png" for i in range(1, 11)], (10.446701, 80.38031),
                   (150 + 50, 760 - 150), 30)
    _draw_panel(ctx, panel)
    _buttons(ctx, load)


@preview("paint-stickers", W, H, "paint station after painting: the sticker list open, sticker 3 on "
         "the car, Next shown")
def preview_stickers(ctx, load):
    _y_up(ctx)
    Node(try_load(load, "cars/bg-1.png"), (480, 320)).draw(ctx)
    Node(try_load(load, "cars/grill.png"), (395.49295, 576)).draw(ctx)
    _car_node(load, 1, "colors car/car1/7.png").draw(ctx)
    for n in _stand(load):
        n.draw(ctx)
    st = try_load(load, "stickers/car 1/3.png")
    if st:
        Node(st, (442.1267, 306)).draw(ctx)
    panel = _panel(load, [f"grid stickers/{i}.png" for i in range(1, 11)], (-17.306015, 82.380325),
                   (150 + 50, 760 - 130), 40)
    _draw_panel(ctx, panel)
    _buttons(ctx, load, True)


@preview("paint-stickers-scrolled", W, H, "the sticker list scrolled to its top end: the tenth "
         "thumbnail must be in view")
def preview_stickers_scrolled(ctx, load):
    _y_up(ctx)
    Node(try_load(load, "cars/bg-1.png"), (480, 320)).draw(ctx)
    panel, placed, lp, view = _panel(load, [f"grid stickers/{i}.png" for i in range(1, 11)],
                                     (-17.306015, 82.380325), (200, 630), 40)
    shift = view[1] - 760 * 1.7
    for n in placed:
        n.pos = (n.pos[0], n.pos[1] + shift)
    _draw_panel(ctx, (panel, placed, lp, view))


def _paint_run(ctx, load, car, colour, until):
    """Simulates the spray run frame by frame up to `until` seconds: stamps the dot wherever a
    spray point is inside the car's box, then shows the recoloured car through that mask."""
    cache = {}

    def load(path, _load=load):
        if path not in cache:
            cache[path] = _load(path)
        return cache[path]
    body = _car_node(load, car)
    bw, bh = body.size()
    bx0, by0 = body.pos[0] - bw / 2, body.pos[1] - bh / 2
    mask = cairo.ImageSurface(cairo.FORMAT_A8, W, H)
    mctx = cairo.Context(mask)
    dot_s = load("dot.png")
    t = 0.0
    while t <= until:
        for p in _machines(load, t, colour)[2]():
            if bx0 <= p[0] <= bx0 + bw and by0 <= p[1] <= by0 + bh:
                mctx.set_source_surface(dot_s, p[0] - DOT / 2, (H - p[1]) - DOT / 2)
                mctx.paint()
        t += 1 / 60
    _y_up(ctx)
    Node(try_load(load, "cars/bg-1.png"), (480, 320)).draw(ctx)
    Node(try_load(load, "cars/grill.png"), (395.49295, 576)).draw(ctx)
    body.draw(ctx)
    ctx.save()
    ctx.identity_matrix()
    ctx.push_group()
    _y_up(ctx)
    Node(try_load(load, f"colors car/car{car}/{colour}.png"), CAR[car]).draw(ctx)
    ctx.pop_group_to_source()
    ctx.mask_surface(mask, 0, 0)
    ctx.restore()
    for n in _stand(load):
        n.draw(ctx)
    _draw_machines(ctx, *_machines(load, until, colour))


def _draw_machines(ctx, left, right, pts):
    """Both spray machines, and their spray points as magenta dots."""
    left.draw(ctx)
    right.draw(ctx)
    for p in pts():
        ctx.set_source_rgb(1, 0, 1)
        draw.circle(ctx, p[0], p[1], 4)
        ctx.fill()


@preview("paint-spraying", W, H, "car 1 at 28 s of the spray run in colour 6: the machines with "
         "their arms, the paint laid so far (magenta dots: the spray points)")
def preview_spraying(ctx, load):
    _paint_run(ctx, load, 1, 6, 28)


@preview("paint-sprayed", W, H, "car 3 at the end of the spray run (50 s) in colour 2: how well "
         "the dot covers the car")
def preview_sprayed(ctx, load):
    _paint_run(ctx, load, 3, 2, 50)


@preview("paint-machines", W, H, "both spray machines: arms level (top) and swung down (bottom), "
         "every arm part in place; magenta dots are the spray points")
def preview_machines(ctx, load):
    ctx.set_source_rgb(0.92, 0.95, 1)
    ctx.paint()
    _y_up(ctx)
    for y, angle, colour in ((500, 0, 4), (250, 45, 9)):
        left, right, pts = _machines(load, 50, colour)
        left.pos, right.pos = (80, y), (880, y)
        left.children[0].rot = -5 + angle
        right.children[0].rot = 5 - angle
        _draw_machines(ctx, left, right, pts)


@preview("paint-stickers-row", 1100, 260, "the ten stickers side by side, large and small")
def preview_sticker_row(ctx, load):
    ctx.set_source_rgb(0.86, 0.9, 0.96)
    ctx.paint()
    for i in range(10):
        stickers.sticker(ctx, 55 + i * 110, 60, 104, i + 1)
        stickers.sticker(ctx, 55 + i * 110, 170, 64, i + 1)
        stickers.sticker(ctx, 55 + i * 110, 232, 34, i + 1)
