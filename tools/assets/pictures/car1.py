"""Car 1, the police car: its three assembly views with every part, and its design families.

Sizes (all positions y-up in the picture's own coordinates, as the game places children):
- Side body "cars/car 1/1.png" 792 x 228 (also the scratch station's car). Wheels at
  (143.66, 42) and (606.76, 42) with radius 58; at its place (441.13, 300) the wheel bottoms and
  the back and front bodies' bottoms all rest on scene y 170, the top of the stand.
- Back body 458 x 236, roof top at y 218; its tyres stand on the stand at the corners and show
  under the lower body (which ends at y 44), the dark underside between them; front body
  487 x 192, roof top at y 166, no tyres: the game lifts it 62 points once the bumper is on, so
  its lower body reaches down to y 2 and the bumper fills the space under it.
- Roof lights 170 x 90: the lamp fills rows 8 .. 58, its foot 13 below the centre, so that at
  (229.86, 230) on the back and (243.38, 178) on the front it stands on the roof.
- Back bumpers 372 x 100 with the bar in the top 36 rows: at (231.55, -2) on the back body
  the bar runs over the sill at y 15 .. 45, clear above the stand's deck (drawn over the body
  up to y ~8), so the car stands on its tyres, not on the bumper. Every car shares them.
  Front bumpers 400 x 74: at (243.38, -22) the bar's top (y 12) reaches over the lower body;
  under the bar (rows 3 .. 40) they bring the tyres on their axle down to the stand, since
  the lifted body has none (gbart.designs.tyres_under_front_bumper). Before the choice the front bumper is design 1, as on every car.
  Tyres 120 x 120 (see gbart.designs).
- Tray icons: tyres 207 x 96, bumpers 210 x 90, roof lights 210 x 80, the 80-wide card at
  their right (gbart.designs.tray_card); the bumpers' cards show the bumper on a small car.
"""

import contextlib
import math

import cairo

from gbart import designs, draw, palette
from gbart.draw import INK, rgb, stroke
from gbart.registry import ICON, picture

POLICE = rgb("#3566d6")
INTERIOR = rgb("#4b3f66")
SEAT = rgb("#6b5a8c")
STRIPE = palette.WHITE
SKIRT = rgb("#3a3f5c")
PRIMER = rgb("#bcc2cc")   # a new panel before its paint
LAMP_RED = rgb("#ff4d5a")
LAMP_WHITE = rgb("#fff4c2")

SIDE_W, SIDE_H = 792, 228
WHEELS = [(143.66193, 42.0), (606.7605, 42.0)]
TYRE_R = designs.TYRE_RADIUS
ARCH_R = 70

BACK_W, BACK_H = 458, 236
FRONT_W, FRONT_H = 487, 192
ROOF_W, ROOF_H = 170, 90
ROOF_TOP, ROOF_LAMP = 8, 50  # the lamp fills rows 8 .. 58 of the roof light picture
BACK_BUMPER = (372, 100)
BACK_BAR = 36  # rows of the back bumper picture that the bar fills, from the top
FRONT_BUMPER = (400, 74)
FRONT_BAR = 40  # rows of the front bumper picture that the bar and its lip fill, from the top
TYRE_ICON_W = designs.tray_icon_width("tyres")
PART_ICON_W = designs.tray_icon_width("parts")
BUMPER_ICON_H = 90


class Frame:
    """Maps the game's y-up picture coordinates (shifted by ox, oy) to cairo's."""

    def __init__(self, h, ox=0.0, oy=0.0, k=1.0, lk=None):
        self.h, self.ox, self.oy, self.k = h, ox, oy, k
        # Lines shrink less than shapes, so small pictures keep clear outlines.
        self.lk = k if lk is None else lk

    def p(self, x, y):
        return ((x + self.ox) * self.k, self.h - (y + self.oy) * self.k)

    def s(self, v):
        return v * self.k

    def w(self, v):
        return v * self.lk

    def poly(self, pts):
        return [self.p(x, y) for x, y in pts]


def clip_outside(ctx, circles):
    """Clips away discs (cx, cy, r) in cairo coordinates."""
    ctx.rectangle(-4000, -4000, 8000, 8000)
    for cx, cy, r in circles:
        ctx.new_sub_path()
        ctx.arc_negative(cx, cy, r, 2 * math.pi, 0)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.clip()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


def glass(ctx, path_fn, outline=draw.OUTLINE):
    """Window glass: pale blue with two slanted shine streaks."""
    path_fn(ctx)
    x0, y0, x1, y1 = ctx.fill_extents()
    g = cairo.LinearGradient(x0, y0, x1, y1)
    g.add_color_stop_rgb(0, *draw.lighter(palette.GLASS, 0.35))
    g.add_color_stop_rgb(1, *draw.darker(palette.GLASS, 0.12))
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    w, h = x1 - x0, y1 - y0
    ctx.set_source_rgba(1, 1, 1, 0.6)
    for fx, bw in ((0.18, 0.16), (0.42, 0.07)):
        bx = x0 + w * fx
        draw.polygon(ctx, [(bx, y1), (bx + bw * w, y1), (bx + bw * w + h * 0.6, y0), (bx + h * 0.6, y0)])
        ctx.fill()
    ctx.restore()
    ctx.new_path()
    path_fn(ctx)
    stroke(ctx, outline)


