"""Car 3, the ambulance, in every scene: the assembly station's three views and the side
parts, its front bumpers, the scratch station car, the selection button, the paint station car
in its ten colours, its wheels and its stickers.

Every side-view picture is drawn in one frame: the side body's own coordinates (y up from its
bottom-left corner), the frame in which the game fits the parts. A part picture is the same
drawing moved so that its fitted position lands on the part picture's centre, so each part
covers exactly its own spot on the body.

Sizes others rely on:
- Side body "cars/car 3/1.png" 724 x 168, facing right: at its place (429.30, 272) its bottom
  is at scene y 188 and the wheels (radius 58 at (116.6, 40) and (584.8, 38)) stand on the
  stand's top at y 170, like car 1's.
- Paint car "carr/3.png" and "colors car/car3/%d.png" 724 x 320: the side drawing with 152
  points of headroom, so at (429.30, 352) its wheels (at the game's (117.3, 38), (587.2, 36))
  stand on the same stand; the roof is at y 166, with a mount up to 175 under the roof light
  at (338.9, 190), whose foot reaches y 172. The
  arches are open for the wheels the game puts behind the car. The paint station's sticker
  lands at (366.4, 94) of the car, the finale's at (366.1, 76): both on the side door.
- Back body 458 x 236 (roof at y 218) and front body 487 x 192 (roof at y 166), car 1's sizes,
  since those views carry car 1's parts at car 1's places. The back's box ends at y 44, over
  its tyres at the corners, so the shared back bumper runs over the tyres' tops, off the stand. The front body has no wheels: its
  bumper is fitted behind it (z -4) and fills the space under the lifted body.
- Front bumpers "bumpers/bumpers 3/%d.png" 470 x 84, the bar (40 high) under 4 clear rows, and
  under it the tyres on their axle reaching the stand under the lifted body; tray icons 210 x 90 (the card at their right, the
  bumper on a small ambulance); wheels 120 x 120 (car 1's size, group "tyres 1-3"); stickers
  84 x 84; selection button 240 x 92.
"""

import contextlib
import functools
import math

import cairo

from gbart import designs, draw, palette, stickers
from gbart.draw import INK, up
from gbart.previews import backdrop, try_load
from gbart.registry import ICON, picture, preview

W, BH = 724, 168          # the side body: at its place its wheels stand on the stand (y 170)
PAINT_H = 320             # the paint station's car: at its place its wheels stand on the stand too
HEAD = PAINT_H - BH

# Wheel centres on the side body (assembly) and on the paint/finale car.
WHEELS_SIDE = ((116.61969, 40.0), (584.7887, 38.0))
WHEELS_PAINT = ((117.31, 37.999954), (587.1691, 35.999954))
TYRE_R = designs.TYRE_RADIUS
ARCH_GAP = 5.0            # empty wheel arches of the bare body
CUT_GAP = 3.5             # open arches of the paint car, just clear of the wheels behind

# Fitted positions of the side parts on the side body (y up).
FIT = {2: (390.4225, 102), 3: (393.8028, 143.99998), 4: (510.4223, 138), 5: (349.85922, 98),
       6: (682.817, 90.000015), 7: (16.901398, 112)}

WHITE = (0.985, 0.985, 1.0)
STRIPE = palette.RED
TRIM = (0.62, 0.66, 0.74)


# The side body's y-up coordinates as cairo's.
Y = functools.partial(up, BH)


# --- outlines -----------------------------------------------------------------------------------

SILL = 4


def _body_path(ctx):
    """The van's silhouette: tall box, rounded roof, sloped windscreen, short nose."""
    ctx.new_sub_path()
    ctx.move_to(30, Y(SILL))
    ctx.line_to(696, Y(SILL))
    ctx.curve_to(712, Y(SILL), 720, Y(SILL + 10), 720, Y(SILL + 26))
    ctx.line_to(720, Y(84))
    ctx.curve_to(720, Y(100), 712, Y(104), 698, Y(106))
    ctx.line_to(654, Y(112))
    ctx.curve_to(640, Y(114), 632, Y(118), 624, Y(124))
    ctx.line_to(580, Y(156))
    ctx.curve_to(568, Y(165), 560, Y(166), 544, Y(166))
    ctx.line_to(40, Y(166))
    ctx.curve_to(14, Y(166), 6, Y(156), 6, Y(134))
    ctx.line_to(6, Y(SILL + 24))
    ctx.curve_to(6, Y(SILL + 6), 12, Y(SILL), 30, Y(SILL))
    ctx.close_path()


def _arches(ctx, wheels, gap=ARCH_GAP):
    for cx, cy in wheels:
        draw.circle(ctx, cx, Y(cy), TYRE_R + gap)


def _outside(ctx, path_fn):
    """Clips to everything outside the shapes that `path_fn` adds."""
    ctx.new_path()
    ctx.rectangle(-2000, -2000, 6000, 6000)
    path_fn(ctx)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.clip()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    ctx.new_path()


def _window_path(ctx, pts, r=11):
    draw.smooth_polygon(ctx, [(x, Y(y)) for x, y in pts], r)


def _glass(ctx, path_fn, outline=3.0):
    """Sky-tinted glass with two soft highlight streaks."""
    path_fn(ctx)
    x0, y0, x1, y1 = ctx.fill_extents()
    g = cairo.LinearGradient(x0, y0, x1, y1)
    g.add_color_stop_rgb(0, *draw.lighter(palette.GLASS, 0.35))
    g.add_color_stop_rgb(0.6, *palette.GLASS)
    g.add_color_stop_rgb(1, *draw.darker(palette.GLASS, 0.22))
    ctx.set_source(g)
    ctx.fill()
    ctx.save()
    path_fn(ctx)
    ctx.clip()
    ctx.new_path()
    w, h = x1 - x0, y1 - y0
    for off, width in ((0.18, 0.16), (0.42, 0.07)):
        xa = x0 + w * off
        ctx.move_to(xa, y1 + 2)
        ctx.line_to(xa + h * 0.7, y0 - 2)
        ctx.line_to(xa + h * 0.7 + w * width, y0 - 2)
        ctx.line_to(xa + w * width, y1 + 2)
        ctx.close_path()
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.fill()
    ctx.restore()
    path_fn(ctx)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(outline)
    ctx.stroke()


# --- the body -----------------------------------------------------------------------------------

def _cross(ctx, cx, cy, size, colour=palette.RED, outline=2.5):
    a, b = size / 2.0, size / 6.0
    pts = [(-b, -a), (b, -a), (b, -b), (a, -b), (a, b), (b, b), (b, a), (-b, a), (-b, b), (-a, b),
           (-a, -b), (-b, -b)]
    draw.smooth_polygon(ctx, [(cx + x, cy + y) for x, y in pts], size * 0.06)
    draw.shaded(ctx, colour, outline=outline, gloss=False, shade=0.2)


