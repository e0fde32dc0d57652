"""Car 4, the tow truck, in the other scenes: its stickers, its car selection button, and the
previews of the scratch station, the assembly station, the paint station and the finale at the
places those scenes use.

Stickers are 72 x 72: the finale puts one on the door at (374.52, 76) of the paint car, the
paint station at (374.7, 95); the door spans x 338 .. 452 and y 22 .. 122.
"""

import math

from gbart import designs, draw, palette, stickers
from gbart.previews import backdrop, try_load
from gbart.registry import picture, preview

from pictures import car4, car4_views
from pictures.car4 import PAINT_SCALES, ROOF_LIGHT, STICKER, WHEELS_PAINT, WHEELS_SIDE, W, put

STICKER_SIZE = 72

SIDE_POS = (446.19705, 268.0001)
BACK_POS = (410.7041, 287.99997)
FRONT_POS = (414.08438, 266)
FRONT_POS_LIFTED = (415.77444, 328)
SCRATCH_POS = (480.23932, 258)
PAINT_POS = (417.4649, 293.99997)
PAINT_STICKER = (420.15488, 284)
FINALE_POS = (439.43677, 150.99997)
FINALE_SCALE = 0.8
BUTTON_POS = (106.47879, 234)

SCRATCHES = [(0, (101.69014, 125.999985)), (-60, (42.535217, 71.99997)),
             (30, (204.78876, 123.999985)), (-50, (240.28168, 35.999985)),
             (-20, (688.1688, 36.000015)), (60, (503.94342, 120)), (-40, (507.32385, 39.999985))]

SIDE_TOUCH = {2: (469.8592, 243.99998), 3: (434.3662, 290), 4: (96.33807, 226),
              5: (99.71835, 250), 6: (588.169, 244), 7: (807.8873, 184),
              9: (664.22534, 217.99998), 10: (197.74646, 230)}
BACK_TOUCH = {12: (410.7041, 358), 13: (559.43665, 270), 14: (265.35217, 270),
              15: (417.46484, 190), 16: (410.70425, 354), 17: (410.70425, 384)}
FRONT_TOUCH = {19: (402.25348, 150.00002), 20: (611.831, 278), 21: (221.40848, 278),
               22: (415.7747, 356)}


# --- stickers ---------------------------------------------------------------------------------

def _sticker(n):
    def fn(ctx, w, h):
        stickers.sticker(ctx, w / 2.0, h / 2.0, w - 2, n)
    return fn


for _n in range(1, 11):
    picture(f"stickers/car 4/{_n}.png", STICKER_SIZE, STICKER_SIZE,
            f"sticker {_n} ({stickers.NAMES[_n]}) for the tow truck's door",
            swap="car 4 stickers")(_sticker(_n))


# --- the car selection button -----------------------------------------------------------------

BUTTON_W, BUTTON_H = 212, 86
BUTTON_KX, BUTTON_KY = 0.25, 0.37
BUTTON_X = 20      # clear of the screen's left edge, which is the picture's
BUTTON_FOOT = 7    # the wheels' bottoms on the show pad's middle
BUTTON_TYRE = 56
BUTTON_BEACON = 308  # at the back of the cab roof: the crane's claws close round its front


@picture("seclection/cars/4.png", BUTTON_W, BUTTON_H, "car selection button: the amber tow truck "
         "with its crane, hook and an amber beacon")
def selection_button(ctx, w, h):
    draw.soft_shadow(ctx, BUTTON_X + W * BUTTON_KX / 2, h - BUTTON_FOOT + 1, W * BUTTON_KX * 0.52, 5, 0.3)
    ctx.save()
    ctx.translate(BUTTON_X, h - BUTTON_FOOT - 10 * BUTTON_KY)
    ctx.scale(BUTTON_KX, BUTTON_KY)
    # Truck frame points are (x, -y) from here, with the wheels' bottoms on the button's floor.
    for x, y in WHEELS_PAINT:
        designs.tyre(ctx, x, -y, BUTTON_TYRE, 2)
    car4.full_truck(ctx, car4.BODY, WHEELS_PAINT, well=False)
    # An amber beacon on the cab, as tow trucks have.
    cx = BUTTON_BEACON
    car4.rr(ctx, cx - 26, 166, cx + 26, 176, 4)
    draw.shaded(ctx, car4.STEEL, gloss=False)
    ctx.new_sub_path()
    ctx.arc(cx, -176, 20, math.pi, 2 * math.pi)
    ctx.close_path()
    draw.shaded(ctx, palette.ORANGE)
    ctx.restore()