def lamp(ctx, cx, cy, r, colour, outline=draw.OUTLINE):
    """A round lamp with a chrome ring and a big shine: the car's friendly eyes."""
    draw.circle(ctx, cx, cy, r)
    draw.radial(ctx, palette.CHROME, outline=outline)
    draw.circle(ctx, cx, cy, r * 0.76)
    draw.radial(ctx, colour, outline=outline * 0.7)
    draw.ellipse(ctx, cx - r * 0.25, cy - r * 0.28, r * 0.24, r * 0.18)
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.fill()
    draw.circle(ctx, cx + r * 0.28, cy + r * 0.22, r * 0.08)
    ctx.set_source_rgba(1, 1, 1, 0.7)
    ctx.fill()


def star_badge(ctx, cx, cy, r, lw=2.5):
    draw.circle(ctx, cx, cy, r)
    draw.radial(ctx, palette.NAVY, outline=lw)
    draw.star(ctx, cx, cy, r * 0.78, r * 0.36, roundness=0.3)
    draw.shaded(ctx, palette.YELLOW, outline=lw * 0.8, gloss=False)


def body_fill(ctx, f, paint, box):
    """Fills the current path with the body's own light, laid over the whole body box (x0, y0,
    x1, y1 in y-up coordinates), so that separate panels shade as one."""
    x0, y0 = f.p(box[0], box[3])
    x1, y1 = f.p(box[2], box[1])
    w, h = x1 - x0, y1 - y0
    g = cairo.LinearGradient(x0, y0, x0 + w * 0.35, y0 + h)
    draw.light_stops(g, paint)
    ctx.set_source(g)
    ctx.fill_preserve()
    draw.highlight(ctx, x0 + w * 0.3, y0 + h * 0.22, max(w, h) * 0.45, 0.4)
    ctx.new_path()


SIDE_BOX = (6, 8, 766, 226)


def stripe_colour(paint):
    # A white stripe vanishes on a white car.
    return palette.NAVY if min(paint) > 0.85 else STRIPE


def stripe(ctx, f, paint, width, top, height, seams=()):
    """The police stripe across a view `width` wide, from y `top` down, with seam lines along
    both its edges and at the y of `seams`."""
    ctx.rectangle(*f.p(0, top), f.s(width), f.s(height))
    ctx.set_source_rgb(*stripe_colour(paint))
    ctx.fill()
    for y in (top, top - height, *seams):
        ctx.move_to(*f.p(0, y))
        ctx.line_to(*f.p(width, y))
        stroke(ctx, f.w(2.2), alpha=0.8)


def window(ctx, f, pts, r):
    """The glass of the window pts, its corners rounded by r."""
    glass(ctx, lambda c: draw.smooth_polygon(c, f.poly(pts), f.s(r)), f.w(draw.OUTLINE))


def socket(ctx, f, pos, r, box=None):
    """The dark recess a missing lamp leaves at its place: a disc of radius r, or a (w, h) box
    with corners of radius r."""
    cx, cy = f.p(*pos)
    if box:
        bw, bh = box
        draw.rounded_rect(ctx, cx - f.s(bw / 2), cy - f.s(bh / 2), f.s(bw), f.s(bh), f.s(r))
    else:
        draw.circle(ctx, cx, cy, f.s(r))
    draw.flat(ctx, INTERIOR, outline=f.w(2.5))


def pin(ctx, f, x, y):
    """The grey pin a missing mirror or wiper is fitted on."""
    cx, cy = f.p(x, y)
    draw.circle(ctx, cx, cy, f.s(5))
    draw.flat(ctx, palette.GREY, outline=f.w(2))


# --- side view ---------------------------------------------------------------------------------

# Outline of the side body, each corner with its own rounding: a soft, toy-like shape.
# The sill is at y 8: at the scratch station's resting point the body sits on the lift's pads
# (scene y 186); in the assembly the wheels, which reach y -16, hold it above the stand. The
# nose stops at x 766 with its bumper end at 768, so that in the paint station (x 1 further on,
# the picture at 439.44) it ends at screen x 812, clear of the colour list's frame (from 819).
BODY_PTS = [(12, 8, 8), (6, 36, 10), (6, 160, 22), (26, 188, 20), (196, 190, 26), (246, 228, 40),
            (508, 228, 40), (594, 158, 30), (736, 146, 40), (766, 108, 28), (766, 32, 14),
            (752, 8, 8)]