def _badge(ctx, cx, cy, r):
    """The white disc with the red cross that says 'ambulance' whatever the paint."""
    draw.circle(ctx, cx, Y(cy), r)
    draw.shaded(ctx, palette.WHITE, outline=3, shade=0.12)
    _cross(ctx, cx, Y(cy), r * 1.3)


def _bumper_ends(ctx):
    """Grey rubber corners at the back and the nose."""
    draw.rounded_rect(ctx, 0, Y(SILL + 28), 34, 28, 10)
    draw.shaded(ctx, TRIM, outline=3, gloss=False)
    draw.rounded_rect(ctx, 674, Y(SILL + 32), 50, 32, 12)
    draw.shaded(ctx, TRIM, outline=3, gloss=False)
    # A little grille smile on the nose.
    ctx.new_path()
    ctx.arc(708, Y(62), 10, math.radians(100), math.radians(200))
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(3)
    ctx.stroke()


BODY_BOX = (0, Y(166), W, Y(SILL))


def _paint_fill(ctx, colour, box=BODY_BOX):
    """Car paint lit from above: bright roof, full colour on the flank, a darker sill; with
    a soft gloss at the top left. The gradient spans the whole body's box, so panels drawn
    on top (the door) blend into it. The path is consumed."""
    x0, y0, x1, y1 = box
    white = min(colour) > 0.9
    g = cairo.LinearGradient(x0, y0, x0 + (x1 - x0) * 0.08, y1)
    g.add_color_stop_rgb(0.0, *draw.lighter(colour, 0.45))
    g.add_color_stop_rgb(0.35, *colour)
    g.add_color_stop_rgb(0.75, *(draw.darker(colour, 0.03) if white else colour))
    g.add_color_stop_rgb(1.0, *draw.darker(colour, 0.12 if white else 0.26))
    ctx.set_source(g)
    ctx.fill_preserve()
    w, h = x1 - x0, y1 - y0
    draw.highlight(ctx, x0 + w * 0.2, y0 + h * 0.25, w * 0.3, 0.35)
    ctx.new_path()


def body(ctx, colour, wheels, cut):
    """The side body. `cut`: wheel arches left empty (the wheels sit behind the car);
    otherwise the empty arches of the bare body (the wheels are fitted in front of them)."""
    gap = CUT_GAP if cut else ARCH_GAP
    ctx.push_group()
    _body_path(ctx)
    _paint_fill(ctx, colour)
    # Belt-line crease: a soft shadow under the roof and a light line along the sill.
    ctx.save()
    _body_path(ctx)
    ctx.clip()
    g = cairo.LinearGradient(0, Y(166), 0, Y(150))
    g.add_color_stop_rgba(0, 1, 1, 1, 0.5)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.rectangle(0, Y(166), W, 16)
    ctx.fill()
    ctx.restore()
    # A grey rubbing strip along the sill, joining the bumper corners.
    ctx.save()
    _body_path(ctx)
    ctx.clip()
    ctx.rectangle(0, Y(SILL + 13), W, 13)
    ctx.set_source_rgb(*TRIM)
    ctx.fill()
    ctx.move_to(0, Y(SILL + 13))
    ctx.line_to(W, Y(SILL + 13))
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.2)
    ctx.stroke()
    ctx.restore()
    if not cut:
        ctx.save()
        _body_path(ctx)
        ctx.clip()
        for cx, cy in wheels:
            designs.empty_well(ctx, cx, Y(cy), TYRE_R + ARCH_GAP, TYRE_R)
        ctx.restore()
    else:
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        _arches(ctx, wheels, CUT_GAP)
        ctx.fill()
        ctx.restore()
    # Outline: the silhouette outside the arches, and the arches inside the silhouette.
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(3.5)
    ctx.save()
    _outside(ctx, lambda c: _arches(c, wheels, gap))
    _body_path(ctx)
    ctx.stroke()
    ctx.restore()
    ctx.save()
    _body_path(ctx)
    ctx.clip()
    _arches(ctx, wheels, gap)
    ctx.stroke()
    ctx.restore()
    # Cab door seam and handle.
    ctx.move_to(452, Y(40))
    ctx.line_to(452, Y(158))
    draw.stroke(ctx, 2.5, alpha=0.55)
    draw.rounded_rect(ctx, 462, Y(76), 22, 8, 4)
    draw.shaded(ctx, palette.CHROME, outline=2, gloss=False)
    # Rain gutter along the roof and the box's amber corner lamp, as on the back and front.
    ctx.move_to(22, Y(157))
    ctx.line_to(548, Y(157))
    draw.stroke(ctx, 2, alpha=0.35)
    draw.rounded_rect(ctx, 40, Y(153), 22, 11, 5)
    draw.shaded(ctx, palette.ORANGE, outline=2.2, gloss=False)
    _bumper_ends(ctx)
    # Low on the box, under the stripe and between the wheels: the robot's arm waits in front
    # of the box's upper middle with the next part, and would hide a badge there for the whole
    # side run; over the back wheel the stripe's bend would cover it.
    _badge(ctx, 262, 52, 25)
    ctx.pop_group_to_source()
    ctx.paint()


# --- the side parts, each drawn at its fitted place in body coordinates -------------------------

def _door_path(ctx):
    draw.rounded_rect(ctx, 336, Y(162), 108, 120, 14)


def part_door(ctx, colour):
    """Step 2: the sliding side door of the patient's room."""
    _door_path(ctx)
    _paint_fill(ctx, colour)
    _door_path(ctx)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(3)
    ctx.stroke()
    # Inner panel line and the slide rail.
    draw.rounded_rect(ctx, 344, Y(114), 92, 64, 10)
    ctx.set_source_rgba(*INK, 0.35)
    ctx.set_line_width(2)
    ctx.stroke()
    draw.rounded_rect(ctx, 420, Y(80), 12, 28, 5)
    draw.shaded(ctx, palette.CHROME, outline=2.2, gloss=False)


def _door_window(ctx):
    _window_path(ctx, [(355, 130), (433, 130), (433, 158), (355, 158)], 10)


def part_door_window(ctx, colour=None):
    """Step 3: the door's window."""
    _glass(ctx, _door_window)


def _cab_window(ctx):
    _window_path(ctx, [(460, 116), (560, 116), (534, 160), (460, 160)], 11)


def _windscreen(ctx):
    _window_path(ctx, [(566, 168), (632, 122), (618, 116), (556, 158)], 4)


