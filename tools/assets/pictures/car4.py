"""Car 4, the tow truck, side view: the side body (also the scratch station's car), its side
parts, its tyres, the paint station's car and its ten painted versions.

Every side-view picture is one drawing in one frame, the truck frame (y up, in points): the
paint station's car "carr/4.png" is that frame exactly (744 x 210; its wheels, sticker and roof
light positions are the game's). The side body "cars/car 4/1.png" (744 x 210) is the same
drawing lifted by 3 points, so its wheels sit on the game's fitted wheel positions; a side part
picture is the same drawing moved so that its fitted position is the picture's centre, so each
part covers exactly its own spot on the body.

Why 744 x 210: the paint station puts the car's centre at (417.46, 294); with this height its
tyres stand on the lift as the side body's do in the assembly station. The paint station's
sticker then lands at (374.7, 95) of the car and the finale's at (374.52, 76): both on the
door (x 338 .. 452, y 22 .. 122). Tyres are 100 x 100 (radius 48): the paint station and the
finale draw them 1.1 and 1.05 times as large, behind the body, so the wheel arches (radius 57)
are cut out of the paint car and stay open for them.
"""

import contextlib
import math

import cairo

from gbart import designs, draw, palette
from gbart.draw import INK, rgb
from gbart.registry import picture, preview

W = 744
PAINT_H = 210
SIDE_H = 210
SIDE_DY = 3.0             # the side body's frame is the truck frame lifted by this

TYRE = 100
TYRE_R = 48
TYRE_SWAP = "car 4 tyres"
ARCH_R = 57

# Wheel centres: on the side body (its own coordinates) and on the paint/finale car.
WHEELS_SIDE = ((121.690094, 50.0), (589.8591, 41.999985))
WHEELS_PAINT = ((123.38028, 46.0), (589.85913, 39.999985))
PAINT_SCALES = (1.1, 1.05)

# Fitted positions of the side parts on the side body (its own coordinates, y up) and sizes.
FIT = {2: (395.49292, 74.0), 3: (371.83102, 137.99998), 4: (21.97174, 78.000015),
       5: (32.11264, 104.0), 6: (522.2536, 110.000015), 7: (728.4507, 32.0)}
PART_SIZE = {2: (124, 112), 3: (108, 62), 4: (40, 60), 5: (80, 160), 6: (40, 140), 7: (52, 42)}

STICKER = (374.5209, 76.000015)      # on the paint car
ROOF_LIGHT = (350.70413, 180.00006)  # on the paint car

BODY = rgb("#ffc12e")      # the tow truck's own sunny amber
STEEL = palette.STEEL
METAL = palette.METAL
DARK = rgb("#4a4458")      # wheel wells and openings
HOLE = rgb("#6b6478")
PRIMER = rgb("#bcc2cc")    # a new panel before its paint


# --- the truck frame ------------------------------------------------------------------------

def frame(ctx, h, bx=0.0, by=0.0, dy=0.0):
    """Makes truck-frame points (x, -y) land in a picture of height h whose bottom-left corner
    is at (bx, by) of the frame lifted by dy."""
    ctx.translate(-bx, h - dy + by)


def part_frame(ctx, n):
    w, h = PART_SIZE[n]
    cx, cy = FIT[n]
    frame(ctx, h, cx - w / 2.0, cy - h / 2.0, SIDE_DY)


def rr(ctx, x0, y0, x1, y1, r):
    draw.rounded_rect(ctx, x0, -y1, x1 - x0, y1 - y0, r)


def poly(ctx, pts, r):
    draw.smooth_polygon(ctx, [(x, -y) for x, y in pts], r)


def circ(ctx, x, y, r):
    draw.circle(ctx, x, -y, r)


def truck_wheels(which):
    """Wheel centres in the truck frame."""
    if which == "side":
        return tuple((x, y - SIDE_DY) for x, y in WHEELS_SIDE)
    return WHEELS_PAINT


# --- body -----------------------------------------------------------------------------------

def _bed_path(ctx):
    rr(ctx, 6, 14, 304, 137, 16)


