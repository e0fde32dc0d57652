"""Car 1, the police car: its three assembly views with every part, and its design families.

Sizes (all positions y-up in the picture's own coordinates, as the game places children):
- Side body "cars/car 1/1.png" 792 x 228 (also the scratch station's car). Wheels at
  (143.66, 42) and (606.76, 42) with radius 58; at its place (441.13, 300) the wheel bottoms and
  the back and front bodies' bottoms all rest on scene y 170, the top of the stand.
- Back body 458 x 236, roof top at y 218; front body 487 x 192, roof top at y 166.
- Roof lights 170 x 74: the lamp fills the top 50 rows, its foot 13 below the centre, so that at
  (229.86, 230) on the back and (243.38, 178) on the front it stands on the roof.
- Back bumpers 372 x 100 with the bar in the top 54 rows: at (231.55, -2) on the back body
  the bar covers its sill (y -2 .. 48) above the stand's deck, which is drawn over the body.
  Front bumpers 400 x 74. Both narrower than the body, so the tyres show at the corners, tyres 120 x 120 (see gbart.designs).
- Tray icons 80 wide (leftmost two columns clear): tyres 80 x 96, bumpers 80 x 90, roof lights
  80 x 80.
"""

import math

import cairo

from gbart import designs, draw, palette
from gbart.draw import INK, rgb
from gbart.registry import ICON, picture

POLICE = rgb("#3566d6")
INTERIOR = rgb("#4b3f66")
SEAT = rgb("#6b5a8c")
STRIPE = palette.WHITE
SKIRT = rgb("#3a3f5c")
LAMP_RED = rgb("#ff4d5a")
LAMP_WHITE = rgb("#fff4c2")

SIDE_W, SIDE_H = 792, 228
WHEELS = [(143.66193, 42.0), (606.7605, 42.0)]
TYRE_R = designs.TYRE_RADIUS
ARCH_R = 70

BACK_W, BACK_H = 458, 236
FRONT_W, FRONT_H = 487, 192
ROOF_W, ROOF_H = 170, 74
ROOF_LAMP = 50  # rows of the roof light picture that the lamp fills, from the top
BACK_BUMPER = (372, 100)
BACK_BAR = 54  # rows of the back bumper picture that the bar fills, from the top
FRONT_BUMPER = (400, 74)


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


def stroke(ctx, lw=draw.OUTLINE, colour=INK, alpha=1.0):
    ctx.set_source_rgba(*colour, alpha)
    ctx.set_line_width(lw)
    ctx.stroke()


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
    g.add_color_stop_rgb(0.0, *draw.lighter(paint, 0.28))
    g.add_color_stop_rgb(0.55, *paint)
    g.add_color_stop_rgb(1.0, *draw.darker(paint, 0.28))
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    hg = cairo.RadialGradient(x0 + w * 0.3, y0 + h * 0.22, 0, x0 + w * 0.3, y0 + h * 0.22, max(w, h) * 0.45)
    hg.add_color_stop_rgba(0.0, 1, 1, 1, 0.4)
    hg.add_color_stop_rgba(1.0, 1, 1, 1, 0.0)
    ctx.set_source(hg)
    ctx.paint()
    ctx.restore()
    ctx.new_path()


SIDE_BOX = (6, 18, 790, 226)


def stripe_colour(paint):
    # A white stripe vanishes on a white car.
    return palette.NAVY if min(paint) > 0.85 else STRIPE


# --- side view ---------------------------------------------------------------------------------

# Outline of the side body, each corner with its own rounding: a soft, toy-like shape.
BODY_PTS = [(12, 18, 8), (6, 40, 10), (6, 160, 22), (26, 188, 20), (196, 190, 26), (246, 228, 40),
            (508, 228, 40), (594, 158, 30), (756, 146, 40), (790, 108, 30), (790, 36, 14),
            (776, 18, 8)]


