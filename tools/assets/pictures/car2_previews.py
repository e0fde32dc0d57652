"""Composition previews of the fire engine (car 2): every view with its parts fitted at the
game's places, each design, the scratch station, the paint station, the finale and the
selection screen."""

import math

import cairo

from gbart import draw, palette
from gbart.previews import backdrop
from gbart.registry import preview
from pictures.car2 import (
    BACK_PARTS, BACK_POS, BACK_TOUCH, BUMPER_CHOSEN, FINALE_STICKER, FRONT_MOVED, FRONT_PARTS,
    FRONT_ROOF, FRONT_TOUCH, PAINT_CAR_SCENE, PAINT_ROOF, PAINT_STICKER_SCENE, PAINT_WHEELS,
    SIDE_PARTS, SIDE_POS, SIDE_TOUCH, TYRE, WHEELS,
)

# --- previews ------------------------------------------------------------------------------

SCENE_W, SCENE_H = 960, 640


def place(ctx, surf, x, y, scale=1.0, rot=0.0, alpha=1.0):
    """Draws a picture centred on (x, y) in cairo coordinates, turned clockwise by rot."""
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(math.radians(rot))
    ctx.scale(scale, scale)
    ctx.set_source_surface(surf, -surf.get_width() / 2.0, -surf.get_height() / 2.0)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def load_or(load, path, w, h, what):
    """The picture if it has been drawn already, else a labelled stand-in of its size."""
    try:
        return load(path)
    except cairo.Error:
        s, c = draw.surface(w, h)
        draw.rounded_rect(c, 1, 1, w - 2, h - 2, min(w, h) * 0.3)
        c.set_source_rgba(0.9, 0.3, 0.9, 0.6)
        c.fill()
        return s


def on_body(ctx, body_surf, bx, by, children, scale=1.0):
    """Draws a body centred on scene point (bx, by) (y-up) with children at y-up body
    coordinates: children is a list of (z, surface, (x, y), scale, rotation)."""
    bw, bh = body_surf.get_width(), body_surf.get_height()
    ctx.save()
    ctx.translate(bx, SCENE_H - by)
    ctx.scale(scale, scale)
    ctx.translate(-bw / 2.0, -bh / 2.0)
    for z, s, (x, y), k, rot in sorted((c for c in children if c[0] < 0), key=lambda c: c[0]):
        place(ctx, s, x, bh - y, k, rot)
    ctx.set_source_surface(body_surf, 0, 0)
    ctx.paint()
    for z, s, (x, y), k, rot in sorted((c for c in children if c[0] >= 0), key=lambda c: c[0]):
        place(ctx, s, x, bh - y, k, rot)
    ctx.restore()


def stand(ctx, load):
    """The assembly station's stand (drawn over the car, z 4), or a line at its top, y 170."""
    try:
        place(ctx, load("stand.png"), 410.70435, SCENE_H - 162)
    except cairo.Error:
        ctx.set_source_rgba(1, 0, 0, 0.5)
        ctx.set_line_width(1)
        ctx.move_to(0, SCENE_H - 170)
        ctx.line_to(SCENE_W, SCENE_H - 170)
        ctx.stroke()


def touch_square(ctx, x, y):
    draw.rounded_rect(ctx, x - 50, SCENE_H - y - 50, 100, 100, 4)
    ctx.set_source_rgba(0.2, 0.5, 1.0, 0.6)
    ctx.set_line_width(1.5)
    ctx.set_dash([5, 4])
    ctx.stroke()
    ctx.set_dash([])
    draw.circle(ctx, x, SCENE_H - y, 3)
    ctx.set_source_rgb(0.2, 0.4, 1.0)
    ctx.fill()


def at_station(ctx, load, body, pos, kids, touch):
    """A view at the assembly station: the body with its children, the stand, the touch squares."""
    backdrop(ctx, load)
    on_body(ctx, body, *pos, kids)
    stand(ctx, load)
    for p in touch.values():
        touch_square(ctx, *p)


def side_kids(load, tyre):
    """The side body's children: every side part, and car 1's tyre `tyre` on both wheels."""
    kids = [(z, load(f"cars/car 2/{n}.png"), pos, 1.0, 0) for n, (pos, z, _, _) in SIDE_PARTS.items()]
    wheel = load_or(load, f"cars/car 1/tyres/{tyre}.png", TYRE, TYRE, "")
    return kids + [(z, wheel, pos, 1.0, 0) for pos, z in WHEELS.values()]