# A low hood in front of a tall cab: a work truck's face, not a sports car's long bonnet.
HOOD = 112
CAB = [(288, 14), (288, 168), (462, 168), (500, HOOD), (706, HOOD), (738, HOOD - 16), (740, 24), (724, 14)]


def _cab_path(ctx):
    poly(ctx, CAB, 16)


def _arch_clip(ctx, arches):
    """Clips everything inside the wheel arches away."""
    ctx.rectangle(-2000, -2000, 4000, 4000)
    for x, y in arches:
        ctx.new_sub_path()
        ctx.arc_negative(x, -y, ARCH_R, 2 * math.pi, 0)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.clip()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


def _arch_rims(ctx, arches, path_fn, well):
    """The arch edges: the empty well (bare side body) or a thin dark lip (paint car, tyres behind)."""
    for x, y in arches:
        ctx.save()
        path_fn(ctx)
        ctx.clip()
        ctx.new_path()
        if well:
            designs.empty_well(ctx, x, -y, ARCH_R, TYRE_R)
        else:
            ctx.set_source_rgb(*DARK)
            ctx.set_line_width(9)
            ctx.arc(x, -y, ARCH_R - 3.5, 0, 2 * math.pi)
            ctx.stroke()
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(draw.OUTLINE * 2)
        ctx.arc(x, -y, ARCH_R, 0, 2 * math.pi)
        ctx.stroke()
        # A fender lip in a lighter tone, so the arch reads as a rounded edge.
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.set_line_width(3)
        ctx.arc(x, -y, ARCH_R + 5, math.pi * 1.1, math.pi * 1.6)
        ctx.stroke()
        ctx.restore()


def paint_fill(ctx, colour, outline=draw.OUTLINE, light=None):
    """Like draw.shaded, but a warm colour deepens towards orange rather than brown. `light`:
    the box (x, y, w, h) the light is laid over, the path's own by default."""
    path = ctx.copy_path()
    x, y, w, h = light or draw.bounds(ctx)
    deep = draw.mix(colour, rgb("#e8590c"), 0.35) if colour == BODY else draw.darker(colour, 0.16)
    g = cairo.LinearGradient(x, y, x + w * 0.2, y + h)
    g.add_color_stop_rgb(0.0, *draw.lighter(colour, 0.32))
    g.add_color_stop_rgb(0.5, *colour)
    g.add_color_stop_rgb(1.0, *deep)
    ctx.set_source(g)
    ctx.fill_preserve()
    draw.highlight(ctx, x + w * 0.25, y + h * 0.2, max(w, h) * 0.4, 0.4)
    draw.outline_path(ctx, path, outline)


def _panel(ctx, path_fn, colour, arches):
    ctx.save()
    _arch_clip(ctx, arches)
    path_fn(ctx)
    paint_fill(ctx, colour)
    ctx.restore()


def stripe_colour(colour):
    return draw.mix(colour, rgb("#e8590c"), 0.45) if colour == BODY else draw.darker(colour, 0.14)


def _stripe(ctx, path_fn, arches, colour, y0, y1):
    """A band along the body in a deeper tone of the paint."""
    ctx.save()
    _arch_clip(ctx, arches)
    path_fn(ctx)
    ctx.clip()
    ctx.new_path()
    ctx.rectangle(-10, -y1, 800, y1 - y0)
    ctx.set_source_rgb(*stripe_colour(colour))
    ctx.fill()
    ctx.set_source_rgba(*INK, 0.5)
    ctx.set_line_width(1.5)
    for y in (y0, y1):
        ctx.move_to(-10, -y)
        ctx.line_to(800, -y)
    ctx.stroke()
    ctx.restore()


BOOM_TIP = (54, 180)   # the pulley the hook's cable hangs from