def soft_polygon(ctx, pts):
    """A closed path through (x, y, r) corners, each rounded by its own r (cairo coordinates)."""
    n = len(pts)
    ctx.new_sub_path()
    for i in range(n):
        p0, p1, p2 = pts[i - 1][:2], pts[i][:2], pts[(i + 1) % n][:2]
        r = pts[i][2]
        d0, d2 = math.dist(p0, p1), math.dist(p1, p2)
        r = min(r, d0 / 2.0, d2 / 2.0)
        a = draw.mix(p1, p0, r / d0)
        b = draw.mix(p1, p2, r / d2)
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        ctx.curve_to(*draw.mix(a, p1, 0.55), *draw.mix(b, p1, 0.55), *b)
    ctx.close_path()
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


def side_body(ctx, f, paint, complete=False):
    """The side of the car in frame f. complete: every part in place and the arches open
    for wheels drawn behind; otherwise the bare body of the workshop."""
    stripe = stripe_colour(paint)
    holes = arch_holes(f)

    def body(c):
        soft_polygon(c, [(*f.p(x, y), f.s(r)) for x, y, r in BODY_PTS])

    # Wheel wells: dark inside the arches, above the sill.
    ctx.save()
    body(ctx)
    ctx.clip()
    for (wx, wy), (hx, hy, hr) in zip(WHEELS, holes):
        draw.circle(ctx, hx, hy, hr)
        if complete:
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
    sx, sy = f.p(0, 128)
    ctx.rectangle(sx, sy, f.s(SIDE_W), f.s(30))
    ctx.set_source_rgb(*stripe)
    ctx.fill()
    for y in (128, 98):
        ctx.move_to(*f.p(0, y))
        ctx.line_to(*f.p(SIDE_W, y))
        stroke(ctx, f.w(2.2), alpha=0.8)
    ctx.restore()
    # Outline again over the fills.
    ctx.save()
    clip_outside(ctx, holes)
    body(ctx)
    stroke(ctx, f.w(draw.OUTLINE))
    ctx.restore()
    ctx.save()
    body(ctx)
    ctx.clip()
    for hx, hy, hr in holes:
        draw.circle(ctx, hx, hy, hr)
    stroke(ctx, f.w(draw.OUTLINE * 2))
    ctx.restore()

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
    for x, y, w, h in ((0, 62, 24, 40), (770, 64, 22, 42)):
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
            ctx.save()
            clip_outside(ctx, holes)
            draw.smooth_polygon(ctx, f.poly(pts), f.s(9))
            ctx.clip_preserve()
            ctx.set_source_rgb(*INTERIOR)
            ctx.fill()
            seat(ctx, f)
            ctx.restore()
            ctx.save()
            clip_outside(ctx, holes)
            draw.smooth_polygon(ctx, f.poly(pts), f.s(9))
            stroke(ctx, f.w(2.6))
            ctx.restore()
        ctx.save()
        draw.smooth_polygon(ctx, f.poly(DOOR_PTS), f.s(9))
        ctx.clip()
        for hx, hy, hr in holes:
            draw.circle(ctx, hx, hy, hr)
        stroke(ctx, f.w(5))
        ctx.restore()
        for key, r in ((3, 21), ):
            cx, cy = f.p(*PART_POS[key])
            draw.circle(ctx, cx, cy, f.s(r))
            draw.flat(ctx, INTERIOR, outline=f.w(2.5))
        cx, cy = f.p(*PART_POS[6])
        draw.rounded_rect(ctx, cx - f.s(11), cy - f.s(25), f.s(22), f.s(50), f.s(9))
        draw.flat(ctx, INTERIOR, outline=f.w(2.5))
        cx, cy = f.p(578, 152)
        draw.circle(ctx, cx, cy, f.s(5))
        draw.flat(ctx, palette.GREY, outline=f.w(2))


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
    stripe = stripe_colour(paint)
    holes = arch_holes(f, ARCH_R + 3)

    def door(c):
        draw.smooth_polygon(c, f.poly(DOOR_PTS), f.s(9))
        draw.smooth_polygon(c, f.poly(FRONT_WIN), f.s(8))
        c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)

    ctx.save()
    clip_outside(ctx, holes)
    door(ctx)
    ctx.clip()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    draw.smooth_polygon(ctx, f.poly(DOOR_PTS), f.s(9))
    body_fill(ctx, f, paint, SIDE_BOX)
    sx, sy = f.p(0, 128)
    ctx.rectangle(sx, sy, f.s(SIDE_W), f.s(30))
    ctx.set_source_rgb(*stripe)
    ctx.fill()
    for y in (128, 98):
        ctx.move_to(*f.p(0, y))
        ctx.line_to(*f.p(SIDE_W, y))
        stroke(ctx, f.w(2.2), alpha=0.8)
    ctx.restore()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    ctx.save()
    clip_outside(ctx, holes)
    draw.smooth_polygon(ctx, f.poly(DOOR_PTS), f.s(9))
    draw.smooth_polygon(ctx, f.poly(FRONT_WIN), f.s(8))
    stroke(ctx, f.w(draw.OUTLINE))
    ctx.restore()
    ctx.save()
    draw.smooth_polygon(ctx, f.poly(DOOR_PTS), f.s(9))
    ctx.clip()
    for hx, hy, hr in holes:
        draw.circle(ctx, hx, hy, hr)
    stroke(ctx, f.w(draw.OUTLINE * 2))
    ctx.restore()
    star_badge(ctx, *f.p(478, 113), f.s(19), f.w(2.5))