DOOR_PTS = [(374, 50), (374, 216), (514, 216), (562, 158), (562, 50)]
REAR_WIN = [(236, 160), (258, 212), (346, 212), (346, 160)]
FRONT_WIN = [(394, 160), (394, 210), (506, 210), (542, 168), (542, 160)]
PART_POS = {2: (466.47888, 128), 3: (723.38025, 113.999985), 4: (290.7041, 188),
            5: (466.47888, 186), 6: (37.183228, 156.00002), 7: (576.338, 166),
            8: (390.42245, 120)}
PART_SIZE = {2: (196, 182), 3: (56, 56), 4: (122, 64), 5: (158, 64), 6: (32, 60),
             7: (50, 42), 8: (42, 20)}


def arch_holes(f, r=ARCH_R):
    return [(*f.p(x, y), f.s(r)) for x, y in WHEELS]


def outline_outside(ctx, holes, path_fn, lw):
    """Strokes path_fn's path everywhere but over the wheel arches."""
    ctx.save()
    clip_outside(ctx, holes)
    path_fn(ctx)
    stroke(ctx, lw)
    ctx.restore()


def arch_rims(ctx, holes, panel_fn, lw):
    """Strokes the wheel arches' rims where they cut into the panel path panel_fn makes."""
    ctx.save()
    panel_fn(ctx)
    ctx.clip()
    for hx, hy, hr in holes:
        draw.circle(ctx, hx, hy, hr)
    stroke(ctx, lw)
    ctx.restore()


def side_body(ctx, f, paint, complete=False):
    """The side of the car in frame f. complete: every part in place and the arches open
    for wheels drawn behind; otherwise the bare body of the workshop."""
    holes = arch_holes(f)

    def body(c):
        draw.soft_polygon(c, [(*f.p(x, y), f.s(r)) for x, y, r in BODY_PTS])

    # Wheel wells: the empty arches of the bare body, or a dark ring round the fitted wheels.
    ctx.save()
    body(ctx)
    ctx.clip()
    for (wx, wy), (hx, hy, hr) in zip(WHEELS, holes):
        if not complete:
            designs.empty_well(ctx, hx, hy, hr, f.s(TYRE_R))
            continue
        draw.circle(ctx, hx, hy, hr)
        draw.circle(ctx, hx, hy, f.s(TYRE_R - 2))
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ctx.set_source_rgb(*draw.darker(INTERIOR, 0.35))
        ctx.fill()
        ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    ctx.restore()

    ctx.save()
    clip_outside(ctx, holes)
    body(ctx)
    body_fill(ctx, f, paint, SIDE_BOX)
    body(ctx)
    ctx.clip()
    # Dark sill along the bottom, and the white police stripe along the doors.
    x0, y0 = f.p(0, 44)
    ctx.rectangle(x0, y0, f.s(SIDE_W), f.s(40))
    ctx.set_source_rgb(*SKIRT)
    ctx.fill()
    xa, ya = f.p(0, 44)
    ctx.move_to(xa, ya)
    ctx.line_to(*f.p(SIDE_W, 44))
    stroke(ctx, f.w(2.5))
    stripe(ctx, f, paint, SIDE_W, 128, 30)
    ctx.restore()
    # Outline again over the fills.
    outline_outside(ctx, holes, body, f.w(draw.OUTLINE))
    arch_rims(ctx, holes, body, f.w(draw.OUTLINE * 2))

    # Rear door seam and its handle (the front door is a part of its own).
    ctx.save()
    clip_outside(ctx, holes)
    ctx.move_to(*f.p(214, 48))
    ctx.line_to(*f.p(210, 160))
    ctx.curve_to(*f.p(214, 180), *f.p(230, 196), *f.p(240, 200))
    stroke(ctx, f.w(2.4), alpha=0.7)
    ctx.restore()
    handle(ctx, *f.p(232, 138), f.k, f.lk)
    # Bumper ends and a small grille stripe at the nose.
    for x, y, w, h in ((0, 62, 24, 40), (746, 64, 22, 42)):
        bx, by = f.p(x, y)
        draw.rounded_rect(ctx, bx, by, f.s(w), f.s(h), f.s(10))
        draw.shaded(ctx, palette.GREY, outline=f.w(2.5), gloss=False)
    # A tiny police star on the rear door.
    star_badge(ctx, *f.p(294, 113), f.s(15), f.w(2.5))

    if complete:
        front_door(ctx, f, paint)
        rear_window(ctx, f)
        front_window(ctx, f)
        headlight(ctx, *f.p(*PART_POS[3]), f.k, f.lk)
        tail_light(ctx, *f.p(*PART_POS[6]), f.k, f.lk)
        mirror(ctx, *f.p(*PART_POS[7]), f.k, f.lk)
        handle(ctx, *f.p(*PART_POS[8]), f.k, f.lk)
    else:
        # Openings of the missing parts: the cabin shows inside.
        for pts in (DOOR_PTS, REAR_WIN):
            def opening(c, pts=pts):
                draw.smooth_polygon(c, f.poly(pts), f.s(9))

            ctx.save()
            clip_outside(ctx, holes)
            opening(ctx)
            ctx.clip_preserve()
            ctx.set_source_rgb(*INTERIOR)
            ctx.fill()
            seat(ctx, f)
            ctx.restore()
            outline_outside(ctx, holes, opening, f.w(2.6))
        arch_rims(ctx, holes, lambda c: draw.smooth_polygon(c, f.poly(DOOR_PTS), f.s(9)), f.w(5))
        # A door in grey primer, which the painted door replaces: the car is not left with a
        # hole in its side, and the cabin still shows where the window goes.
        front_door(ctx, f, PRIMER)
        socket(ctx, f, PART_POS[8], 5, (30, 9))   # the handle's recess
        designs.lamp_socket(ctx, *f.p(*PART_POS[3]), f.s(21), f.s(21), f.w(2.5))
        socket(ctx, f, PART_POS[6], 9, (22, 50))
        pin(ctx, f, 578, 152)