def part_cab_window(ctx, colour=None):
    """Step 4: the driver's window, and the windscreen's edge along the sloped front."""
    _glass(ctx, _cab_window)
    ctx.save()
    _body_path(ctx)
    ctx.clip()
    ctx.new_path()
    _glass(ctx, _windscreen, outline=2.5)
    ctx.restore()
    # Redraw the body's edge over the glass, which the clip cut in half.
    ctx.save()
    draw.polygon(ctx, [(x, Y(y)) for x, y in ((562, 174), (640, 122), (620, 110), (552, 160))])
    ctx.clip()
    _body_path(ctx)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(3.5)
    ctx.stroke()
    ctx.restore()


STRIPE_Y, STRIPE_H = 87.0, 22.0


def _stripe_path(ctx, wheels):
    """The flank stripe, 22 high, lifting over each wheel arch like an eyebrow."""
    lift = TYRE_R + ARCH_GAP + 4

    def low(x):
        # A raised-cosine bump over each wheel: it clears the arch and bends without kinks.
        y = STRIPE_Y
        for cx, cy in wheels:
            d = abs(x - cx) / (lift * 1.12)
            if d < 1:
                y = max(y, STRIPE_Y + (cy + lift - STRIPE_Y) * 0.5 * (1 + math.cos(math.pi * d)))
        return y

    xs = [12 + i * 2 for i in range(339)]
    ctx.new_sub_path()
    ctx.move_to(xs[0], Y(low(xs[0])))
    for x in xs[1:]:
        ctx.line_to(x, Y(low(x)))
    for x in reversed(xs):
        ctx.line_to(x, Y(low(x) + STRIPE_H))
    ctx.close_path()


# The robot brings the stripe's straight middle piece; the bare body has the bends over the
# arches already, so the part is a handy length on the robot's arm.
STRIPE_GAP = (185.0, 515.0)


def stripe(ctx, wheels, colour, span=None, seams=False):
    """The flank stripe, whole or only the part of it between span = (x0, x1)."""
    ctx.save()
    _body_path(ctx)
    ctx.clip()
    if span is not None:
        ctx.rectangle(span[0], 0, span[1] - span[0], BH)
        ctx.clip()
    _stripe_path(ctx, wheels)
    draw.shaded(ctx, colour, outline=0, gloss=False, shade=0.2)
    ctx.save()
    _stripe_path(ctx, wheels)
    ctx.clip()
    ctx.new_path()
    ctx.rectangle(0, Y(STRIPE_Y + STRIPE_H), W, 6)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.fill()
    if seams and span is not None:
        for x in span:
            ctx.move_to(x, 0)
            ctx.line_to(x, BH)
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(3)
        ctx.stroke()
    ctx.restore()
    _stripe_path(ctx, wheels)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.5)
    ctx.stroke()
    ctx.restore()


def _stripe_ends(ctx, wheels, colour):
    """The bare body's stripe: everything but the middle piece."""
    x0, x1 = STRIPE_GAP
    stripe(ctx, wheels, colour, span=(0, x0), seams=True)
    stripe(ctx, wheels, colour, span=(x1, W), seams=True)


def part_stripe(ctx, colour=None):
    """Step 5: the straight middle piece of the red flank stripe."""
    stripe(ctx, WHEELS_SIDE, STRIPE, span=STRIPE_GAP, seams=True)


def part_headlight(ctx, colour=None):
    """Step 6: the big round headlight, the ambulance's friendly eye, inside the nose's outline
    so that it sits in the nose and does not poke over the hood."""
    cx, cy = 684, Y(86)
    draw.ellipse(ctx, cx, cy, 22, 19)
    draw.shaded(ctx, palette.CHROME, outline=3)
    draw.ellipse(ctx, cx + 1, cy, 15, 12.5)
    draw.radial(ctx, draw.lighter(palette.YELLOW, 0.35), outline=2)
    draw.ellipse(ctx, cx - 5, cy - 5, 6, 4)
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.fill()
    # A little amber indicator under it.
    draw.rounded_rect(ctx, cx - 10, Y(64), 22, 9, 4)
    draw.shaded(ctx, palette.ORANGE, outline=2, gloss=False)


def part_taillight(ctx, colour=None):
    """Step 7: the tall tail light at the back corner, inside the body's rear edge (x 6)."""
    draw.rounded_rect(ctx, 8, Y(142), 23, 60, 9)
    draw.shaded(ctx, palette.CHROME, outline=3, gloss=False)
    draw.rounded_rect(ctx, 11.5, Y(137), 16, 30, 6)
    draw.shaded(ctx, palette.RED, outline=2)
    draw.rounded_rect(ctx, 11.5, Y(104), 16, 16, 5)
    draw.shaded(ctx, palette.ORANGE, outline=2)


PARTS = {2: (part_door, "the sliding side door"),
         3: (part_door_window, "the side door's window"),
         4: (part_cab_window, "the driver's window"),
         5: (part_stripe, "the middle piece of the red flank stripe"),
         6: (part_headlight, "the round headlight with its indicator"),
         7: (part_taillight, "the tall tail light")}

PART_SIZE = {2: (114, 128), 3: (86, 36), 4: (258, 62), 5: (336, 30), 6: (56, 72), 7: (34, 66)}


def whole_car(ctx, colour, wheels, cut, stripe_colour=STRIPE):
    """The finished side: body with every side part (no wheels, no roof light)."""
    body(ctx, colour, wheels, cut)
    part_door(ctx, colour)
    part_door_window(ctx)
    part_cab_window(ctx)
    stripe(ctx, wheels, stripe_colour)
    part_headlight(ctx)
    part_taillight(ctx)


# --- pictures -----------------------------------------------------------------------------------

@picture("cars/car 3/1.png", W, BH, "ambulance side body, bare: white van with the cross badge, "
         "the stripe's bends over the empty wheel arches with their hubs, empty window sockets (assembly station; the scratch station's car)")
def side_body(ctx, w, h):
    body(ctx, WHITE, WHEELS_SIDE, cut=False)
    _stripe_ends(ctx, WHEELS_SIDE, STRIPE)
    _window_sockets(ctx)


@contextlib.contextmanager
def _socket(ctx, path_fn):
    """A window not fitted yet, as on the back and front: its dark socket, and what the with
    block draws is the cabin seen through it. The socket has the glass's own shape, so the
    fitted glass covers it exactly."""
    path_fn(ctx)
    ctx.set_source_rgb(*INTERIOR)
    ctx.fill()
    ctx.save()
    path_fn(ctx)
    ctx.clip()
    ctx.new_path()
    yield
    ctx.restore()
    path_fn(ctx)
    draw.stroke(ctx, 2.5)