def rear_window(ctx, f):
    glass(ctx, lambda c: draw.smooth_polygon(c, f.poly(REAR_WIN), f.s(8)), f.w(draw.OUTLINE))


def front_window(ctx, f):
    glass(ctx, lambda c: draw.smooth_polygon(c, f.poly(FRONT_WIN), f.s(8)), f.w(draw.OUTLINE))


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
    lk = k if lk is None else lk
    ctx.move_to(cx - 6 * k, cy + 18 * k)
    ctx.line_to(cx - 2 * k, cy + 4 * k)
    stroke(ctx, 7 * lk)
    ctx.move_to(cx - 6 * k, cy + 18 * k)
    ctx.line_to(cx - 2 * k, cy + 4 * k)
    stroke(ctx, 3.5 * k, palette.GREY)
    draw.ellipse(ctx, cx + 2 * k, cy - 4 * k, 20 * k, 14 * k)
    draw.shaded(ctx, POLICE, outline=draw.OUTLINE * lk)
    draw.ellipse(ctx, cx + 5 * k, cy - 5 * k, 12 * k, 8 * k)
    draw.flat(ctx, palette.GLASS, outline=2 * lk)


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


def back_body(ctx, f, paint, complete=False):
    stripe = stripe_colour(paint)
    for x in (10, 388):
        wheel_block(ctx, f, x, 0, 60, 48)
    cabin = [(52, 150), (94, 218), (364, 218), (406, 150)]
    draw.smooth_polygon(ctx, f.poly(cabin), f.s(20))
    draw.shaded(ctx, paint, outline=f.w(draw.OUTLINE))
    x0, y0 = f.p(6, 158)
    draw.rounded_rect(ctx, x0, y0, f.s(446), f.s(134), f.s(36))
    lower = ctx.copy_path()
    draw.shaded(ctx, paint, outline=0)
    ctx.save()
    ctx.append_path(lower)
    ctx.clip()
    ctx.rectangle(*f.p(0, 48), f.s(BACK_W), f.s(30))
    ctx.set_source_rgb(*SKIRT)
    ctx.fill()
    ctx.rectangle(*f.p(0, 112), f.s(BACK_W), f.s(26))
    ctx.set_source_rgb(*stripe)
    ctx.fill()
    for y in (112, 86, 48):
        ctx.move_to(*f.p(0, y))
        ctx.line_to(*f.p(BACK_W, y))
        stroke(ctx, f.w(2.2), alpha=0.8)
    ctx.restore()
    ctx.append_path(lower)
    stroke(ctx, f.w(draw.OUTLINE))
    # Trunk lid seam and a plain plate.
    ctx.move_to(*f.p(120, 150))
    ctx.line_to(*f.p(120, 118))
    ctx.move_to(*f.p(338, 150))
    ctx.line_to(*f.p(338, 118))
    stroke(ctx, f.w(2.4), alpha=0.6)
    px, py = f.p(186, 78)
    draw.rounded_rect(ctx, px, py, f.s(88), f.s(30), f.s(8))
    draw.shaded(ctx, palette.CREAM, outline=f.w(2.5), gloss=False)
    star_badge(ctx, *f.p(229, 63), f.s(10))
    if complete:
        glass(ctx, lambda c: draw.smooth_polygon(c, f.poly(BACK_WIN), f.s(10)), f.w(draw.OUTLINE))
        for key in (13, 14):
            back_light(ctx, *f.p(*BACK_POS[key]), f.k, f.lk)
        wiper(ctx, *f.p(*BACK_POS[16]), f.k, f.lk)
    else:
        draw.smooth_polygon(ctx, f.poly(BACK_WIN), f.s(10))
        ctx.save()
        ctx.clip_preserve()
        ctx.set_source_rgb(*INTERIOR)
        ctx.fill()
        for x in (170, 290):
            draw.rounded_rect(ctx, *f.p(x - 36, 196), f.s(72), f.s(60), f.s(16))
            draw.flat(ctx, SEAT, outline=f.w(2))
        ctx.restore()
        draw.smooth_polygon(ctx, f.poly(BACK_WIN), f.s(10))
        stroke(ctx, f.w(2.6))
        for key in (13, 14):
            cx, cy = f.p(*BACK_POS[key])
            draw.rounded_rect(ctx, cx - f.s(22), cy - f.s(26), f.s(44), f.s(52), f.s(14))
            draw.flat(ctx, INTERIOR, outline=f.w(2.5))
        cx, cy = f.p(234.93, 152)
        draw.circle(ctx, cx, cy, f.s(5))
        draw.flat(ctx, palette.GREY, outline=f.w(2))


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
    ctx.move_to(bx, by)
    ctx.line_to(bx + ux * 66 * k, by + uy * 66 * k)
    stroke(ctx, 9 * lk)
    ctx.move_to(bx, by)
    ctx.line_to(bx + ux * 66 * k, by + uy * 66 * k)
    stroke(ctx, 4 * k, palette.RUBBER)
    ctx.move_to(px, py)
    ctx.line_to(px + ux * 50 * k, py + uy * 50 * k - 4 * k)
    stroke(ctx, 6 * lk)
    ctx.move_to(px, py)
    ctx.line_to(px + ux * 50 * k, py + uy * 50 * k - 4 * k)
    stroke(ctx, 2.5 * k, palette.GREY)
    draw.circle(ctx, px, py, 7 * k)
    draw.radial(ctx, palette.GREY, outline=2 * lk)