def seat(ctx, f):
    """Seat backs and a steering wheel, seen through an opening (clip set by the caller)."""
    for x in (300, 420):
        draw.smooth_polygon(ctx, f.poly([(x - 30, 70), (x - 40, 190), (x + 10, 196), (x + 20, 70)]), f.s(14))
        draw.flat(ctx, SEAT, outline=f.w(2))
    cx, cy = f.p(520, 150)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(0.35)
    draw.ellipse(ctx, 0, 0, f.s(7), f.s(26))
    ctx.restore()
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(f.s(5))
    ctx.stroke()


def front_door(ctx, f, paint):
    holes = arch_holes(f, ARCH_R + 3)

    def panel(c):
        draw.smooth_polygon(c, f.poly(DOOR_PTS), f.s(9))

    def door(c):
        panel(c)
        draw.smooth_polygon(c, f.poly(FRONT_WIN), f.s(8))

    ctx.save()
    clip_outside(ctx, holes)
    door(ctx)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)   # the door less its window
    ctx.clip()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    panel(ctx)
    body_fill(ctx, f, paint, SIDE_BOX)
    stripe(ctx, f, paint, SIDE_W, 128, 30)
    ctx.restore()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    outline_outside(ctx, holes, door, f.w(draw.OUTLINE))
    arch_rims(ctx, holes, panel, f.w(draw.OUTLINE * 2))
    star_badge(ctx, *f.p(478, 113), f.s(19), f.w(2.5))


def rear_window(ctx, f):
    window(ctx, f, REAR_WIN, 8)


def front_window(ctx, f):
    window(ctx, f, FRONT_WIN, 8)


def headlight(ctx, cx, cy, k=1.0, lk=None):
    lk = k if lk is None else lk
    lamp(ctx, cx, cy, 24 * k, LAMP_WHITE, outline=draw.OUTLINE * lk)


def tail_light(ctx, cx, cy, k=1.0, lk=None):
    lk = k if lk is None else lk
    draw.rounded_rect(ctx, cx - 13 * k, cy - 27 * k, 26 * k, 54 * k, 11 * k)
    draw.shaded(ctx, LAMP_RED, outline=draw.OUTLINE * lk)
    draw.rounded_rect(ctx, cx - 7 * k, cy - 20 * k, 6 * k, 18 * k, 3 * k)
    ctx.set_source_rgba(1, 1, 1, 0.75)
    ctx.fill()


def mirror(ctx, cx, cy, k=1.0, lk=None):
    """The wing mirror: a wide housing on a stubby arm with its silvered glass showing, so
    that it reads as a mirror; an oval on a thin stick read as a lollipop."""
    lk = k if lk is None else lk
    lw = draw.OUTLINE * lk
    # The arm, short and thick, out of the door's top.
    draw.polygon(ctx, [(cx - 13 * k, cy + 18 * k), (cx + 1 * k, cy + 18 * k),
                       (cx + 2 * k, cy + 5 * k), (cx - 7 * k, cy + 5 * k)])
    draw.shaded(ctx, draw.darker(POLICE, 0.25), outline=lw, gloss=False)
    # The housing, and the glass in it.
    draw.rounded_rect(ctx, cx - 21 * k, cy - 18 * k, 42 * k, 26 * k, 10 * k)
    draw.shaded(ctx, POLICE, outline=lw)
    gx, gy, gw, gh = cx - 16 * k, cy - 14 * k, 32 * k, 18 * k
    draw.rounded_rect(ctx, gx, gy, gw, gh, 6 * k)
    path = ctx.copy_path()
    g = cairo.LinearGradient(gx, gy, gx + gw, gy + gh)
    g.add_color_stop_rgb(0, *palette.CHROME)
    g.add_color_stop_rgb(0.55, *draw.lighter(palette.GLASS, 0.3))
    g.add_color_stop_rgb(1, *draw.mix(palette.GLASS, palette.STEEL, 0.45))
    ctx.set_source(g)
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    ctx.set_source_rgba(1, 1, 1, 0.85)
    for x0, wd in ((gx + gw * 0.28, 5 * k), (gx + gw * 0.52, 2.5 * k)):
        ctx.move_to(x0, gy - 2 * k)
        ctx.line_to(x0 + wd, gy - 2 * k)
        ctx.line_to(x0 + wd - gh * 0.7, gy + gh + 2 * k)
        ctx.line_to(x0 - gh * 0.7, gy + gh + 2 * k)
        ctx.close_path()
        ctx.fill()
    ctx.restore()
    ctx.append_path(path)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2 * lk)
    ctx.stroke()