def _window_sockets(ctx):
    """Without its windows the bare van reads as a box: the sockets of the door window, the
    driver's window and the windscreen show a van with a cabin, the sliding door's seam where
    the door goes, and the lamps' sockets the van's face and back."""
    # The seam the door closes on, under the fitted door's outline.
    _door_path(ctx)
    draw.stroke(ctx, 2.5, alpha=0.55)
    # Sockets of the headlight and the tail light, inside the lamps' outlines.
    designs.lamp_socket(ctx, 686, Y(90), 21, 17)
    draw.rounded_rect(ctx, 8, Y(138), 18, 52, 7)
    draw.flat(ctx, INTERIOR, outline=2.5)
    with _socket(ctx, _door_window):
        # The patient's room: a ceiling lamp over the top of a cupboard.
        draw.rounded_rect(ctx, 372, Y(156), 44, 7, 3.5)
        draw.flat(ctx, draw.lighter(INTERIOR, 0.75), outline=2)
        draw.rounded_rect(ctx, 340, Y(140), 110, 20, 6)
        draw.flat(ctx, draw.lighter(INTERIOR, 0.35), outline=2)
    with _socket(ctx, _cab_window):
        # The driver's seat back and the steering wheel.
        draw.smooth_polygon(ctx, [(x, Y(y)) for x, y in ((470, 108), (474, 152), (506, 154), (508, 108))], 10)
        draw.flat(ctx, draw.lighter(INTERIOR, 0.25), outline=2)
        ctx.new_sub_path()
        ctx.arc(542, Y(128), 15, math.radians(150), math.radians(330))
        draw.stroke(ctx, 5, draw.lighter(INTERIOR, 0.5))
    # The windscreen's edge along the sloped front, inside the body's outline, as the glass is.
    ctx.save()
    _body_path(ctx)
    ctx.clip()
    _windscreen(ctx)
    draw.flat(ctx, INTERIOR, outline=2.5)
    ctx.restore()
    ctx.save()
    draw.polygon(ctx, [(x, Y(y)) for x, y in ((562, 174), (640, 122), (620, 110), (552, 160))])
    ctx.clip()
    _body_path(ctx)
    draw.stroke(ctx, 3.5)
    ctx.restore()


def _part_picture(n):
    fn, what = PARTS[n]
    pw, ph = PART_SIZE[n]
    fx, fy = FIT[n]

    def paint(ctx, w, h):
        ctx.translate(w / 2.0 - fx, h / 2.0 - Y(fy))
        fn(ctx, WHITE)

    return pw, ph, what, paint


for _n in PARTS:
    _pw, _ph, _what, _fn = _part_picture(_n)
    picture(f"cars/car 3/{_n}.png", _pw, _ph, f"ambulance side part: {_what}")(_fn)


for _n in range(1, 11):
    def _tyre_picture(ctx, w, h, n=_n):
        designs.tyre_within(ctx, w / 2.0, h / 2.0, designs.TYRE_RADIUS, n)

    picture(f"cars/car 3/tyres/{_n}.png", designs.TYRE_SIZE, designs.TYRE_SIZE,
            f"ambulance wheel, tyre design {_n}", swap=designs.TYRE_SWAP)(_tyre_picture)


# --- the paint station's car and the finale's -----------------------------------------------

def stripe_for(colour):
    """The flank stripe stays red unless the paint is red-like, then it turns white."""
    if colour in (palette.RED, palette.PINK, palette.ORANGE):
        return palette.WHITE
    return STRIPE


# The roof light's mount: the paint station and the finale put the light at (338.9, 190), its
# foot reaching down to y 172, 6 over the roof; the mount fills that gap, the foot standing in it.
MOUNT_TOP = 175
MOUNT_W = 78


def _roof_mount(ctx):
    cx = PAINT_ROOF_LIGHT[0]
    draw.rounded_rect(ctx, cx - MOUNT_W / 2, Y(MOUNT_TOP), MOUNT_W, MOUNT_TOP - 163, 4)
    draw.shaded(ctx, TRIM, outline=2.5, gloss=False)


def paint_car(ctx, colour):
    ctx.save()
    ctx.translate(0, HEAD)
    _roof_mount(ctx)
    whole_car(ctx, colour, WHEELS_PAINT, cut=True, stripe_colour=stripe_for(colour))
    ctx.restore()


@picture("carr/3.png", W, PAINT_H, "the built ambulance, white, without wheels and roof light, "
         "wheel arches open (paint station)", swap="car3 paint")
def carr(ctx, w, h):
    paint_car(ctx, WHITE)


for _n in range(1, 11):
    def _painted(ctx, w, h, n=_n):
        paint_car(ctx, palette.PAINTS[n - 1])

    picture(f"colors car/car3/{_n}.png", W, PAINT_H, f"the built ambulance painted in colour {_n}",
            swap="car3 paint")(_painted)


STICKER_SIZE = 84


for _n in range(1, 11):
    def _sticker(ctx, w, h, n=_n):
        stickers.sticker(ctx, w / 2.0, h / 2.0, STICKER_SIZE - 4, n)

    picture(f"stickers/car 3/{_n}.png", STICKER_SIZE, STICKER_SIZE,
            f"sticker {_n} ({stickers.NAMES[_n]}) for the ambulance's door", swap="car3 stickers")(_sticker)


# --- the car selection button ---------------------------------------------------------------

SEL_W, SEL_H, SEL_K, SEL_KY = 240, 92, 0.315, 0.35


@picture("seclection/cars/3.png", SEL_W, SEL_H, "car selection button: the white ambulance with "
         "its red stripe, cross badge and roof light")
def selection_button(ctx, w, h):
    k = SEL_K
    ox = (w - W * k) / 2.0
    # Drawn a little taller than long, so that with its wheels on the show pad (8 above the
    # picture's foot) its roof is where the crane's claws close, just left of the middle; the
    # roof light stands towards the front, clear of them.
    ky = SEL_KY
    oy = h - 8 - Y(38 - TYRE_R) * ky
    draw.soft_shadow(ctx, w / 2.0, h - 7, W * k * 0.52, 6, alpha=0.35)
    ctx.save()
    ctx.translate(ox, oy)
    ctx.scale(k, ky)
    # A bolder silhouette, so the small car keeps a clear outline.
    _body_path(ctx)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(3.0 / k)
    ctx.stroke()
    for x, y in WHEELS_PAINT:
        draw.circle(ctx, x, Y(y), TYRE_R + 1.5 / k)
        ctx.set_source_rgb(*INK)
        ctx.fill()
        designs.tyre(ctx, x, Y(y), TYRE_R, 1)
    whole_car(ctx, WHITE, WHEELS_PAINT, cut=True)
    designs.roof_light(ctx, 546, Y(PAINT_ROOF_LIGHT[1] - 6), 132, 42, 1)
    ctx.restore()


