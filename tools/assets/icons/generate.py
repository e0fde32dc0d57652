#!/usr/bin/env python3
"""Draws the program's icon for the desktop: a round-cornered workshop tile with the police
car on the lift, in the hicolor theme's layout.

    generate.py --out DIR      DIR/hicolor/NxN/apps/ID.png for every size, and
                               DIR/hicolor/scalable/apps/ID.svg

Each size is drawn for its own pixels rather than scaled from a big one: from 128 up the
workshop car with every part, at 48 and 64 the same car with its small parts left out and
thicker lines, at 32 and below a chunkier toy of it, taller than the car and without the lift,
on a tile whose edges fall on whole pixels. The game never loads these; they are installed
beside it. The same bytes on every run.
"""

import argparse
import io
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import cairo  # noqa: E402

from gbart import designs, draw, palette, png  # noqa: E402
from gbart.draw import INK  # noqa: E402
from gbart.files import write_if_changed  # noqa: E402
from pictures import car1, workshop  # noqa: E402
from pictures.car1 import Frame  # noqa: E402

APP_ID = "com.quillfern.Gearbay"
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
# The scalable icon is the full drawing on a canvas of this many points.
SCALABLE = 256

# The car's box in its own y-up coordinates: the body from x 0 to 768, the wheels down to
# y -16 and the roof light up to 272.
CAR_X0, CAR_X1 = 0.0, 768.0
CAR_Y0, CAR_Y1 = -16.0, 272.0
ROOF_LIGHT_AT = (470.0, 246.0)
# One glass strip over both side windows, for sizes too small for the pillar between them.
WINDOW_STRIP = [(236, 160), (258, 212), (506, 210), (542, 168), (542, 160)]


def level(size):
    """How much of the car a size can show."""
    if size >= 128:
        return "full"
    if size >= 48:
        return "medium"
    return "small"


# --- the tile ----------------------------------------------------------------------------------

def tile_box(size):
    """(x, y, w, r, outline) of the rounded tile: a small margin, and the outline centred on
    whole pixels at the sizes where a blurred edge would show."""
    lw = max(1.0, round(size / 64))
    m = round(size * 0.06) if size >= 48 else (1 if size >= 24 else 0)
    x = m + lw / 2
    w = size - 2 * m - lw
    return x, x, w, w * 0.22, lw


def tile(ctx, size):
    """The workshop behind the car: the warm wall, the blue ceiling rail, a big gear on the wall
    and the floor. Leaves the tile's path clipped."""
    x, y, w, r, lw = tile_box(size)
    draw.rounded_rect(ctx, x, y, w, w, r)
    path = ctx.copy_path()
    ctx.save()
    ctx.clip()
    draw.vertical_gradient(ctx, x, y, w, w, workshop.WALL_TOP, workshop.WALL_LOW)
    if size >= 48:
        _wall_gear(ctx, x + w * 0.5, y + w * 0.43, w * 0.28, lw)
    if size >= 24:
        # The rail across the top, where the crane and the robot run.
        rail_h = max(2.0, round(w * 0.12))
        ctx.rectangle(x - lw, y - lw, w + 2 * lw, rail_h + lw)
        ctx.set_source_rgb(*workshop.BLUE_STEEL)
        ctx.fill()
        ctx.move_to(x - lw, y + rail_h)
        ctx.line_to(x + w + lw, y + rail_h)
        draw.stroke(ctx, lw)
        if size >= 64:
            for bx in (x + w * 0.18, x + w * 0.5, x + w * 0.82):
                workshop.bolt(ctx, bx, y + rail_h / 2, rail_h * 0.22)
                ctx.new_path()
    # The floor.
    floor = y + w * 0.8
    ctx.rectangle(x - lw, floor, w + 2 * lw, w)
    ctx.set_source_rgb(*palette.FLOOR)
    ctx.fill()
    ctx.move_to(x - lw, floor)
    ctx.line_to(x + w + lw, floor)
    draw.stroke(ctx, lw)
    ctx.restore()
    ctx.new_path()
    ctx.append_path(path)
    draw.stroke(ctx, lw)