def handle(ctx, cx, cy, k=1.0, lk=None):
    lk = k if lk is None else lk
    draw.rounded_rect(ctx, cx - 18 * k, cy - 7 * k, 36 * k, 14 * k, 7 * k)
    draw.shaded(ctx, palette.CHROME, outline=2.5 * lk)


# --- back view ---------------------------------------------------------------------------------

BACK_POS = {12: (229.85913, 188.00002), 13: (371.83093, 124.000015), 14: (84.50696, 124.000015),
            15: (231.5492, -1.999985), 16: (234.9295, 168.00002), 17: (229.85907, 230)}
BACK_WIN = [(116, 160), (136, 212), (324, 212), (344, 160)]


def wheel_block(ctx, f, x, y, w, h):
    bx, by = f.p(x, y + h)
    draw.rounded_rect(ctx, bx, by, f.s(w), f.s(h), f.s(14))
    draw.shaded(ctx, palette.RUBBER, outline=f.w(draw.OUTLINE), gloss=False)
    for i in range(1, 4):
        ctx.move_to(*f.p(x + 6, y + h * i / 4))
        ctx.line_to(*f.p(x + w - 6, y + h * i / 4))
    stroke(ctx, f.w(2.5), draw.darker(palette.RUBBER, 0.4))


def cabin(ctx, f, paint, wheel_xs, wheel_h, pts):
    """The back or front view's wheels, seen as rubber blocks (none for no wheel_xs), and the
    cabin over them."""
    for x in wheel_xs:
        wheel_block(ctx, f, x, 0, 60, wheel_h)
    draw.smooth_polygon(ctx, f.poly(pts), f.s(20))
    draw.shaded(ctx, paint, outline=f.w(draw.OUTLINE))


@contextlib.contextmanager
def lower_body(ctx, f, paint, x, y, w, h, r):
    """The back or front view's lower body, a rounded block with its top-left corner at (x, y):
    what the with block draws stays inside it, and its outline goes on after."""
    x0, y0 = f.p(x, y)
    draw.rounded_rect(ctx, x0, y0, f.s(w), f.s(h), f.s(r))
    lower = ctx.copy_path()
    draw.shaded(ctx, paint, outline=0)
    ctx.save()
    ctx.append_path(lower)
    ctx.clip()
    yield
    ctx.restore()
    ctx.append_path(lower)
    stroke(ctx, f.w(draw.OUTLINE))


def empty_window(ctx, f, pts, seat_xs, seat_top, seat_w):
    """A window not fitted yet: the dark cabin with seat backs in it, inside the frame's edge."""
    draw.smooth_polygon(ctx, f.poly(pts), f.s(10))
    ctx.save()
    ctx.clip_preserve()
    ctx.set_source_rgb(*INTERIOR)
    ctx.fill()
    for x in seat_xs:
        draw.rounded_rect(ctx, *f.p(x - seat_w / 2, seat_top), f.s(seat_w), f.s(60), f.s(16))
        draw.flat(ctx, SEAT, outline=f.w(2))
    ctx.restore()
    draw.smooth_polygon(ctx, f.poly(pts), f.s(10))
    stroke(ctx, f.w(2.6))


def underside(ctx, f, x0, x1, top):
    """The dark underside between the back or front view's tyres, with its axle, seen under
    the lower body down to the stand."""
    draw.rounded_rect(ctx, *f.p(x0, top), f.s(x1 - x0), f.s(top), f.s(8))
    draw.flat(ctx, draw.darker(SKIRT, 0.3), outline=f.w(2.5))
    draw.rod(ctx, [f.p(x0 + 4, 28), f.p(x1 - 4, 28)], f.w(10), f.w(5), palette.STEEL)