# --- the front bumpers --------------------------------------------------------------------------

FB_W, FB_H = 470, 84
FB_PAD = 4   # clear rows over the bar; its lip reaches as far further down
FB_BAR = 40  # the bar's height; under it the tyres on their axle reach the stand


for _n in range(1, 11):
    def _front_bumper(ctx, w, h, n=_n):
        designs.tyres_under_front_bumper(ctx, w, h, 3 + FB_PAD + FB_BAR - 7, 60, 14)
        designs.bumper(ctx, 3, 3 + FB_PAD, w - 6, FB_BAR, n, "front", lip=FB_PAD)

    picture(f"bumpers/bumpers 3/{_n}.png", FB_W, FB_H, f"ambulance front bumper, design {_n}",
            swap="bumpers 3")(_front_bumper)


GRID_W, GRID_H = designs.tray_icon_width("parts"), 90


def ambulance_front(ctx, x, y, w, h):
    """The small ambulance of the front bumper icons: white, the red stripe, the red cross."""
    def cross(c, x, y, w, h):
        s0, s1 = designs.MINI_STRIPE
        _small_cross(c, x + w / 2, y + h * (s0 + s1) / 2, h * 0.15)

    designs.mini_car(ctx, x, y, w, h, WHITE, "front", stripe=STRIPE, nose=cross)


for _n in range(1, 11):
    def _front_bumper_icon(ctx, w, h, n=_n):
        designs.bumper_card(ctx, w, h, n, "front", ambulance_front)

    picture(f"bumpers/bumpers 3/grid/{_n}.png", GRID_W, GRID_H,
            f"tray icon: ambulance front bumper design {_n} on a small ambulance", kind=ICON)(_front_bumper_icon)


# --- the back and front views ------------------------------------------------------------------
#
# Both views carry car 1's parts at car 1's places (windows, lamps, wiper, grille, roof light),
# so they share car 1's body sizes: back 458 x 236 with the roof at y 218, front 487 x 192 with
# the roof at y 166; both rest on the stand with their bottom edge.

BACK_W, BACK_H = 458, 236
FRONT_W, FRONT_H = 487, 192
INTERIOR = (0.29, 0.25, 0.4)
AMBER = palette.ORANGE


def _marker(ctx, cx, cy):
    """Small amber corner lamp of the patient's box."""
    draw.rounded_rect(ctx, cx - 11, cy - 6, 22, 12, 6)
    draw.shaded(ctx, AMBER, outline=2.5, gloss=False)


def _wheel_block(ctx, h, x, w, top):
    draw.rounded_rect(ctx, x, up(h, top), w, top + 8, 14)
    draw.shaded(ctx, palette.RUBBER, outline=3, gloss=False)
    ctx.set_source_rgb(*draw.darker(palette.RUBBER, 0.4))
    ctx.set_line_width(2.5)
    for i in range(1, 4):
        yy = up(h, top * i / 4.0)
        ctx.move_to(x + 7, yy)
        ctx.line_to(x + w - 7, yy)
    ctx.stroke()


def _small_cross(ctx, cx, cy, r):
    draw.circle(ctx, cx, cy, r)
    draw.shaded(ctx, palette.WHITE, outline=2.5, shade=0.12)
    _cross(ctx, cx, cy, r * 1.3, outline=2)


def _panel(ctx, path_fn, colour, box, stripe=None):
    """A painted panel, lit over `box` (x0, y0, x1, y1), and its outline. `stripe`: (h, width,
    top) of the flank stripe, 20 high from y `top` down, as it runs across the panel."""
    path_fn(ctx)
    _paint_fill(ctx, colour, box=box)
    if stripe:
        h, width, top = stripe
        ctx.save()
        path_fn(ctx)
        ctx.clip()
        ctx.rectangle(0, up(h, top), width, 20)
        ctx.set_source_rgb(*stripe_for(colour))
        ctx.fill()
        for yy in (top, top - 20):
            ctx.move_to(0, up(h, yy))
            ctx.line_to(width, up(h, yy))
        draw.stroke(ctx, 2.2)
        ctx.restore()
    path_fn(ctx)
    draw.stroke(ctx, 3.5)


@contextlib.contextmanager
def _empty_window(ctx, h, pts):
    """A window car 1 brings: its dark socket; what the with block draws is seen through it."""
    def window(c):
        draw.smooth_polygon(c, [(x, up(h, y)) for x, y in pts], 9)

    window(ctx)
    draw.flat(ctx, INTERIOR, outline=2.5)
    ctx.save()
    window(ctx)
    ctx.clip()
    yield
    ctx.restore()


def back_body(ctx, colour):
    """The back of the patient's box: two doors under one window, tall lamps at the sides."""
    h = BACK_H
    # The box ends over the tyres, which stand on the stand at the corners, the dark underside
    # between them; the bumper runs across it, clear of the stand.
    draw.rounded_rect(ctx, 50, up(h, 56), 358, 56, 8)
    draw.flat(ctx, draw.darker(palette.RUBBER, 0.2), outline=2.5)
    draw.rod(ctx, [(54, up(h, 28)), (404, up(h, 28))], 10, 5, palette.STEEL)
    for x in (10, 392):
        _wheel_block(ctx, h, x, 56, 64)
    # The flank stripe runs round the back, behind the lamps.
    _panel(ctx, lambda c: draw.rounded_rect(c, 8, up(h, 218), 442, 174, 30), colour,
           (8, up(h, 218), 450, up(h, 44)), stripe=(h, BACK_W, 124))
    # The two doors: their frame and the seam between them.
    draw.rounded_rect(ctx, 36, up(h, 212), 386, 160, 18)
    ctx.move_to(229.86, up(h, 158))
    ctx.line_to(229.86, up(h, 52))
    ctx.set_source_rgba(*INK, 0.55)
    ctx.set_line_width(2.5)
    ctx.stroke()
    for x in (214, 246):
        draw.rounded_rect(ctx, x - 4, up(h, 84), 8, 26, 4)
        draw.shaded(ctx, palette.CHROME, outline=2, gloss=False)
    for x in (138, 322):
        _small_cross(ctx, x, up(h, 76), 20)
    for x in (34, 424):
        _marker(ctx, x, up(h, 204))
    # Sockets for car 1's window, lamps and wiper.
    with _empty_window(ctx, h, [(118, 163), (138, 209), (322, 209), (342, 163)]):
        # Inside: the stretcher with its pillow, seen through the empty window.
        draw.rounded_rect(ctx, 150, up(h, 182), 160, 16, 8)
        draw.flat(ctx, draw.lighter(INTERIOR, 0.55), outline=2)
        draw.rounded_rect(ctx, 160, up(h, 194), 40, 14, 7)
        draw.flat(ctx, draw.lighter(INTERIOR, 0.75), outline=2)
    for cx in (84.50696, 371.83093):
        draw.rounded_rect(ctx, cx - 21, up(h, 124 + 25), 42, 50, 13)
        draw.flat(ctx, INTERIOR, outline=2.5)
    draw.circle(ctx, 234.93, up(h, 154), 5)
    draw.flat(ctx, palette.GREY, outline=2)