# --- front view --------------------------------------------------------------------------------

FRONT_POS = {19: (243.38025, -22), 20: (243.38025, 25.999985), 21: (388.73236, 43.999985),
             22: (96.33798, 44), 23: (243.38025, 140), 17: (243.38019, 178)}
WINDSCREEN = [(122, 116), (144, 164), (342, 164), (364, 116)]


def front_body(ctx, f, paint, complete=False):
    stripe = stripe_colour(paint)
    for x in (8, 419):
        wheel_block(ctx, f, x, 0, 60, 52)
    cabin = [(64, 104), (110, 168), (376, 168), (422, 104)]
    draw.smooth_polygon(ctx, f.poly(cabin), f.s(20))
    draw.shaded(ctx, paint, outline=f.w(draw.OUTLINE))
    # Side mirrors, like ears.
    for x, d in ((48, -1), (438, 1)):
        cx, cy = f.p(x, 124)
        draw.ellipse(ctx, cx, cy, f.s(16), f.s(12))
        draw.shaded(ctx, paint, outline=f.w(draw.OUTLINE))
    x0, y0 = f.p(6, 114)
    draw.rounded_rect(ctx, x0, y0, f.s(475), f.s(90), f.s(34))
    lower = ctx.copy_path()
    draw.shaded(ctx, paint, outline=0)
    ctx.save()
    ctx.append_path(lower)
    ctx.clip()
    ctx.rectangle(*f.p(0, 86), f.s(FRONT_W), f.s(22))
    ctx.set_source_rgb(*stripe)
    ctx.fill()
    for y in (86, 64):
        ctx.move_to(*f.p(0, y))
        ctx.line_to(*f.p(FRONT_W, y))
        stroke(ctx, f.w(2.2), alpha=0.8)
    ctx.restore()
    ctx.append_path(lower)
    stroke(ctx, f.w(draw.OUTLINE))
    # Hood crease.
    ctx.move_to(*f.p(170, 112))
    ctx.curve_to(*f.p(200, 96), *f.p(286, 96), *f.p(316, 112))
    stroke(ctx, f.w(2.4), alpha=0.5)
    star_badge(ctx, *f.p(243.4, 75), f.s(13))
    if complete:
        glass(ctx, lambda c: draw.smooth_polygon(c, f.poly(WINDSCREEN), f.s(10)), f.w(draw.OUTLINE))
        grille(ctx, *f.p(*FRONT_POS[20]), f.k, f.lk)
        for key in (21, 22):
            headlight_front(ctx, *f.p(*FRONT_POS[key]), f.k, f.lk)
    else:
        draw.smooth_polygon(ctx, f.poly(WINDSCREEN), f.s(10))
        ctx.save()
        ctx.clip_preserve()
        ctx.set_source_rgb(*INTERIOR)
        ctx.fill()
        for x in (180, 306):
            draw.rounded_rect(ctx, *f.p(x - 34, 160), f.s(68), f.s(60), f.s(16))
            draw.flat(ctx, SEAT, outline=f.w(2))
        ctx.restore()
        draw.smooth_polygon(ctx, f.poly(WINDSCREEN), f.s(10))
        stroke(ctx, f.w(2.6))
        for key in (21, 22):
            cx, cy = f.p(*FRONT_POS[key])
            draw.circle(ctx, cx, cy, f.s(28))
            draw.flat(ctx, INTERIOR, outline=f.w(2.5))
        cx, cy = f.p(*FRONT_POS[20])
        draw.rounded_rect(ctx, cx - f.s(70), cy - f.s(17), f.s(140), f.s(34), f.s(14))
        draw.flat(ctx, INTERIOR, outline=f.w(2.5))