def _crane(ctx):
    """Turret, ram and boom on the deck: the tow truck's crane (the hook is a part). The boom
    rises from the turret behind the cab to high over the back, so the truck reads as a tow
    truck and not as a long car with a roof rack."""
    tx, ty = BOOM_TIP
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    # Turret.
    poly(ctx, [(194, 134), (204, 164), (272, 164), (282, 134)], 10)
    draw.shaded(ctx, STEEL)
    # Hydraulic ram from the turret up under the boom.
    draw.rod(ctx, [(214, -146), (136, -168)], 14, 9, palette.CHROME)
    # Boom: a chunky arm from the turret up to the tip, with warning stripes at its end.
    boom = [(262, 150), (258, 172), (tx + 4, ty + 12), (tx - 6, ty - 8)]
    poly(ctx, boom, 8)
    draw.shaded(ctx, palette.RED)
    ctx.save()
    poly(ctx, boom, 8)
    ctx.clip()
    ctx.new_path()
    for i in range(4):
        x = tx - 12 + i * 16
        poly(ctx, [(x, ty - 20), (x + 8, ty - 20), (x + 22, ty + 20), (x + 14, ty + 20)], 0.1)
        ctx.set_source_rgb(*palette.WHITE)
        ctx.fill()
    ctx.restore()
    poly(ctx, boom, 8)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(draw.OUTLINE)
    ctx.stroke()
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.set_line_width(3)
    ctx.move_to(244, -170)
    ctx.line_to(96, -184)
    ctx.stroke()
    # Pivot on the turret and the winch drum at the boom's foot.
    circ(ctx, 252, 158, 8)
    draw.radial(ctx, palette.CHROME, outline=2.5)
    circ(ctx, 226, 148, 12)
    draw.radial(ctx, palette.YELLOW)
    circ(ctx, 226, 148, 4.5)
    draw.flat(ctx, palette.CHROME, outline=2)
    # Pulley at the boom's tip.
    pulley(ctx, tx, ty, 9, 3)


def pulley(ctx, x, y, r, axle):
    circ(ctx, x, y, r)
    draw.radial(ctx, palette.CHROME, outline=2.5)
    circ(ctx, x, y, axle)
    ctx.set_source_rgb(*INK)
    ctx.fill()


def _toolbox(ctx):
    """A steel toolbox on the deck's side, between the rear wheel and the cab."""
    rr(ctx, 196, 84, 280, 124, 8)
    draw.shaded(ctx, METAL)
    for y in (98, 110):
        ctx.move_to(202, -y)
        ctx.line_to(274, -y)
    ctx.set_source_rgba(*INK, 0.4)
    ctx.set_line_width(2)
    ctx.stroke()
    rr(ctx, 226, 112, 250, 119, 3)
    draw.flat(ctx, palette.RUBBER, outline=1.5)


def _cab_details(ctx, colour):
    # Windscreen: a narrow glass strip seen from the side.
    poly(ctx, [(462, 161), (474, 161), (498, HOOD + 6), (486, HOOD + 6)], 3)
    draw.shaded(ctx, palette.GLASS, outline=2.5)
    # Cab roof marker lamps.
    for x in (304, 436):
        rr(ctx, x, 166, x + 14, 172, 3)
        draw.flat(ctx, palette.ORANGE, outline=2)
    # Hood: vents and a seam where it opens.
    ctx.set_source_rgba(*INK, 0.55)
    ctx.set_line_width(2)
    ctx.move_to(508, -(HOOD - 3))
    ctx.curve_to(600, -(HOOD - 4), 690, -(HOOD - 4), 722, -(HOOD - 13))
    ctx.stroke()
    for i in range(4):
        x = 650 + i * 14
        rr(ctx, x, 72, x + 7, 100, 3.5)
        draw.flat(ctx, draw.darker(colour, 0.35), outline=1.5)
    # Grille at the nose and the headlight eye.
    rr(ctx, 731, 34, 744, 84, 5)
    draw.shaded(ctx, palette.CHROME, outline=2.5, gloss=False)
    circ(ctx, 724, 93, 12)
    draw.radial(ctx, rgb("#fff3b0"))
    circ(ctx, 720, 97, 3.5)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    # Step under the door.
    rr(ctx, 300, 10, 470, 22, 5)
    draw.shaded(ctx, STEEL, outline=2.5, gloss=False)
    # Chevrons at the back of the bed: the tow truck's warning stripes.
    with filled_box(ctx, 6, 14, 60, 50, 10, palette.WHITE):
        ctx.set_source_rgb(*rgb("#3a3546"))
        for i in range(-2, 6):
            x = 6 + i * 16
            poly(ctx, [(x, 14), (x + 8, 14), (x + 36, 50), (x + 28, 50)], 0.1)
            ctx.fill()