# --- previews ---------------------------------------------------------------------------------

def _blit(ctx, surf, x, y, scale=1.0, rot=0.0):
    """Centre of surf at the scene point (x, y), y up on a 640 high preview."""
    put(ctx, surf, x, 640 - y, scale, rot)


def _stand(ctx, load):
    base, top = try_load(load, "stand/0.png"), try_load(load, "stand.png")
    if base:
        _blit(ctx, base, 424.22543, 22.000046)
    if top:
        tx, ty = 410.70435 - top.get_width() / 2.0, 162 - top.get_height() / 2.0
        for i, (x, y) in enumerate(((312.6762, -93.999954), (321.12695, -93.99994),
                                    (317.74658, -21.99997), (312.6762, -23.99997)), 1):
            piece = try_load(load, f"stand/{i}.png")
            if piece:
                _blit(ctx, piece, tx + x, ty + y)
        _blit(ctx, top, 410.70435, 162)


def _origin(surf, pos, scale=1.0):
    """Scene point of the bottom-left corner of a picture centred on pos."""
    return (pos[0] - surf.get_width() * scale / 2.0, pos[1] - surf.get_height() * scale / 2.0)


def _on(ctx, body, pos, surf, x, y, scale=1.0, body_scale=1.0, rot=0.0):
    ox, oy = _origin(body, pos, body_scale)
    _blit(ctx, surf, ox + x * body_scale, oy + y * body_scale, scale * body_scale, rot)


def _squares(ctx, squares, current=None):
    for n, (x, y) in squares.items():
        ctx.rectangle(x - 50, 640 - y - 50, 100, 100)
        ctx.set_source_rgba(0.9, 0.1, 0.4, 0.9 if n == current else 0.35)
        ctx.set_line_width(2)
        ctx.stroke()
        draw.circle(ctx, x, 640 - y, 4)
        ctx.fill()


@preview("car4-scratch", 960, 640, "scratch station: the bare tow truck on its stand with the "
         "seven scratches where the station puts them")
def preview_scratch(ctx, load):
    backdrop(ctx, load)
    top = try_load(load, "stand/5.png")
    if top:
        _blit(ctx, top, 459.71832, 155.99992)
    body = load("cars/car 4/1.png")
    _blit(ctx, body, *SCRATCH_POS)
    mark = try_load(load, "cars/scarch.png")
    for rot, (x, y) in SCRATCHES:
        if mark:
            _on(ctx, body, SCRATCH_POS, mark, x, y, rot=rot)
        else:
            ox, oy = _origin(body, SCRATCH_POS)
            ctx.save()
            ctx.translate(ox + x, 640 - (oy + y))
            ctx.rotate(math.radians(rot))
            draw.rounded_rect(ctx, -35, -8, 70, 16, 8)
            draw.flat(ctx, (0.35, 0.3, 0.3), outline=1.5, alpha=0.7)
            ctx.restore()


@preview("car4-assembly-side", 960, 640, "assembly station, side phase: the tow truck with all "
         "side parts and wheels, and the touch squares")
def preview_assembly_side(ctx, load):
    tyre = load("cars/car 4/tyres/2.png")
    children = [(load(f"cars/car 4/{n}.png"), car4.FIT[n]) for n in (2, 3, 4, 5, 6, 7)]
    _assembly(ctx, load, "cars/car 4/1.png", SIDE_POS, children + [(tyre, pos) for pos in WHEELS_SIDE],
              SIDE_TOUCH)


def _assembly(ctx, load, body_path, pos, children, squares):
    """The assembly station with the body at pos, its children (a picture, or None where it is
    not drawn, and its place on the body) and the touch squares."""
    backdrop(ctx, load)
    _stand(ctx, load)
    body = load(body_path)
    _blit(ctx, body, *pos)
    for surf, (x, y) in children:
        if surf:
            _on(ctx, body, pos, surf, x, y)
    _squares(ctx, squares)


@preview("car4-assembly-back", 960, 640, "assembly station, back phase, with the touch squares")
def preview_assembly_back(ctx, load):
    parts = {12: "cars/car 1/back 1/2.png", 13: "cars/car 1/back 1/3.png",
             14: "cars/car 1/back 1/4.png", 15: "cars/car 1/back 1/back bumpers/3.png",
             16: "cars/car 1/back 1/6.png", 17: "cars/car 1/front/roters/3.png"}
    children = [(try_load(load, path), car4_views.BACK_FIT[key]) for key, path in sorted(parts.items())]
    _assembly(ctx, load, "cars/car 4/back/1.png", BACK_POS, children, BACK_TOUCH)