def back_body(ctx, f, paint, complete=False):
    underside(ctx, f, 50, 408, 56)
    cabin(ctx, f, paint, (4, 394), 66, [(52, 150), (94, 218), (364, 218), (406, 150)])
    with lower_body(ctx, f, paint, 6, 158, 446, 114, 30):
        ctx.rectangle(*f.p(0, 58), f.s(BACK_W), f.s(14))
        ctx.set_source_rgb(*SKIRT)
        ctx.fill()
        stripe(ctx, f, paint, BACK_W, 112, 26, seams=(58,))
    # Trunk lid seam and a plain plate.
    ctx.move_to(*f.p(120, 150))
    ctx.line_to(*f.p(120, 118))
    ctx.move_to(*f.p(338, 150))
    ctx.line_to(*f.p(338, 118))
    stroke(ctx, f.w(2.4), alpha=0.6)
    px, py = f.p(186, 88)
    draw.rounded_rect(ctx, px, py, f.s(88), f.s(28), f.s(8))
    draw.shaded(ctx, palette.CREAM, outline=f.w(2.5), gloss=False)
    star_badge(ctx, *f.p(229, 74), f.s(10))
    if complete:
        window(ctx, f, BACK_WIN, 10)
        for key in (13, 14):
            back_light(ctx, *f.p(*BACK_POS[key]), f.k, f.lk)
        wiper(ctx, *f.p(*BACK_POS[16]), f.k, f.lk)
    else:
        empty_window(ctx, f, BACK_WIN, (170, 290), 196, 72)
        for key in (13, 14):
            socket(ctx, f, BACK_POS[key], 14, (44, 52))
        pin(ctx, f, 234.93, 152)


def back_light(ctx, cx, cy, k=1.0, lk=None):
    lk = k if lk is None else lk
    draw.rounded_rect(ctx, cx - 25 * k, cy - 29 * k, 50 * k, 58 * k, 16 * k)
    draw.shaded(ctx, LAMP_RED, outline=draw.OUTLINE * lk)
    draw.rounded_rect(ctx, cx - 17 * k, cy + 6 * k, 34 * k, 15 * k, 6 * k)
    draw.shaded(ctx, palette.ORANGE, outline=2 * k, gloss=False)
    draw.ellipse(ctx, cx - 9 * k, cy - 15 * k, 8 * k, 6 * k)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.fill()


def wiper(ctx, cx, cy, k=1.0, lk=None):
    """Pivot low in the middle of the rear window, arm and blade leaning right."""
    lk = k if lk is None else lk
    px, py = cx - 30 * k, cy + 12 * k
    a = math.radians(-22)
    ux, uy = math.cos(a), math.sin(a)
    # Blade: a dark rounded bar along the arm.
    bx, by = px + ux * 10 * k, py + uy * 10 * k - 5 * k
    draw.rod(ctx, [(bx, by), (bx + ux * 66 * k, by + uy * 66 * k)], 9 * lk, 4 * k, palette.RUBBER)
    draw.rod(ctx, [(px, py), (px + ux * 50 * k, py + uy * 50 * k - 4 * k)], 6 * lk, 2.5 * k, palette.GREY)
    draw.circle(ctx, px, py, 7 * k)
    draw.radial(ctx, palette.GREY, outline=2 * lk)


# --- front view --------------------------------------------------------------------------------

FRONT_POS = {19: (243.38025, -22), 20: (243.38025, 25.999985), 21: (388.73236, 43.999985),
             22: (96.33798, 44), 23: (243.38025, 140), 17: (243.38019, 178)}
WINDSCREEN = [(122, 116), (144, 164), (342, 164), (364, 116)]


def front_body(ctx, f, paint, complete=False):
    # No wheels: once the bumper is on, the body is lifted over it, and the lower body reaches
    # down behind the bumper's top.
    cabin(ctx, f, paint, (), 0, [(64, 104), (110, 168), (376, 168), (422, 104)])
    # Side mirrors, like ears.
    for x, d in ((48, -1), (438, 1)):
        cx, cy = f.p(x, 124)
        draw.ellipse(ctx, cx, cy, f.s(16), f.s(12))
        draw.shaded(ctx, paint, outline=f.w(draw.OUTLINE))
    with lower_body(ctx, f, paint, 6, 114, 475, 112, 34):
        stripe(ctx, f, paint, FRONT_W, 86, 22)
    # Hood crease.
    ctx.move_to(*f.p(170, 112))
    ctx.curve_to(*f.p(200, 96), *f.p(286, 96), *f.p(316, 112))
    stroke(ctx, f.w(2.4), alpha=0.5)
    star_badge(ctx, *f.p(243.4, 75), f.s(13))
    if complete:
        windscreen(ctx, f)
        grille(ctx, *f.p(*FRONT_POS[20]), f.k, f.lk)
        for key in (21, 22):
            headlight_front(ctx, *f.p(*FRONT_POS[key]), f.k, f.lk)
    else:
        empty_window(ctx, f, WINDSCREEN, (180, 306), 160, 68)
        for key in (21, 22):
            designs.lamp_socket(ctx, *f.p(*FRONT_POS[key]), f.s(28), f.s(28), f.w(2.5))
        socket(ctx, f, FRONT_POS[20], 14, (140, 34))


def headlight_front(ctx, cx, cy, k=1.0, lk=None):
    lk = k if lk is None else lk
    lamp(ctx, cx, cy, 30 * k, LAMP_WHITE, outline=draw.OUTLINE * lk)