def headlight_front(ctx, cx, cy, k=1.0, lk=None):
    lk = k if lk is None else lk
    lamp(ctx, cx, cy, 30 * k, LAMP_WHITE, outline=draw.OUTLINE * lk)


def grille(ctx, cx, cy, k=1.0, lk=None):
    lk = k if lk is None else lk
    """The grille is the car's smile."""
    w, h = 150 * k, 40 * k
    ctx.new_sub_path()
    ctx.move_to(cx - w / 2, cy - h * 0.42)
    ctx.curve_to(cx - w * 0.2, cy - h * 0.22, cx + w * 0.2, cy - h * 0.22, cx + w / 2, cy - h * 0.42)
    ctx.curve_to(cx + w * 0.45, cy + h * 0.5, cx - w * 0.45, cy + h * 0.5, cx - w / 2, cy - h * 0.42)
    ctx.close_path()
    path = ctx.copy_path()
    draw.shaded(ctx, palette.CHROME, outline=draw.OUTLINE * lk)
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    ctx.set_source_rgb(*draw.darker(INTERIOR, 0.2))
    for i in range(7):
        x = cx - w * 0.36 + i * w * 0.12
        draw.rounded_rect(ctx, x - 4 * k, cy - h * 0.2, 8 * k, h * 0.55, 4 * k)
        ctx.fill()
    ctx.restore()


def windscreen(ctx, f):
    glass(ctx, lambda c: draw.smooth_polygon(c, f.poly(WINDSCREEN), f.s(10)), f.w(draw.OUTLINE))