def _cab(ctx, h):
    draw.smooth_polygon(ctx, [(x, up(h, y)) for x, y in
                              ((34, 100), (74, 166), (413, 166), (453, 100))], 20)


def front_body(ctx, colour):
    """The cab's face: tall windscreen, the box peeking out behind like two ears, a red
    stripe with the cross badge on the nose."""
    h = FRONT_H
    # The wider patient's box behind the cab.
    _panel(ctx, lambda c: draw.rounded_rect(c, 4, up(h, 162), 479, 110, 22), draw.darker(colour, 0.06),
           (4, up(h, 162), 483, up(h, 52)))
    for x in (26, 461):
        _marker(ctx, x, up(h, 146))
    _panel(ctx, lambda c: _cab(c, h), colour, (34, up(h, 166), 453, up(h, 100)))
    _panel(ctx, lambda c: draw.rounded_rect(c, 8, up(h, 112), 471, 112, 32), colour,
           (8, up(h, 112), 479, up(h, 0)), stripe=(h, FRONT_W, 100))
    _small_cross(ctx, 243.38, up(h, 90), 19)
    # Sockets for car 1's windscreen, headlights and grille.
    with _empty_window(ctx, h, [(128, 119), (148, 161), (338, 161), (358, 119)]):
        # Two seats and the steering wheel inside.
        for x in (190, 300):
            draw.rounded_rect(ctx, x - 30, up(h, 154), 60, 50, 14)
            draw.flat(ctx, draw.lighter(INTERIOR, 0.25), outline=2)
        ctx.new_sub_path()
        ctx.arc(190, up(h, 128), 16, math.pi, 2 * math.pi)
        ctx.set_source_rgb(*draw.lighter(INTERIOR, 0.5))
        ctx.set_line_width(5)
        ctx.stroke()
    for cx in (96.33798, 388.73236):
        designs.lamp_socket(ctx, cx, up(h, 44), 26, 26)
    draw.rounded_rect(ctx, 243.38 - 66, up(h, 26 + 15), 132, 30, 13)
    draw.flat(ctx, INTERIOR, outline=2.5)


@picture("cars/car 3/back/1.png", BACK_W, BACK_H, "ambulance back, bare: the patient's box with two "
         "doors, crosses and stripe; empty window, lamp and wiper sockets")
def back_bare(ctx, w, h):
    back_body(ctx, WHITE)


@picture("cars/car 3/front/1.png", FRONT_W, FRONT_H, "ambulance front, bare: the cab's face with the "
         "box behind, stripe and cross badge; empty windscreen, headlight and grille sockets")
def front_bare(ctx, w, h):
    front_body(ctx, WHITE)


# --- previews -----------------------------------------------------------------------------------

def _blit(ctx, surf, x, y, scale=1.0):
    """Draws a picture centred on (x, y) in cairo coordinates."""
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(scale, scale)
    ctx.set_source_surface(surf, -surf.get_width() / 2.0, -surf.get_height() / 2.0)
    ctx.paint()
    ctx.restore()


# Positions the paint station and the finale use for car 3 (y up, on the car picture).
PAINT_TYRES = WHEELS_PAINT
PAINT_ROOF_LIGHT = (338.87326, 190.00006)
FINALE_STICKER = (366.07016, 76.000015)
PAINT_POS = (429.2959, 351.99997)
PAINT_STICKER_SCENE = (433.67593, 285.99997)


def _stand_in_roof_light(ctx, cx, cy):
    """What the game puts on the roof is another module's picture; a look-alike for previews."""
    designs.roof_light(ctx, cx, cy, 120, 48, 1)


def _car_with_children(ctx, load, ox, oy, colour_n, tyre_n, sticker_n, scale=1.0):
    """Paint/finale car with its picture's bottom-left at (ox, oy) (cairo), children as the
    game puts them: wheels behind (z -6), roof light (z 5) and sticker (z 15) in front."""
    car = load("carr/3.png" if colour_n == 0 else f"colors car/car3/{colour_n}.png")
    h = car.get_height()
    ctx.save()
    ctx.translate(ox, oy)
    ctx.scale(scale, scale)
    ctx.translate(0, -h)
    tyre = load(f"cars/car 3/tyres/{tyre_n}.png")
    for x, y in PAINT_TYRES:
        _blit(ctx, tyre, x, h - y)
    ctx.set_source_surface(car, 0, 0)
    ctx.paint()
    try:
        _blit(ctx, load("roter-2/roter-1.png"), PAINT_ROOF_LIGHT[0], h - PAINT_ROOF_LIGHT[1])
    except Exception:
        _stand_in_roof_light(ctx, PAINT_ROOF_LIGHT[0], h - PAINT_ROOF_LIGHT[1])
    if sticker_n:
        sx, sy = FINALE_STICKER
        _blit(ctx, load(f"stickers/car 3/{sticker_n}.png"), sx, h - sy)
    ctx.restore()


@preview("car3-paint", 960, 640, "paint station: the white ambulance on its spot with tyres, "
         "roof light and the sticker where the paint station puts it")
def preview_paint(ctx, load):
    _scene(ctx, load)
    car = load("carr/3.png")
    w, h = car.get_width(), car.get_height()
    px, py = PAINT_POS
    _car_with_children(ctx, load, px - w / 2.0, 640 - (py - h / 2.0), 0, 1, 0)
    _stand(ctx, load)
    sx, sy = PAINT_STICKER_SCENE
    _blit(ctx, load("stickers/car 3/1.png"), sx, 640 - sy)


@preview("car3-colours", 1500, 1200, "the ambulance in its ten colours, each with a different "
         "tyre design and sticker, as the finale shows it")
def preview_colours(ctx, load):
    for n in range(1, 11):
        col, row = (n - 1) % 2, (n - 1) // 2
        _car_with_children(ctx, load, 20 + col * 740, 235 + row * 235, n, n, n, scale=0.95)


@preview("car3-finale", 960, 640, "finale: painted ambulance at scale 0.8 with wheels, sticker "
         "and roof light at the finale's places")