def grille(ctx, cx, cy, k=1.0, lk=None):
    """The grille is the car's smile: a chrome-rimmed smile with soft slats across it, no
    upright bars, which read as teeth."""
    lk = k if lk is None else lk
    w, h = 150 * k, 40 * k
    ctx.new_sub_path()
    ctx.move_to(cx - w / 2, cy - h * 0.42)
    ctx.curve_to(cx - w * 0.2, cy - h * 0.22, cx + w * 0.2, cy - h * 0.22, cx + w / 2, cy - h * 0.42)
    ctx.curve_to(cx + w * 0.45, cy + h * 0.5, cx - w * 0.45, cy + h * 0.5, cx - w / 2, cy - h * 0.42)
    ctx.close_path()
    path = ctx.copy_path()
    draw.shaded(ctx, draw.mix(INTERIOR, palette.STEEL, 0.35), outline=0, gloss=False)
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    # Slats that follow the smile's curve, chrome lit from above.
    for t in (0.08, 0.3):
        ctx.move_to(cx - w / 2, cy - h * 0.42 + h * t * 1.6)
        ctx.curve_to(cx - w * 0.2, cy - h * 0.22 + h * t * 1.7, cx + w * 0.2, cy - h * 0.22 + h * t * 1.7,
                     cx + w / 2, cy - h * 0.42 + h * t * 1.6)
        line = ctx.copy_path()
        draw.stroke(ctx, 7.5 * lk)
        ctx.append_path(line)
        draw.stroke(ctx, 4.5 * k, palette.CHROME)
    # The rim, a chrome band round the smile.
    ctx.append_path(path)
    draw.stroke(ctx, 7 * k, palette.CHROME)
    ctx.restore()
    ctx.append_path(path)
    draw.stroke(ctx, draw.OUTLINE * lk)


def windscreen(ctx, f):
    window(ctx, f, WINDSCREEN, 10)


# --- pictures: the side ------------------------------------------------------------------------

@picture("cars/car 1/1.png", SIDE_W, SIDE_H,
         "police car, side, bare body with a grey primer door, without windows, lamps, mirror "
         "and wheels")
def side_bare(ctx, w, h):
    side_body(ctx, Frame(h), POLICE)


def part_frame(pos, w, h):
    """Frame of a part picture: its centre is the part's fitted place `pos` on the body."""
    x, y = pos
    return Frame(h, w / 2.0 - x, h / 2.0 - y)


def designs_with_icons(path, icon_path, size, icon_size, what, swap, fn, icon_fn):
    """Designs 1 to 10 of a part and their tray icons; the paths take the design number."""
    for n in range(1, 11):
        picture(path.format(n), *size, f"{what} design {n}", swap=swap)(fn(n))
        picture(icon_path.format(n), *icon_size, f"tray icon: {what} design {n}", kind=ICON)(icon_fn(n))


@picture("cars/car 1/2.png", *PART_SIZE[2], "police car front door with stripe and star badge")
def part_door(ctx, w, h):
    front_door(ctx, part_frame(PART_POS[2], w, h), POLICE)


@picture("cars/car 1/4.png", *PART_SIZE[4], "police car rear side window")
def part_rear_window(ctx, w, h):
    rear_window(ctx, part_frame(PART_POS[4], w, h))


@picture("cars/car 1/5.png", *PART_SIZE[5], "police car front side window")
def part_front_window(ctx, w, h):
    front_window(ctx, part_frame(PART_POS[5], w, h))


def _tyre_picture(n):
    def fn(ctx, w, h):
        designs.tyre_within(ctx, w / 2, h / 2, TYRE_R, n)
    return fn


def _tyre_icon(n):
    def fn(ctx, w, h):
        designs.tray_card(ctx, w, h, n)
        designs.tyre(ctx, designs.CARD_W / 2, h / 2, 33, n)
    return fn


designs_with_icons("cars/car 1/tyres/{}.png", "cars/car 1/grid tyres/{}.png",
                   (designs.TYRE_SIZE, designs.TYRE_SIZE), (TYRE_ICON_W, 96), "tyre", designs.TYRE_SWAP,
                   _tyre_picture, _tyre_icon)


# --- pictures: the back ------------------------------------------------------------------------

@picture("cars/car 1/back 1/1.png", BACK_W, BACK_H,
         "police car, back, bare body without window, lamps, wiper, bumper and roof light")
def back_bare(ctx, w, h):
    back_body(ctx, Frame(h), POLICE)


@picture("cars/car 1/back 1/2.png", 240, 60, "police car rear window")
def back_window_part(ctx, w, h):
    window(ctx, part_frame(BACK_POS[12], w, h), BACK_WIN, 10)


def _bumper_picture(n, view, size, bar=None):
    def fn(ctx, w, h):
        bw, bh = size
        designs.bumper(ctx, 3, 3, bw - 6, (bar or bh) - 6, n, view)
    return fn


def any_car_back(ctx, x, y, w, h):
    """The small car of the back bumpers' tray icons, which every car shares: a plain silver
    car from behind."""
    designs.mini_car(ctx, x, y, w, h, palette.METAL, "back")