@contextlib.contextmanager
def filled_box(ctx, x0, y0, x1, y1, r, colour):
    """A rounded box in one colour: what the with block draws stays inside it, and its outline
    goes on after."""
    ctx.save()
    rr(ctx, x0, y0, x1, y1, r)
    ctx.clip()
    ctx.new_path()
    rr(ctx, x0, y0, x1, y1, r)
    ctx.set_source_rgb(*colour)
    ctx.fill()
    yield
    ctx.restore()
    rr(ctx, x0, y0, x1, y1, r)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.5)
    ctx.stroke()


def _openings(ctx, colour):
    """Where the door and the side window go, before they are fitted: a door in grey primer,
    which the painted door then replaces, and the window's socket with the cab inside. Both
    have their part's outline, so the part covers them exactly."""
    door(ctx, PRIMER)
    x0, y0, x1, y1 = BOXES[3]
    rr(ctx, x0, y0, x1, y1, 10)
    opening(ctx, y1, y0)
    ctx.save()
    rr(ctx, x0, y0, x1, y1, 10)
    ctx.clip()
    ctx.new_path()
    # The driver's seat back with its headrest, and the steering wheel.
    seat = draw.lighter(HOLE, 0.3)
    rr(ctx, x0 + 20, y0 - 6, x0 + 50, y1 - 14, 9)
    draw.flat(ctx, seat, outline=2)
    rr(ctx, x0 + 25, y1 - 12, x0 + 45, y1 - 3, 4)
    draw.flat(ctx, seat, outline=2)
    ctx.new_sub_path()
    ctx.arc(x1 - 16, -(y0 + 10), 14, math.radians(190), math.radians(340))
    draw.stroke(ctx, 5, draw.lighter(HOLE, 0.45))
    ctx.restore()
    rr(ctx, x0, y0, x1, y1, 10)
    draw.stroke(ctx, 2.5)


def opening(ctx, top, bottom):
    """Fills the current path as the hole a part leaves, darkest at y `top`, and outlines it."""
    draw.gradient_fill(ctx, cairo.LinearGradient(0, -top, 0, -bottom), draw.darker(HOLE, 0.3), HOLE, 2.5)


# What the door and the side window cover, in the truck frame: the door reaches up to the
# window, so a sticker at (374.52, 76) of the paint car lies on it.
BOXES = {2: (338.5, 22, 452.5, 122), 3: (322.8, 126, 420.8, 160)}


def truck_body(ctx, colour, arches, well, bare):
    """Everything of the truck but the wheels and, if bare, the side parts."""
    _crane(ctx)
    _panel(ctx, _bed_path, colour, arches)
    _stripe(ctx, _bed_path, arches, colour, 58, 72)
    _panel(ctx, _cab_path, colour, arches)
    _stripe(ctx, _cab_path, arches, colour, 58, 72)
    # Bed rim: the top edge of the deck, in steel.
    rr(ctx, 2, 131, 304, 141, 5)
    draw.shaded(ctx, STEEL, outline=2.5, gloss=False)
    _arch_rims(ctx, arches, _bed_path, well)
    _arch_rims(ctx, arches, _cab_path, well)
    _toolbox(ctx)
    _cab_details(ctx, colour)
    # The mirror's foot on the hood, by the windscreen.
    cx = FIT[6][0]
    rr(ctx, cx - 10, HOOD - 5, cx + 10, HOOD + 3, 3)
    draw.flat(ctx, STEEL, outline=2)
    if bare:
        _openings(ctx, colour)


# --- side parts -----------------------------------------------------------------------------