def _wall_gear(ctx, cx, cy, r, lw):
    """A big gear painted faintly on the wall."""
    teeth = 10
    pts = []
    for i in range(teeth * 4):
        a = i * math.pi * 2 / (teeth * 4) + math.pi / (teeth * 4)
        rr = r if (i // 2) % 2 == 0 else r * 0.8
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    draw.smooth_polygon(ctx, pts, r * 0.05)
    ctx.new_sub_path()
    ctx.arc_negative(cx, cy, r * 0.38, 2 * math.pi, 0)
    ctx.set_source_rgba(*draw.darker(workshop.WALL_LOW, 0.12), 0.8)
    ctx.fill()


def lift(ctx, x, y, w, h, lw):
    """The orange lift under the car, with its yellow band."""
    draw.rounded_rect(ctx, x, y, w, h, h * 0.35)
    path = ctx.copy_path()
    ctx.set_source_rgb(*workshop.LIFT)
    ctx.fill()
    if h >= 4:
        ctx.save()
        ctx.append_path(path)
        ctx.clip()
        ctx.rectangle(x, y + h * 0.5, w, h * 0.28)
        ctx.set_source_rgb(*palette.YELLOW)
        ctx.fill()
        ctx.restore()
    ctx.append_path(path)
    draw.stroke(ctx, lw)


# --- the car -----------------------------------------------------------------------------------

def full_car(ctx, f):
    """The workshop's police car with every part, as the car selection shows it."""
    designs.roof_light(ctx, *f.p(*ROOF_LIGHT_AT), 130 * f.k, 50 * f.k, 1)
    car1.side_body(ctx, f, car1.POLICE, complete=True)
    for x, y in car1.WHEELS:
        designs.tyre(ctx, *f.p(x, y), car1.TYRE_R * f.k, 1)


def toy_car(ctx, f, lw, windows):
    """The same car without its small parts: its body outline, sill, stripe and windows, round
    lamps and plain wheels, all in lines of width lw. windows: both side windows, else one strip."""
    k = f.k

    def body(c):
        draw.soft_polygon(c, [(*f.p(x, y), f.s(r)) for x, y, r in car1.BODY_PTS])

    # The roof light first, so that the roof's outline closes its foot.
    lx, ly = f.p(*ROOF_LIGHT_AT)
    lamp_w, lamp_h = max(4.0, 120 * k), max(2.0, 40 * k)
    for i, colour in enumerate((palette.RED, palette.BLUE)):
        draw.rounded_rect(ctx, lx - lamp_w / 2 + i * lamp_w / 2, ly - lamp_h / 2, lamp_w / 2, lamp_h,
                          lamp_h * 0.4)
        if lamp_h >= 3 * lw:
            draw.flat(ctx, colour, outline=lw)
        else:  # an outline as wide as the lamp would leave only the outline
            ctx.set_source_rgb(*colour)
            ctx.fill()

    body(ctx)
    car1.body_fill(ctx, f, car1.POLICE, car1.SIDE_BOX)
    ctx.save()
    body(ctx)
    ctx.clip()
    ctx.rectangle(*f.p(0, 44), f.s(car1.SIDE_W), f.s(40))
    ctx.set_source_rgb(*car1.SKIRT)
    ctx.fill()
    ctx.rectangle(*f.p(0, 128), f.s(car1.SIDE_W), f.s(30))
    ctx.set_source_rgb(*car1.STRIPE)
    ctx.fill()
    ctx.restore()
    for pts in ((car1.REAR_WIN, car1.FRONT_WIN) if windows else (WINDOW_STRIP,)):
        draw.smooth_polygon(ctx, f.poly(pts), f.s(12))
        draw.flat(ctx, draw.lighter(palette.GLASS, 0.2), outline=lw * 0.75)
    body(ctx)
    draw.stroke(ctx, lw)

    hx, hy = f.p(748, 112)
    draw.circle(ctx, hx, hy, max(1.0, 16 * k))
    draw.flat(ctx, car1.LAMP_WHITE, outline=lw * 0.75)

    for x, y in car1.WHEELS:
        cx, cy = f.p(x, y)
        r = car1.TYRE_R * k
        draw.circle(ctx, cx, cy, r)
        draw.flat(ctx, palette.RUBBER, outline=lw)
        draw.circle(ctx, cx, cy, r * 0.5)
        ctx.set_source_rgb(*palette.CHROME)
        ctx.fill()


def car_frame(size, width, left, foot):
    """The frame that puts the car `width` pixels wide with its left at x `left` and the bottoms
    of its wheels on y `foot` (cairo's y, down), in a picture `size` high. Its outlines are
    about size / 110 pixels wide, a little finer than the tile's."""
    k = width / (CAR_X1 - CAR_X0)
    return Frame(size, left / k - CAR_X0, (size - foot) / k - CAR_Y0, k, lk=size / 330)


def draw_icon(ctx, size):
    x, y, w, r, lw = tile_box(size)
    tile(ctx, size)
    kind = level(size)
    floor = y + w * 0.8
    if kind == "small":
        # Wider than the tile's middle and a little taller than its own proportions, so that
        # the car still reads as one at 16 pixels; it stands on the floor without a lift.
        cw = w - 2 * lw + (2 if size == 16 else 0)
        f = car_frame(size, cw, x + (w - cw) / 2, floor + lw / 2)
        ctx.save()
        # Stretched up about the wheels' bottoms; the lines are stroked in pixels.
        ctx.translate(0, floor)
        ctx.scale(1, 1.35)
        ctx.translate(0, -floor)
        toy_car(ctx, f, lw, windows=size >= 24)
        ctx.restore()
        return
    lift_h = w * 0.08
    lift_top = floor - lift_h * 0.5
    cw = w * 0.9
    f = car_frame(size, cw, x + (w - cw) / 2, lift_top + lift_h * 0.25)
    draw.soft_shadow(ctx, x + w / 2, lift_top, cw * 0.48, lift_h * 0.5, alpha=0.3)
    if kind == "full":
        full_car(ctx, f)
    else:
        toy_car(ctx, f, lw, windows=True)
    lift(ctx, x + w * 0.12, lift_top, w * 0.76, lift_h, lw)


def render_png(size):
    s, ctx = draw.surface(size, size)
    draw_icon(ctx, size)
    return png.encode(s)


def render_svg(size):
    buf = io.BytesIO()
    s = cairo.SVGSurface(buf, size, size)
    s.set_document_unit(cairo.SVGUnit.PX)
    ctx = cairo.Context(s)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    draw_icon(ctx, size)
    s.finish()
    return buf.getvalue()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True, help="folder to write hicolor/ into")
    args = ap.parse_args()
    changed = 0
    for size in SIZES:
        path = os.path.join(args.out, "hicolor", f"{size}x{size}", "apps", APP_ID + ".png")
        changed += write_if_changed(path, render_png(size))
    path = os.path.join(args.out, "hicolor", "scalable", "apps", APP_ID + ".svg")
    changed += write_if_changed(path, render_svg(SCALABLE))
    print(f"icons: {len(SIZES) + 1} drawn, {changed} changed")


if __name__ == "__main__":
    main()