def side_preview(tyre_n):
    def fn(ctx, load):
        at_station(ctx, load, load("cars/car 2/1.png"), SIDE_POS, side_kids(load, tyre_n or 1), SIDE_TOUCH)
    return fn


preview("car2-side", SCENE_W, SCENE_H, "fire engine side view with every part fitted and the touch squares")(side_preview(0))
for _n in range(1, 11):
    preview(f"car2-side-tyre-{_n}", SCENE_W, SCENE_H, f"fire engine side view with car 1 tyre {_n}")(side_preview(_n))



def back_preview(ctx, load, n=0):
    body = load("cars/car 2/back/1.png")
    chosen = {15: f"cars/car 1/back 1/back bumpers/{n}.png", 17: f"cars/car 1/front/roters/{n}.png"}
    kids = [(z, load_or(load, chosen[step] if n and step in chosen else p, 120, 50, ""), pos, 1.0, 0)
            for step, (p, pos, z) in BACK_PARTS.items()]
    at_station(ctx, load, body, BACK_POS, kids, BACK_TOUCH)


preview("car2-back", SCENE_W, SCENE_H, "fire engine back view with car 1's back parts fitted")(back_preview)
for _n in range(1, 11):
    preview(f"car2-back-design-{_n}", SCENE_W, SCENE_H,
            f"fire engine back view with car 1's back bumper {_n} and roof light {_n}")(
        lambda ctx, load, n=_n: back_preview(ctx, load, n))


def front_preview(bumper_n):
    def fn(ctx, load):
        body = load("cars/car 2/front/1.png")
        kids = []
        for step, (p, pos, z, _, _) in FRONT_PARTS.items():
            if step == 19 and bumper_n:
                kids.append((z, load(f"bumpers/bumpers 2/{bumper_n}.png"), BUMPER_CHOSEN, 1.0, 0))
            else:
                kids.append((z, load(p), pos, 1.0, 0))
        kids.append((3, load_or(load, f"cars/car 1/front/roters/{bumper_n or 1}.png", 140, 56, ""), FRONT_ROOF, 1.0, 0))
        at_station(ctx, load, body, FRONT_MOVED, kids, FRONT_TOUCH)
    return fn


preview("car2-front", SCENE_W, SCENE_H, "fire engine front view with its parts and car 1's roof light")(front_preview(0))
for _n in range(1, 11):
    preview(f"car2-front-design-{_n}", SCENE_W, SCENE_H,
            f"fire engine front view with front bumper {_n} and roof light {_n}")(front_preview(_n))



def scratch_preview(ctx, load):
    """The scratch station: the car at rest with the seven scratches (a stand-in mark if the
    scratch picture is not drawn yet)."""
    body = load("cars/car 2/1.png")
    mark = load_or(load, "cars/scarch.png", 70, 22, "")
    kids = [(6, mark, pos, 1.0, rot) for rot, pos in SCRATCHES]
    backdrop(ctx, load)
    try:
        place(ctx, load("stand/5.png"), 459.71832, SCENE_H - 155.99992)
    except cairo.Error:
        pass
    on_body(ctx, body, 503.9013, 268, kids)


SCRATCHES = [(0, (661.6901, 139.99998)), (-60, (730.9859, 75.999985)), (30, (555.21124, 123.999985)),
             (-50, (519.7183, 35.999985)), (-20, (65.07068, 64.000015)), (60, (256.05658, 120)),
             (-40, (269.57764, 37.99997))]
preview("car2-scratches", SCENE_W, SCENE_H, "fire engine at the scratch station with its seven scratches")(scratch_preview)


def paint_preview(tyre_n, colour_n):
    def fn(ctx, load):
        car = load(f"colors car/car2/{colour_n}.png" if colour_n else "carr/2.png")
        tyre = load(f"cars/car 2/tyres/{tyre_n}.png")
        roof = load_or(load, "roter-2/roter-1.png", 100, 50, "")
        kids = [(-6, tyre, PAINT_WHEELS[0], 1.0, 0), (-6, tyre, PAINT_WHEELS[1], 1.0, 0),
                (5, roof, PAINT_ROOF, 1.0, 0)]
        backdrop(ctx, load)
        on_body(ctx, car, *PAINT_CAR_SCENE, kids)
        stand(ctx, load)
        if colour_n:
            st = load(f"stickers/car 2/{colour_n}.png")
            place(ctx, st, PAINT_STICKER_SCENE[0], SCENE_H - PAINT_STICKER_SCENE[1])
    return fn