# --- pictures: the side ------------------------------------------------------------------------

@picture("cars/car 1/1.png", SIDE_W, SIDE_H,
         "police car, side, bare body without door, windows, lamps, mirror and wheels")
def side_bare(ctx, w, h):
    side_body(ctx, Frame(h), POLICE)


def part_frame(key, w, h):
    """Frame of a part picture: its centre is the part's fitted place on the body."""
    x, y = PART_POS[key]
    return Frame(h, w / 2.0 - x, h / 2.0 - y)


@picture("cars/car 1/2.png", *PART_SIZE[2], "police car front door with stripe and star badge")
def part_door(ctx, w, h):
    front_door(ctx, part_frame(2, w, h), POLICE)


@picture("cars/car 1/3.png", *PART_SIZE[3], "police car round headlight, side")
def part_headlight(ctx, w, h):
    headlight(ctx, w / 2, h / 2)


@picture("cars/car 1/4.png", *PART_SIZE[4], "police car rear side window")
def part_rear_window(ctx, w, h):
    rear_window(ctx, part_frame(4, w, h))


@picture("cars/car 1/5.png", *PART_SIZE[5], "police car front side window")
def part_front_window(ctx, w, h):
    front_window(ctx, part_frame(5, w, h))


@picture("cars/car 1/6.png", *PART_SIZE[6], "police car tail light, side")
def part_tail_light(ctx, w, h):
    tail_light(ctx, w / 2, h / 2)


@picture("cars/car 1/7.png", *PART_SIZE[7], "police car side mirror")
def part_mirror(ctx, w, h):
    mirror(ctx, w / 2, h / 2)


@picture("cars/car 1/8.png", *PART_SIZE[8], "police car door handle")
def part_handle(ctx, w, h):
    handle(ctx, w / 2, h / 2)


def _tyre_picture(n):
    def fn(ctx, w, h):
        designs.tyre(ctx, w / 2, h / 2, TYRE_R, n)
    return fn


def _tyre_icon(n):
    def fn(ctx, w, h):
        ctx.translate(2, 0)
        designs.icon_backdrop(ctx, w - 2, h, n)
        designs.tyre(ctx, (w - 2) / 2, h / 2, 33, n)
    return fn


for _n in range(1, 11):
    picture(f"cars/car 1/tyres/{_n}.png", designs.TYRE_SIZE, designs.TYRE_SIZE,
            f"tyre design {_n}", swap=designs.TYRE_SWAP)(_tyre_picture(_n))
    picture(f"cars/car 1/grid tyres/{_n}.png", 80, 96, f"tray icon: tyre design {_n}",
            kind=ICON)(_tyre_icon(_n))


# --- pictures: the back ------------------------------------------------------------------------

@picture("cars/car 1/back 1/1.png", BACK_W, BACK_H,
         "police car, back, bare body without window, lamps, wiper, bumper and roof light")
def back_bare(ctx, w, h):
    back_body(ctx, Frame(h), POLICE)


def back_frame(key, w, h):
    x, y = BACK_POS[key]
    return Frame(h, w / 2.0 - x, h / 2.0 - y)


@picture("cars/car 1/back 1/2.png", 240, 60, "police car rear window")
def back_window_part(ctx, w, h):
    f = back_frame(12, w, h)
    glass(ctx, lambda c: draw.smooth_polygon(c, f.poly(BACK_WIN), f.s(10)))


@picture("cars/car 1/back 1/3.png", 56, 64, "police car tail light, back, right")
def back_light_right(ctx, w, h):
    back_light(ctx, w / 2, h / 2)


@picture("cars/car 1/back 1/4.png", 56, 64, "police car tail light, back, left")
def back_light_left(ctx, w, h):
    back_light(ctx, w / 2, h / 2)


@picture("cars/car 1/back 1/6.png", 100, 56, "police car rear wiper")
def back_wiper(ctx, w, h):
    wiper(ctx, w / 2, h / 2)


def _bumper_picture(n, view, size, bar=None):
    def fn(ctx, w, h):
        bw, bh = size
        designs.bumper(ctx, 3, 3, bw - 6, (bar or bh) - 6, n, view)
    return fn