def preview_finale(ctx, load):
    bg = try_load(load, "last scene 2/bg.png")
    if bg is None:
        ctx.set_source_rgb(*palette.SKY_BOTTOM)
        ctx.paint()
        ctx.set_source_rgb(*palette.ROAD)
        ctx.rectangle(0, 640 - 80, 960, 80)
        ctx.fill()
    else:
        # The scenery strip at its start; the sky is its child, drawn behind it.
        bx, by = 1437.4645 - bg.get_width() / 2.0, 640 - 320.00006 - bg.get_height() / 2.0
        sky = try_load(load, "last scene 2/sky.png")
        if sky is not None:
            _blit(ctx, sky, bx + 1457.7463, by + bg.get_height() - 514.00006)
        ctx.set_source_surface(bg, bx, by)
        ctx.paint()
    car = load("colors car/car3/7.png")
    w, h = car.get_width(), car.get_height()
    cx, cy = 439.43677, 150.99997
    _car_with_children(ctx, load, cx - w * 0.4, 640 - (cy - h * 0.4), 7, 3, 2, scale=0.8)


@preview("car3-front-bumpers", 1000, 680, "the ten ambulance front bumpers and their tray icons")
def preview_front_bumpers(ctx, load):
    for n in range(1, 11):
        col, row = (n - 1) % 2, (n - 1) // 2
        ctx.set_source_surface(load(f"bumpers/bumpers 3/{n}.png"), 20 + col * 490, 20 + row * 108)
        ctx.paint()
    for n in range(1, 11):
        ctx.set_source_surface(load(f"bumpers/bumpers 3/grid/{n}.png"), 10 + (n - 1) * 95, 570)
        ctx.paint()


@preview("car3-selection", 960, 400, "the car selection buttons row, the ambulance at its place")
def preview_selection(ctx, load):
    ctx.set_source_rgb(*palette.GRASS)
    ctx.rectangle(0, 240, 960, 160)
    ctx.fill()
    _blit(ctx, load("seclection/cars/3.png"), 327.8872, 640 - 223.99998 - 240)
    for k, (x, y) in ((1, (833.2394, 236.00006)), (2, (559.4365, 252)), (4, (106.47879, 234))):
        try:
            _blit(ctx, load(f"seclection/cars/{k}.png"), x, 640 - y - 240)
        except Exception:
            pass


SIDE_POS = (429.29556, 272.00006)
# Touch squares of the side steps (scene points).
SIDE_TOUCH = {2: (468.1691, 264.00003), 3: (459.71848, 316), 4: (557.74664, 292),
              5: (434.36627, 280), 6: (750.4226, 232), 7: (81.12685, 248),
              9: (652.3944, 222), 10: (177.46475, 228.00002)}
SIDE_Z = {2: 4, 3: 4, 4: 4, 5: 4, 6: 5, 7: 5}
SIDE_WHEELS = {9: ((584.7887, 38), 2), 10: ((116.61969, 40), 3)}


def _side_assembled(ctx, load, bx, by, tyre_path, scale=1.0):
    """The side body with its parts and wheels in the game's z-order; (bx, by) is the body's
    centre in cairo coordinates."""
    b = load("cars/car 3/1.png")
    ctx.save()
    ctx.translate(bx, by)
    ctx.scale(scale, scale)
    ctx.translate(-b.get_width() / 2.0, -b.get_height() / 2.0)
    ctx.set_source_surface(b, 0, 0)
    ctx.paint()
    kids = [(z, n, load(f"cars/car 3/{n}.png"), FIT[n]) for n, z in SIDE_Z.items()]
    tyre = load(tyre_path)
    kids += [(z, n, tyre, pos) for n, (pos, z) in SIDE_WHEELS.items()]
    order = [2, 3, 4, 5, 6, 7, 9, 10]   # the fitting order breaks ties of z
    for z, n, surf, (fx, fy) in sorted(kids, key=lambda k: (k[0], order.index(k[1]))):
        _blit(ctx, surf, fx, b.get_height() - fy)
    ctx.restore()


@preview("car3-side", 960, 640, "assembly station, side view: the ambulance body at its place "
         "with every side part fitted, car 1's tyre 1 on it, and the touch squares")
def preview_side(ctx, load):
    stand = try_load(load, "stand.png")
    tyre = "cars/car 1/tyres/1.png" if try_load(load, "cars/car 1/tyres/1.png") else "cars/car 3/tyres/1.png"
    _side_assembled(ctx, load, SIDE_POS[0], 640 - SIDE_POS[1], tyre)
    if stand is not None:
        _blit(ctx, stand, 410.70435, 640 - 162)
    _touch_squares(ctx, SIDE_TOUCH)


@preview("car3-side-tyres", 1500, 560, "the ambulance side with each of car 1's ten tyre designs")
def preview_side_tyres(ctx, load):
    for n in range(1, 11):
        col, row = (n - 1) % 4, (n - 1) // 4
        path = f"cars/car 1/tyres/{n}.png"
        if try_load(load, path) is None:
            path = f"cars/car 3/tyres/{n}.png"
        _side_assembled(ctx, load, 190 + col * 372, 90 + row * 180, path, scale=0.5)


SCRATCHES = [(0, (101.69014, 125.999985)), (-60, (42.535217, 71.99997)), (30, (204.78876, 123.999985)),
             (-50, (240.28168, 35.999985)), (-20, (688.1688, 36.000015)), (60, (503.94342, 120)),
             (-40, (507.32385, 39.999985))]


@preview("car3-scratches", 960, 640, "scratch station: the bare ambulance resting on the stand "
         "with its seven scratches (a stand-in mark if the scratch picture is missing)")
def preview_scratches(ctx, load):
    backdrop(ctx, load)
    base = try_load(load, "stand/0.png")
    if base is not None:
        _blit(ctx, base, 454.64804, 640 - 14.000015)
    top = try_load(load, "stand/5.png")
    if top is not None:
        _blit(ctx, top, 459.71832, 640 - 155.99992)
    car = load("cars/car 3/1.png")
    cx, cy = 480.23932, 268
    ox, oy = cx - car.get_width() / 2.0, 640 - cy - car.get_height() / 2.0
    ctx.set_source_surface(car, ox, oy)
    ctx.paint()
    mark = try_load(load, "cars/scarch.png")
    for i, (rot, (x, y)) in enumerate(SCRATCHES):
        ctx.save()
        ctx.translate(ox + x, oy + car.get_height() - y)
        ctx.rotate(math.radians(rot))
        if mark is not None:
            ctx.set_source_surface(mark, -mark.get_width() / 2.0, -mark.get_height() / 2.0)
            ctx.paint()
        else:
            ctx.set_source_rgba(0.3, 0.25, 0.35, 0.85)
            ctx.set_line_width(4)
            ctx.move_to(-30, 0)
            ctx.curve_to(-10, -8, 10, 8, 30, 0)
            ctx.stroke()
        ctx.restore()
        ctx.move_to(ox + x + 8, oy + car.get_height() - y - 10)
        ctx.set_source_rgb(0.1, 0.4, 0.9)
        ctx.set_font_size(13)
        ctx.show_text(str(i + 1))