def police_front(ctx, x, y, w, h):
    """The small police car of car 1's front bumper icons: blue, the white stripe, the star."""
    def star(c, x, y, w, h):
        s0, s1 = designs.MINI_STRIPE
        star_badge(c, x + w / 2, y + h * (s0 + s1) / 2, h * 0.15, 2.0)

    designs.mini_car(ctx, x, y, w, h, POLICE, "front", stripe=STRIPE, nose=star)


def _front_bumper_picture(n):
    def fn(ctx, w, h):
        designs.tyres_under_front_bumper(ctx, w, h, FRONT_BAR - 10, 58, 6)
        designs.bumper(ctx, 3, 3, w - 6, FRONT_BAR - 6, n, "front", lip=3)
    return fn


def _bumper_icon(n, view):
    car = any_car_back if view == "back" else police_front

    def fn(ctx, w, h):
        designs.bumper_card(ctx, w, h, n, view, car)
    return fn


picture("cars/car 1/back 1/5.png", *BACK_BUMPER, "police car back bumper, plain before the choice",
        swap="car 1 back bumper")(_bumper_picture(0, "back", BACK_BUMPER, BACK_BAR))
designs_with_icons("cars/car 1/back 1/back bumpers/{}.png", "cars/car 1/back 1/grid bumpers/{}.png",
                   BACK_BUMPER, (PART_ICON_W, BUMPER_ICON_H), "back bumper", "car 1 back bumper",
                   lambda n: _bumper_picture(n, "back", BACK_BUMPER, BACK_BAR),
                   lambda n: _bumper_icon(n, "back"))


def _roof_picture(n):
    def fn(ctx, w, h):
        designs.roof_light(ctx, w / 2, ROOF_TOP + ROOF_LAMP / 2.0, w - 4, ROOF_LAMP, n)
    return fn


def _roof_icon(n):
    def fn(ctx, w, h):
        designs.tray_card(ctx, w, h, n)
        designs.roof_light(ctx, designs.CARD_W / 2, h / 2, designs.CARD_W - 12, 34, n)
    return fn


picture("cars/car 1/back 1/7.png", ROOF_W, ROOF_H, "police car roof light, plain before the choice",
        swap="car 1 roof light")(_roof_picture(0))
designs_with_icons("cars/car 1/front/roters/{}.png", "cars/car 1/front/roters/grid/{}.png",
                   (ROOF_W, ROOF_H), (PART_ICON_W, 80), "roof light", "car 1 roof light", _roof_picture,
                   _roof_icon)


# --- pictures: the front -----------------------------------------------------------------------

@picture("cars/car 1/front/1.png", FRONT_W, FRONT_H,
         "police car, front, bare body without windscreen, lamps, grille and bumper")
def front_bare(ctx, w, h):
    front_body(ctx, Frame(h), POLICE)


# Before the choice the car wears design 1, as cars 3 and 4 do, whose first pick is their default.
picture("cars/car 1/front/2.png", *FRONT_BUMPER, "police car front bumper before the choice: design 1",
        swap="car 1 front bumper")(_front_bumper_picture(1))
designs_with_icons("bumpers/bumpers 1/{}.png", "bumpers/bumpers 1/grid/{}.png",
                   FRONT_BUMPER, (PART_ICON_W, BUMPER_ICON_H), "front bumper", "car 1 front bumper",
                   _front_bumper_picture, lambda n: _bumper_icon(n, "front"))


@picture("cars/car 1/front/6.png", 250, 54, "police car windscreen")
def front_windscreen(ctx, w, h):
    windscreen(ctx, part_frame(FRONT_POS[23], w, h))


# --- pictures: the parts drawn about their centre ----------------------------------------------

def _centred(part):
    return lambda ctx, w, h: part(ctx, w / 2, h / 2)


for _path, _size, _what, _part in (
        ("cars/car 1/3.png", PART_SIZE[3], "police car round headlight, side", headlight),
        ("cars/car 1/6.png", PART_SIZE[6], "police car tail light, side", tail_light),
        ("cars/car 1/7.png", PART_SIZE[7], "police car side mirror", mirror),
        ("cars/car 1/8.png", PART_SIZE[8], "police car door handle", handle),
        ("cars/car 1/back 1/3.png", (56, 64), "police car tail light, back, right", back_light),
        ("cars/car 1/back 1/4.png", (56, 64), "police car tail light, back, left", back_light),
        ("cars/car 1/back 1/6.png", (100, 56), "police car rear wiper", wiper),
        ("cars/car 1/front/3.png", (160, 48), "police car smiling grille with chrome slats", grille),
        ("cars/car 1/front/4.png", (68, 68), "police car headlight, front, right", headlight_front),
        ("cars/car 1/front/5.png", (68, 68), "police car headlight, front, left", headlight_front)):
    picture(_path, *_size, _what)(_centred(_part))