def _bumper_icon(n, view):
    def fn(ctx, w, h):
        ctx.translate(2, 0)
        designs.icon_backdrop(ctx, w - 2, h, n)
        bh = 40 if view == "back" else 46
        designs.bumper(ctx, 8, h / 2 - bh / 2, w - 18, bh, n, view)
    return fn


picture("cars/car 1/back 1/5.png", *BACK_BUMPER, "police car back bumper, plain before the choice",
        swap="car 1 back bumper")(_bumper_picture(0, "back", BACK_BUMPER, BACK_BAR))
for _n in range(1, 11):
    picture(f"cars/car 1/back 1/back bumpers/{_n}.png", *BACK_BUMPER, f"back bumper design {_n}",
            swap="car 1 back bumper")(_bumper_picture(_n, "back", BACK_BUMPER, BACK_BAR))
    picture(f"cars/car 1/back 1/grid bumpers/{_n}.png", 80, 90, f"tray icon: back bumper design {_n}",
            kind=ICON)(_bumper_icon(_n, "back"))


def _roof_picture(n):
    def fn(ctx, w, h):
        designs.roof_light(ctx, w / 2, ROOF_LAMP / 2.0, w - 4, ROOF_LAMP, n)
    return fn


def _roof_icon(n):
    def fn(ctx, w, h):
        ctx.translate(2, 0)
        designs.icon_backdrop(ctx, w - 2, h, n)
        designs.roof_light(ctx, (w - 2) / 2, h / 2, w - 12, 34, n)
    return fn


picture("cars/car 1/back 1/7.png", ROOF_W, ROOF_H, "police car roof light, plain before the choice",
        swap="car 1 roof light")(_roof_picture(0))
for _n in range(1, 11):
    picture(f"cars/car 1/front/roters/{_n}.png", ROOF_W, ROOF_H, f"roof light design {_n}",
            swap="car 1 roof light")(_roof_picture(_n))
    picture(f"cars/car 1/front/roters/grid/{_n}.png", 80, 80, f"tray icon: roof light design {_n}",
            kind=ICON)(_roof_icon(_n))


# --- pictures: the front -----------------------------------------------------------------------

@picture("cars/car 1/front/1.png", FRONT_W, FRONT_H,
         "police car, front, bare body without windscreen, lamps, grille and bumper")
def front_bare(ctx, w, h):
    front_body(ctx, Frame(h), POLICE)


def front_frame(key, w, h):
    x, y = FRONT_POS[key]
    return Frame(h, w / 2.0 - x, h / 2.0 - y)


picture("cars/car 1/front/2.png", *FRONT_BUMPER, "police car front bumper, plain before the choice",
        swap="car 1 front bumper")(_bumper_picture(0, "front", FRONT_BUMPER))
for _n in range(1, 11):
    picture(f"bumpers/bumpers 1/{_n}.png", *FRONT_BUMPER, f"front bumper design {_n}",
            swap="car 1 front bumper")(_bumper_picture(_n, "front", FRONT_BUMPER))
    picture(f"bumpers/bumpers 1/grid/{_n}.png", 80, 90, f"tray icon: front bumper design {_n}",
            kind=ICON)(_bumper_icon(_n, "front"))


@picture("cars/car 1/front/3.png", 160, 48, "police car smiling grille")
def front_grille(ctx, w, h):
    grille(ctx, w / 2, h / 2)


@picture("cars/car 1/front/4.png", 68, 68, "police car headlight, front, right")
def front_light_right(ctx, w, h):
    headlight_front(ctx, w / 2, h / 2)


@picture("cars/car 1/front/5.png", 68, 68, "police car headlight, front, left")
def front_light_left(ctx, w, h):
    headlight_front(ctx, w / 2, h / 2)


@picture("cars/car 1/front/6.png", 250, 54, "police car windscreen")
def front_windscreen(ctx, w, h):
    windscreen(ctx, front_frame(23, w, h))