def door(ctx, colour):
    x0, y0, x1, y1 = BOXES[2]
    w = x1 - x0
    # Lit as part of the cab, so the door sits in the cab's side instead of standing out with
    # a shine of its own.
    _cab_path(ctx)
    cab = draw.bounds(ctx)
    ctx.new_path()
    rr(ctx, x0, y0, x1, y1, 10)
    paint_fill(ctx, colour, light=cab)
    ctx.save()
    rr(ctx, x0, y0, x1, y1, 10)
    ctx.clip()
    ctx.new_path()
    ctx.rectangle(x0 - 2, -72, w + 4, 14)
    ctx.set_source_rgb(*stripe_colour(colour))
    ctx.fill()
    ctx.set_source_rgba(*INK, 0.5)
    ctx.set_line_width(1.5)
    for y in (58, 72):
        ctx.move_to(x0, -y)
        ctx.line_to(x1, -y)
    ctx.stroke()
    ctx.restore()
    # A panel seam, not a silhouette's outline.
    rr(ctx, x0, y0, x1, y1, 10)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.8)
    ctx.stroke()
    # Handle.
    rr(ctx, x1 - 34, 92, x1 - 10, 100, 4)
    draw.shaded(ctx, palette.CHROME, outline=2, gloss=False)


def side_window(ctx):
    x0, y0, x1, y1 = BOXES[3]
    rr(ctx, x0, y0, x1, y1, 10)
    draw.shaded(ctx, METAL, outline=draw.OUTLINE, gloss=False)
    rr(ctx, x0 + 5, y0 + 5, x1 - 5, y1 - 5, 7)
    draw.shaded(ctx, palette.GLASS, outline=2)
    # Two glints.
    ctx.set_source_rgba(1, 1, 1, 0.75)
    ctx.set_line_width(6)
    ctx.move_to(x0 + 22, -(y0 + 10))
    ctx.line_to(x0 + 38, -(y1 - 10))
    ctx.stroke()
    ctx.set_line_width(3)
    ctx.move_to(x0 + 46, -(y0 + 10))
    ctx.line_to(x0 + 58, -(y1 - 10))
    ctx.stroke()


def tail_lamp(ctx):
    cx, cy = FIT[4]
    cy -= SIDE_DY
    rr(ctx, cx - 13, cy - 23, cx + 13, cy + 23, 8)
    draw.shaded(ctx, rgb("#4a4458"))
    circ(ctx, cx, cy + 10, 8.5)
    draw.radial(ctx, palette.RED, outline=2)
    circ(ctx, cx, cy - 10, 8.5)
    draw.radial(ctx, palette.ORANGE, outline=2)


def hook(ctx):
    """Cable from the boom's pulley down to a big friendly hook."""
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    hx = BOOM_TIP[0]
    tow_hook(ctx, hx, BOOM_TIP[1] - 2, (hx - 10, 62, hx + 10, 80))


def tow_hook(ctx, x, top, block):
    """The cable hanging at x from y `top` into the swivel block (x0, y0, x1, y1), and the
    hook under the block: a thick J with a rounded tip."""
    x0, y0, x1, y1 = block
    draw.rod(ctx, [(x, -top), (x, -(y1 - 4))], 6, 3, rgb("#5a5468"))
    rr(ctx, x0, y0, x1, y1, 5)
    draw.shaded(ctx, palette.RED, outline=2.5)
    ctx.new_path()
    ctx.move_to(x, -y0)
    ctx.line_to(x, -(y0 - 12))
    ctx.arc(x - 12, -(y0 - 12), 12, 0, math.pi)
    ctx.line_to(x - 24, -(y0 - 6))
    for lw, col in ((11, INK), (6, palette.CHROME)):
        path = ctx.copy_path()
        ctx.set_source_rgb(*col)
        ctx.set_line_width(lw)
        ctx.stroke()
        ctx.append_path(path)
    ctx.new_path()
    circ(ctx, x - 24, y0 - 5, 4.5)
    draw.flat(ctx, palette.CHROME, outline=2)