preview("car2-paint", SCENE_W, SCENE_H, "paint station: the primer fire engine with wheels and roof light")(paint_preview(1, 0))
for _n in range(1, 11):
    preview(f"car2-paint-{_n}", SCENE_W, SCENE_H,
            f"paint station: fire engine in colour {_n} with tyre {_n} and sticker {_n}")(paint_preview(_n, _n))


def finale_preview(n):
    def fn(ctx, load):
        try:
            bg = load("last scene/bg.png")
            place(ctx, bg, 1437.4645, SCENE_H - 320.00006)
        except cairo.Error:
            draw.vertical_gradient(ctx, 0, 0, SCENE_W, SCENE_H, palette.SKY_TOP, palette.SKY_BOTTOM)
            ctx.rectangle(0, SCENE_H - 90, SCENE_W, 90)
            ctx.set_source_rgb(*palette.ROAD)
            ctx.fill()
        car = load(f"colors car/car2/{n}.png")
        tyre = load(f"cars/car 2/tyres/{n}.png")
        roof = load_or(load, "roter-2/roter-1.png", 100, 50, "")
        st = load(f"stickers/car 2/{n}.png")
        kids = [(-6, tyre, PAINT_WHEELS[0], 1.0, 0), (-6, tyre, PAINT_WHEELS[1], 1.0, 0),
                (15, st, FINALE_STICKER, 1.0, 0), (5, roof, PAINT_ROOF, 1.0, 0)]
        on_body(ctx, car, 439.43677, 150.99997, kids, scale=0.8)
    return fn


for _n in range(1, 11):
    preview(f"car2-finale-{_n}", SCENE_W, SCENE_H,
            f"finale: fire engine in colour {_n} with tyre {_n}, sticker {_n} and the roof light")(finale_preview(_n))


@preview("car2-selection", SCENE_W, SCENE_H, "the fire engine button at its place on the selection screen")
def selection_preview(ctx, load):
    for k, (x, y) in ((1, (833.2394, 236.00006)), (2, (559.4365, 252)), (3, (327.8872, 223.99998)),
                      (4, (106.47879, 234))):
        s = load_or(load, f"seclection/cars/{k}.png", 220, 100, "")
        place(ctx, s, x, SCENE_H - y)
    # The crane stopped over car 2 with its hook closed (hook behind the crane, both over the car).
    try:
        crane, hook = load("seclection/crane/crane.png"), load("seclection/crane/2.png")
    except cairo.Error:
        return
    cw, ch = crane.get_width(), crane.get_height()
    cx, cy = 501.97174 - cw / 2.0, 266 - ch / 2.0
    place(ctx, hook, cx + 302.53534, SCENE_H - (cy + 288), 0.9)
    place(ctx, crane, 501.97174, SCENE_H - 266)



def arm_preview(ctx, load):
    """Each side part as it hangs on the robot's arm at the moment of fitting (faint), and
    where it is fitted on the body: the jump between them should be small."""
    try:
        robot, arm = load("Rebort/R.png"), load("Rebort/RR.png")
    except cairo.Error:
        return
    backdrop(ctx, load)
    on_body(ctx, load("cars/car 2/1.png"), *SIDE_POS, side_kids(load, 1))
    tyre = load_or(load, "cars/car 1/tyres/1.png", TYRE, TYRE, "")
    rw, rh = robot.get_width(), robot.get_height()
    aw, ah = arm.get_width(), arm.get_height()
    steps = [(n, f"cars/car 2/{n}.png", arm_pos, angle) for n, (_, _, arm_pos, angle) in SIDE_PARTS.items()]
    steps += [(n, None, (179.15485, 5.999985), 50) for n in WHEELS]
    for n, path, (px, py), angle in steps:
        part = load(path) if path else tyre
        rx, ry = SIDE_TOUCH[n][0] - 200, 461.99997
        ax, ay = rx - rw / 2.0 + 131.8309, ry - rh / 2.0 + 17.999985
        ctx.save()
        ctx.translate(ax, SCENE_H - ay)
        ctx.rotate(math.radians(angle))
        # Arm-local y-up point relative to the pivot, drawn in cairo's y-down.
        place(ctx, part, px - 0.15 * aw, -(py - 0.5 * ah), alpha=0.45)
        ctx.restore()


preview("car2-arm", SCENE_W, SCENE_H, "side parts on the robot's arm at the moment of fitting (faint) and fitted")(arm_preview)