# --- previews of the back and front views -------------------------------------------------------

BACK_POS = (410.7041, 287.99997)
FRONT_POS, FRONT_LIFTED = (414.08438, 266), (415.77444, 328)
BACK_TOUCH = {12: (410.7041, 358), 13: (559.43665, 270), 14: (265.35217, 270),
              15: (417.46484, 190), 16: (410.70425, 354), 17: (410.70425, 384)}
FRONT_TOUCH = {19: (402.25348, 150.00002), 20: (412.3943, 258.00006), 21: (576.3379, 258.00006),
               22: (267.04214, 282.00006), 23: (407.32385, 390.00006)}


def _back_parts(bumper_n, light_n):
    """(z, path, position) of the back view's fitted parts, in the order they are added."""
    return [(3, "cars/car 1/back 1/3.png", (371.83093, 124.000015)),
            (3, "cars/car 1/back 1/4.png", (84.50696, 124.000015)),
            (3, f"cars/car 1/back 1/back bumpers/{bumper_n}.png", (231.5492, -1.999985)),
            (3, f"cars/car 1/front/roters/{light_n}.png", (229.85907, 230)),
            (4, "cars/car 1/back 1/2.png", (229.85913, 188.00002)),
            (5, "cars/car 1/back 1/6.png", (234.9295, 168.00002))]


def _front_parts(bumper_n, light_n):
    return [(-4, f"bumpers/bumpers 3/{bumper_n}.png", (245.07037, -15.999985)),
            (3, f"cars/car 1/front/roters/{light_n}.png", (243.38019, 178)),
            (3, "cars/car 1/front/3.png", (243.38025, 25.999985)),
            (3, "cars/car 1/front/4.png", (388.73236, 43.999985)),
            (3, "cars/car 1/front/5.png", (96.33798, 44)),
            (3, "cars/car 1/front/6.png", (243.38025, 140))]


def _with_children(ctx, load, body_path, parts, cx, cy, scale=1.0):
    """A body centred on (cx, cy) (cairo) with its children in the engine's order: negative z
    behind the body, the rest in front, ties in the order they were added."""
    b = load(body_path)
    bw, bh = b.get_width(), b.get_height()
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(scale, scale)
    ctx.translate(-bw / 2.0, -bh / 2.0)
    ordered = sorted(enumerate(parts), key=lambda e: (e[1][0], e[0]))

    def children(behind):
        for _, (z, path, (x, y)) in ordered:
            surf = try_load(load, path) if (z < 0) == behind else None
            if surf is not None:
                _blit(ctx, surf, x, bh - y)

    children(True)
    ctx.set_source_surface(b, 0, 0)
    ctx.paint()
    children(False)
    ctx.restore()


def _scene(ctx, load):
    backdrop(ctx, load)
    base = try_load(load, "stand/0.png")
    if base is not None:
        _blit(ctx, base, 424.22543, 640 - 22.000046)


def _stand(ctx, load):
    stand = try_load(load, "stand.png")
    if stand is None:
        return
    sx, sy = 410.70435, 640 - 162
    for n, (x, y) in ((1, (312.6762, -93.999954)), (2, (321.12695, -93.99994)),
                      (3, (317.74658, -21.99997)), (4, (312.6762, -23.99997))):
        piece = try_load(load, f"stand/{n}.png")
        if piece is not None:
            _blit(ctx, piece, sx - stand.get_width() / 2.0 + x, sy + stand.get_height() / 2.0 - y)
    _blit(ctx, stand, sx, sy)


def _touch_squares(ctx, squares):
    ctx.set_line_width(2)
    ctx.set_font_size(12)
    for n, (x, y) in squares.items():
        ctx.rectangle(x - 50, 640 - y - 50, 100, 100)
        ctx.set_source_rgba(0.1, 0.5, 1.0, 0.8)
        ctx.stroke()
        ctx.move_to(x - 46, 640 - y - 38)
        ctx.show_text(str(n))


@preview("car3-back", 960, 640, "assembly station, back view: the ambulance's back on the stand "
         "with car 1's window, lamps, wiper, bumper 1 and roof light 1 fitted; touch squares")
def preview_back(ctx, load):
    _scene(ctx, load)
    _with_children(ctx, load, "cars/car 3/back/1.png", _back_parts(1, 1), BACK_POS[0], 640 - BACK_POS[1])
    _stand(ctx, load)
    _touch_squares(ctx, BACK_TOUCH)


@preview("car3-back-bare", 960, 640, "assembly station: the bare back of the ambulance on the stand")
def preview_back_bare(ctx, load):
    _scene(ctx, load)
    _with_children(ctx, load, "cars/car 3/back/1.png", [], BACK_POS[0], 640 - BACK_POS[1])
    _stand(ctx, load)


@preview("car3-back-designs", 1000, 700, "the ambulance's back with each back-bumper and "
         "roof-light design")
def preview_back_designs(ctx, load):
    _designs_grid(ctx, load, "cars/car 3/back/1.png", _back_parts, 120, 225)


def _designs_grid(ctx, load, body_path, parts, top, row_h):
    """The body with each of the ten designs, four to a row."""
    for n in range(1, 11):
        col, row = (n - 1) % 4, (n - 1) // 4
        _with_children(ctx, load, body_path, parts(n, n), 130 + col * 245, top + row * row_h, scale=0.5)


@preview("car3-front", 960, 640, "assembly station, front view lifted as after step 19: the "
         "ambulance's face with bumper 1 behind it and car 1's front parts and roof light")
def preview_front(ctx, load):
    _scene(ctx, load)
    _with_children(ctx, load, "cars/car 3/front/1.png", _front_parts(1, 1),
                   FRONT_LIFTED[0], 640 - FRONT_LIFTED[1])
    _stand(ctx, load)
    _touch_squares(ctx, FRONT_TOUCH)


@preview("car3-front-bare", 960, 640, "assembly station: the bare front of the ambulance at its "
         "first place on the stand, with the roof light brought over from the back view")
def preview_front_bare(ctx, load):
    _scene(ctx, load)
    _with_children(ctx, load, "cars/car 3/front/1.png", _front_parts(1, 1)[1:2],
                   FRONT_POS[0], 640 - FRONT_POS[1])
    _stand(ctx, load)


@preview("car3-front-designs", 1000, 640, "the ambulance's face with each front-bumper and "
         "roof-light design")
def preview_front_designs(ctx, load):
    _designs_grid(ctx, load, "cars/car 3/front/1.png", _front_parts, 90, 200)