def mirror(ctx):
    """A tall truck mirror on a post standing on the hood, by the windscreen."""
    cx, cy = FIT[6]
    cy -= SIDE_DY
    # Post from the hood up to the mirror.
    draw.rod(ctx, [(cx, -(HOOD + 1)), (cx, -(cy + 30))], 9, 4.5, palette.CHROME)
    # Mirror head: a chrome frame round the glass.
    rr(ctx, cx - 9, cy + 22, cx + 11, cy + 66, 7)
    draw.shaded(ctx, palette.CHROME)
    rr(ctx, cx - 5, cy + 26, cx + 7, cy + 62, 4)
    draw.shaded(ctx, palette.GLASS, outline=2, gloss=False)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.set_line_width(3)
    ctx.move_to(cx - 2, -(cy + 36))
    ctx.line_to(cx + 4, -(cy + 52))
    ctx.stroke()


def front_bumper_end(ctx, shift=0.0):
    """The front bumper's rounded end, reaching forward past the nose."""
    cx, cy = FIT[7]
    cy -= SIDE_DY
    cx += shift
    rr(ctx, cx - 24, cy - 12, cx + 20, cy + 12, 11)
    draw.shaded(ctx, STEEL)
    rr(ctx, cx - 18, cy + 2, cx + 14, cy + 7, 2.5)
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.fill()
    # Mounting bracket up to the chassis.
    rr(ctx, cx - 30, cy - 4, cx - 22, cy + 6, 3)
    draw.flat(ctx, DARK, outline=2)


SIDE_PARTS = {2: lambda ctx: door(ctx, BODY), 3: side_window, 4: tail_lamp, 5: hook, 6: mirror,
              7: front_bumper_end}
PART_WHAT = {2: "door with a chrome handle", 3: "side window of the cab",
             4: "red and amber tail lamp", 5: "crane hook on its cable",
             6: "tall truck mirror on the hood", 7: "front bumper end"}


def full_truck(ctx, colour, arches, well):
    """The truck as the child built it: body and every side part, no wheels."""
    truck_body(ctx, colour, arches, well, bare=False)
    door(ctx, colour)
    side_window(ctx)
    tail_lamp(ctx)
    hook(ctx)
    mirror(ctx)
    front_bumper_end(ctx, shift=-5)


# --- pictures -------------------------------------------------------------------------------

@picture("cars/car 4/1.png", W, SIDE_H, "tow truck side body, bare: amber cab, deck with crane "
         "and boom, a grey primer door and an open window, empty wheel arches with their hubs (also the scratch station's car)")
def side_body(ctx, w, h):
    frame(ctx, h, 0, 0, SIDE_DY)
    truck_body(ctx, BODY, truck_wheels("side"), well=True, bare=True)


def _side_part(n):
    def fn(ctx, w, h):
        part_frame(ctx, n)
        SIDE_PARTS[n](ctx)
    return fn


for _n in sorted(SIDE_PARTS):
    picture(f"cars/car 4/{_n}.png", *PART_SIZE[_n], "tow truck side part: " + PART_WHAT[_n])(
        _side_part(_n))


def _tyre(n):
    def fn(ctx, w, h):
        designs.tyre_within(ctx, w / 2.0, h / 2.0, TYRE_R, n)
    return fn


for _n in range(1, 11):
    picture(f"cars/car 4/tyres/{_n}.png", TYRE, TYRE, f"tow truck tyre, design {_n}",
            swap=TYRE_SWAP)(_tyre(_n))


@picture("carr/4.png", W, PAINT_H, "paint station tow truck, every part on, wheel arches open "
         "for the tyres behind", swap="car 4 paint")
def paint_car(ctx, w, h):
    frame(ctx, h)
    full_truck(ctx, BODY, truck_wheels("paint"), well=False)


def _painted(n):
    def fn(ctx, w, h):
        frame(ctx, h)
        full_truck(ctx, palette.PAINTS[n - 1], truck_wheels("paint"), well=False)
    return fn


for _n in range(1, 11):
    picture(f"colors car/car4/{_n}.png", W, PAINT_H, f"tow truck painted in colour {_n}",
            swap="car 4 paint")(_painted(_n))