@preview("car4-assembly-front", 960, 640, "assembly station, front phase after the bumper lifted "
         "the body, with the touch squares")
def preview_assembly_front(ctx, load):
    parts = {19: "bumpers/bumpers 4/4.png", 20: "cars/car 4/front/3.png",
             21: "cars/car 4/front/4.png", 22: "cars/car 4/front/5.png"}
    children = [(load(path), car4_views.FRONT_FIT[key]) for key, path in sorted(parts.items())]
    children.append((try_load(load, "cars/car 1/front/roters/4.png"), car4_views.FRONT_ROOF_LIGHT))
    _assembly(ctx, load, "cars/car 4/front/1.png", FRONT_POS_LIFTED, children, FRONT_TOUCH)


def _roof_light(load):
    """The finale's roof light, or a plain stand-in of about its size while it is not drawn."""
    light = try_load(load, "roter-2/roter-1.png")
    if light is None:
        import cairo
        light = cairo.ImageSurface(cairo.FORMAT_ARGB32, 100, 50)
        c = cairo.Context(light)
        draw.rounded_rect(c, 4, 10, 92, 36, 14)
        draw.flat(c, palette.ORANGE, alpha=0.6)
    return light


@preview("car4-paint-station", 960, 640, "paint station: the tow truck on the lift with tyres, "
         "roof light and the sticker where the station puts them")
def preview_paint_station(ctx, load):
    backdrop(ctx, load)
    _stand(ctx, load)
    car = load("carr/4.png")
    for (x, y), s in zip(WHEELS_PAINT, PAINT_SCALES):
        _on(ctx, car, PAINT_POS, load("cars/car 4/tyres/7.png"), x, y, s)
    _blit(ctx, car, *PAINT_POS)
    light = _roof_light(load)
    if light:
        _on(ctx, car, PAINT_POS, light, *ROOF_LIGHT)
    _blit(ctx, load("stickers/car 4/3.png"), *PAINT_STICKER)


def _finale(ctx, load, colour, tyre, sticker):
    backdrop(ctx, load, "last scene/bg.png")
    car = load(f"colors car/car4/{colour}.png")
    k = FINALE_SCALE
    for (x, y), s in zip(WHEELS_PAINT, PAINT_SCALES):
        _on(ctx, car, FINALE_POS, load(f"cars/car 4/tyres/{tyre}.png"), x, y, s, k)
    _blit(ctx, car, *FINALE_POS, k)
    light = _roof_light(load)
    if light:
        _on(ctx, car, FINALE_POS, light, *ROOF_LIGHT, 1.0, k)
    _on(ctx, car, FINALE_POS, load(f"stickers/car 4/{sticker}.png"), *STICKER, 1.0, k)


@preview("car4-finale", 960, 640, "finale: the painted tow truck with wheels, sticker and roof "
         "light where the finale puts them")
def preview_finale(ctx, load):
    _finale(ctx, load, 7, 3, 5)


for _n in range(1, 11):
    preview(f"car4-finale-{_n}", 960, 640, f"finale: tow truck in colour {_n} with tyre and "
            f"sticker {_n}")(lambda ctx, load, n=_n: _finale(ctx, load, n, n, n))


@preview("car4-selection", 960, 640, "car selection: the tow truck button at its place, with the "
         "other cars' buttons where they exist")
def preview_selection(ctx, load):
    backdrop(ctx, load, "seclection/bg.png")
    for k, pos in ((1, (833.2394, 236.00006)), (2, (559.4365, 252)), (3, (327.8872, 223.99998)),
                   (4, BUTTON_POS)):
        surf = try_load(load, f"seclection/cars/{k}.png")
        if surf:
            _blit(ctx, surf, *pos)
    # The crane stopped over the tow truck, hook closed (the hook hangs behind the crane).
    crane, hook = try_load(load, "seclection/crane/crane.png"), try_load(load, "seclection/crane/2.png")
    if crane and hook:
        ox, oy = _origin(crane, (49.014053, 262))
        _blit(ctx, hook, ox + 302.53534, oy + 288, 0.9)
        _blit(ctx, crane, 49.014053, 262)