# --- previews -------------------------------------------------------------------------------

def put(ctx, surf, cx, cy, scale=1.0, rot=0.0):
    """Draws a loaded picture centred on (cx, cy) in cairo coordinates."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(rot))
    ctx.scale(scale, scale)
    ctx.set_source_surface(surf, -surf.get_width() / 2.0, -surf.get_height() / 2.0)
    ctx.paint()
    ctx.restore()


def child(ctx, parent, ox, oy, surf, x, y, scale=1.0, rot=0.0):
    """Draws surf as a child, at (x, y) y-up, of a picture whose bottom-left is at (ox, oy)."""
    put(ctx, surf, ox + x, oy - y, scale, rot)


@preview("car4-side", 900, 300, "tow truck side body with every side part and both wheels fitted")
def preview_side(ctx, load):
    body = load("cars/car 4/1.png")
    ox, oy = 60, 260
    ctx.set_source_surface(body, ox, oy - body.get_height())
    ctx.paint()
    for n in sorted(SIDE_PARTS):
        child(ctx, body, ox, oy, load(f"cars/car 4/{n}.png"), *FIT[n])
    for x, y in WHEELS_SIDE:
        child(ctx, body, ox, oy, load("cars/car 4/tyres/2.png"), x, y)


@preview("car4-side-bare", 900, 300, "tow truck side body alone")
def preview_bare(ctx, load):
    body = load("cars/car 4/1.png")
    ctx.set_source_surface(body, 60, 260 - body.get_height())
    ctx.paint()


@preview("car4-tyres", 940, 680, "tow truck side view with each of the ten tyre designs")
def preview_tyres(ctx, load):
    body = load("cars/car 4/1.png")
    for i in range(10):
        ctx.save()
        ctx.translate((i % 2) * 470 + 10, (i // 2) * 134 + 4)
        ctx.scale(0.6, 0.6)
        ctx.set_source_surface(body, 0, 0)
        ctx.paint()
        for x, y in WHEELS_SIDE:
            put(ctx, load(f"cars/car 4/tyres/{i + 1}.png"), x, SIDE_H - y)
        ctx.restore()


@preview("car4-paint", 900, 320, "paint station tow truck with its tyres behind and the roof "
         "light and sticker on top, as the paint station places them")
def preview_paint(ctx, load):
    car = load("carr/4.png")
    ox, oy = 60, 280
    for (x, y), s in zip(WHEELS_PAINT, PAINT_SCALES):
        child(ctx, car, ox, oy, load("cars/car 4/tyres/5.png"), x, y, s)
    ctx.set_source_surface(car, ox, oy - car.get_height())
    ctx.paint()
    _roof_light_standin(ctx, load, ox + ROOF_LIGHT[0], oy - ROOF_LIGHT[1])
    try:
        child(ctx, car, ox, oy, load("stickers/car 4/1.png"), *STICKER)
    except Exception:
        pass


def _roof_light_standin(ctx, load, cx, cy, scale=1.0):
    try:
        put(ctx, load("roter-2/roter-1.png"), cx, cy, scale)
    except Exception:
        draw.rounded_rect(ctx, cx - 40 * scale, cy - 15 * scale, 80 * scale, 30 * scale, 10 * scale)
        draw.flat(ctx, palette.RED)


@preview("car4-painted", 1500, 500, "the ten painted tow trucks")
def preview_painted(ctx, load):
    for i in range(10):
        car = load(f"colors car/car4/{i + 1}.png")
        ox, oy = (i % 2) * 750 + 10, (i // 2) * 98 + 95
        ctx.save()
        ctx.translate(ox, oy)
        ctx.scale(0.5, 0.5)
        for (x, y), s in zip(WHEELS_PAINT, PAINT_SCALES):
            put(ctx, load(f"cars/car 4/tyres/{i + 1}.png"), x, -y, s)
        ctx.set_source_surface(car, 0, -car.get_height())
        ctx.paint()
        ctx.restore()
