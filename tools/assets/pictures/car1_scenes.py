"""Car 1, the police car, outside the assembly station: the paint station's car and its ten
painted twins (also the finale's car), its stickers, its selection button, and the previews
that check every car-1 part where the game places it.

"carr/1.png" and "colors car/car1/%d.png" are 792 x 280: the side car of "cars/car 1/1.png"
complete, moved up 18 and right 1 (its wheels then fall on (144.35, 60) and (607.45, 60), drawn
behind it), with the arches open so those wheels show. At (439.44, 308) in the paint station
the wheels rest on scene y 170 as in the assembly station. Stickers are 96 x 96.
"""

import math

from gbart import designs, draw, palette, stickers
from gbart.previews import backdrop, try_load
from gbart.registry import picture, preview

from pictures import car1
from pictures.car1 import Frame

PAINT_W, PAINT_H = 792, 280
PAINT_SHIFT = (1.0, 18.0)
STICKER = 96


def painted_car(ctx, w, h, paint):
    car1.side_body(ctx, Frame(h, *PAINT_SHIFT), paint, complete=True)


# The paint reveals a painted twin over this car, so they share one size.
@picture("carr/1.png", PAINT_W, PAINT_H, "police car, side, complete, before painting; wheels go behind",
         swap="car 1 painted")
def paint_station_car(ctx, w, h):
    painted_car(ctx, w, h, car1.POLICE)


def _painted(n):
    def fn(ctx, w, h):
        painted_car(ctx, w, h, palette.PAINTS[n - 1])
    return fn


for _n in range(1, 11):
    picture(f"colors car/car1/{_n}.png", PAINT_W, PAINT_H, f"police car painted in colour {_n}",
            swap="car 1 painted")(_painted(_n))
    picture(f"stickers/car 1/{_n}.png", STICKER, STICKER, f"sticker {_n} for the police car",
            swap="car 1 sticker")(
        (lambda n: lambda ctx, w, h: stickers.sticker(ctx, w / 2, h / 2, w - 4, n))(_n))


@picture("seclection/cars/1.png", 250, 124, "car selection button: the police car with its roof light")
def selection_button(ctx, w, h):
    # As tall as before, so that its roof is where the crane's claws close, but drawn a little
    # shorter than the fire engine; its wheels stand on the show pad (the picture's foot + 4).
    k, kx, foot = 0.305, 0.88, 16.0
    f = Frame(h, 3.0 / k, (foot - (42 - car1.TYRE_R) * k) / k, k, lk=0.75)
    draw.soft_shadow(ctx, w * 0.47, h - foot - 1, w * 0.42, 6, alpha=0.35)
    ctx.save()
    ctx.translate(6, 0)
    ctx.scale(kx, 1)
    # The roof light first: the roof's outline then closes its foot. It sits towards the front,
    # clear of the crane's claws, which close round the roof behind it.
    designs.roof_light(ctx, *f.p(470, 226 + 20), 130 * k, 50 * k, 1)
    car1.side_body(ctx, f, car1.POLICE, complete=True)
    for x, y in car1.WHEELS:
        designs.tyre(ctx, *f.p(x, y), car1.TYRE_R * k, 1)
    ctx.restore()


# --- previews ----------------------------------------------------------------------------------

def _enter(ctx, w, h, x, y, ph, scale=1.0, rot=0.0):
    """Moves the origin to the top-left of a w x h sprite centred at (x, y) of a parent ph high."""
    ctx.translate(x, ph - y)
    ctx.rotate(math.radians(rot))
    ctx.scale(scale, scale)
    ctx.translate(-w / 2.0, -h / 2.0)


def _put(ctx, img, x, y, ph, scale=1.0, rot=0.0):
    ctx.save()
    _enter(ctx, img.get_width(), img.get_height(), x, y, ph, scale, rot)
    ctx.set_source_surface(img, 0, 0)
    ctx.paint()
    ctx.restore()


def _stand(ctx, load):
    """The assembly and paint stations' stand, or a stand-in whose top is scene y 170."""
    base, top = try_load(load, "stand/0.png"), try_load(load, "stand.png")
    if base:
        _put(ctx, base, 424.22543, 22.000046, 640)
    if top:
        ctx.save()
        _enter(ctx, top.get_width(), top.get_height(), 410.70435, 162, 640)
        for i, pos in enumerate([(312.6762, -93.999954), (321.12695, -93.99994),
                                 (317.74658, -21.99997), (312.6762, -23.99997)], 1):
            piece = try_load(load, f"stand/{i}.png")
            if piece:
                _put(ctx, piece, *pos, top.get_height())
        ctx.set_source_surface(top, 0, 0)
        ctx.paint()
        ctx.restore()
    else:
        draw.rounded_rect(ctx, 150, 640 - 170, 520, 24, 8)
        draw.flat(ctx, palette.STEEL, alpha=0.7)


def _marker_line(ctx, y, colour=(1, 0, 0)):
    ctx.set_source_rgba(*colour, 0.5)
    ctx.set_line_width(1)
    ctx.move_to(0, 640 - y)
    ctx.line_to(960, 640 - y)
    ctx.stroke()


def _grid(cols, x0, dx, y0, dy):
    """(n, x, y) for designs 1 to 10, `cols` to a row, the rows going down from (x0, y0)."""
    for n in range(1, 11):
        col, row = (n - 1) % cols, (n - 1) // cols
        yield n, x0 + col * dx, y0 - row * dy


def _body(ctx, load, path, children, x, y, ph, scale=1.0):
    """The body picture at path centred on (x, y), with its children: (picture, place on it)."""
    body = load(path)
    ctx.save()
    _enter(ctx, body.get_width(), body.get_height(), x, y, ph, scale)
    ctx.set_source_surface(body, 0, 0)
    ctx.paint()
    for img, pos in children:
        _put(ctx, img, *pos, body.get_height())
    ctx.restore()


def _side(ctx, load, x, y, ph, tyre=1, scale=1.0):
    wheel = load(f"cars/car 1/tyres/{tyre}.png")
    children = [(wheel, pos) for pos in car1.WHEELS]
    children += [(load(f"cars/car 1/{key}.png"), car1.PART_POS[key]) for key in range(2, 9)]
    _body(ctx, load, "cars/car 1/1.png", children, x, y, ph, scale)


@preview("car1-side-bare", 960, 640, "car 1 bare side body at its assembly place, touch squares in red")
def preview_side_bare(ctx, load):
    backdrop(ctx, load)
    _put(ctx, load("cars/car 1/1.png"), 441.12662, 300.00003, 640)
    _stand(ctx, load)
    squares = [(491.8308, 290), (775.77466, 299.99997), (329.57742, 358.00006), (493.52112, 366.00006),
               (86.19733, 334.00006), (625.3521, 340), (447.88727, 282), (654.0845, 238), (189.29575, 240)]
    ctx.set_source_rgba(1, 0, 0, 0.7)
    ctx.set_line_width(1.5)
    for x, y in squares:
        ctx.rectangle(x - 50, 640 - y - 50, 100, 100)
        ctx.stroke()


def _back(ctx, load, x, y, ph, n=1, scale=1.0):
    pics = {12: "cars/car 1/back 1/2.png", 13: "cars/car 1/back 1/3.png", 14: "cars/car 1/back 1/4.png",
            15: f"cars/car 1/back 1/back bumpers/{n}.png", 16: "cars/car 1/back 1/6.png",
            17: f"cars/car 1/front/roters/{n}.png"}
    # z: 13, 14, 15, 17 at 3; 12 at 4; 16 at 5; equal z in fitting order.
    children = [(load(pics[key]), car1.BACK_POS[key]) for key in (13, 14, 15, 17, 12, 16)]
    _body(ctx, load, "cars/car 1/back 1/1.png", children, x, y, ph, scale)


def _front(ctx, load, x, y, ph, n=1, scale=1.0):
    order = [(17, f"cars/car 1/front/roters/{n}.png"), (19, f"bumpers/bumpers 1/{n}.png"),
             (20, "cars/car 1/front/3.png"), (21, "cars/car 1/front/4.png"),
             (22, "cars/car 1/front/5.png"), (23, "cars/car 1/front/6.png")]
    children = [(load(path), car1.FRONT_POS[key]) for key, path in order]
    _body(ctx, load, "cars/car 1/front/1.png", children, x, y, ph, scale)


def _bare(path):
    return lambda ctx, load, x, y, ph: _put(ctx, load(path), x, y, ph)


def _at_station(view, pos, marker):
    def fn(ctx, load):
        backdrop(ctx, load)
        view(ctx, load, *pos, 640)
        _stand(ctx, load)
        if marker:
            _marker_line(ctx, 170)
    return fn


def _designs(view, cols, x0, dx, y0, dy, scale):
    def fn(ctx, load):
        for n, x, y in _grid(cols, x0, dx, y0, dy):
            view(ctx, load, x, y, 640, n, scale)
    return fn


for _name, _what, _view, _pos, _marker in (
        ("car1-side", "car 1 side view at its assembly place with every part and wheel fitted",
         _side, (441.12662, 300.00003), True),
        ("car1-back", "car 1 back view at its place with window, lamps, wiper, bumper 1, roof light 1",
         _back, (410.7041, 287.99997), True),
        ("car1-front", "car 1 front view, lifted as after step 19, with every part",
         _front, (415.77444, 328), False),
        ("car1-front-bare", "car 1 bare front body at its first place, on the stand",
         _bare("cars/car 1/front/1.png"), (414.08438, 266), True)):
    preview(_name, 960, 640, _what)(_at_station(_view, _pos, _marker))

for _name, _what, _fn in (
        ("car1-side-tyres", "car 1 side view with each of the ten tyre designs",
         _designs(_side, 2, 240, 480, 640 - 64, 128, 0.55)),
        ("car1-back-designs", "car 1 back view with each bumper and roof-light design",
         _designs(_back, 5, 96, 192, 640 - 170, 300, 0.4)),
        ("car1-front-designs", "car 1 front view with each front-bumper and roof-light design",
         _designs(_front, 5, 96, 192, 640 - 170, 300, 0.38))):
    preview(_name, 960, 640, _what)(_fn)


def _roof_standin(load):
    return try_load(load, "roter-2/roter-1.png")


def _car_with_children(ctx, load, path, x, y, scale, tyre, sticker=None, tyre_first=True):
    car = load(path)
    w, h = car.get_width(), car.get_height()
    ctx.save()
    _enter(ctx, w, h, x, y, 640, scale)
    wheel = load(f"cars/car 1/tyres/{tyre}.png")
    for pos in ((144.3523, 59.99997), (607.4508, 59.99997)):
        _put(ctx, wheel, *pos, h)
    ctx.set_source_surface(car, 0, 0)
    ctx.paint()
    roof = _roof_standin(load)
    if roof:
        _put(ctx, roof, 376.0563, 256.00006, h)
    else:
        cx, cy = 376.0563, h - 256.00006
        designs.roof_light(ctx, cx, cy, 110, 36, 1)
    if sticker:
        _put(ctx, load(f"stickers/car 1/{sticker}.png"), 398.1829, 124.000015, h)
    ctx.restore()


@preview("car1-paint", 960, 640, "paint station: car 1 with tyre 3 behind, roof light, sticker 2 at its scene place")
def preview_paint(ctx, load):
    backdrop(ctx, load)
    _stand(ctx, load)
    _car_with_children(ctx, load, "carr/1.png", 439.43677, 307.99997, 1.0, 3)
    _put(ctx, load("stickers/car 1/2.png"), 442.1267, 306, 640)
    _marker_line(ctx, 170)


@preview("car1-finale", 960, 640, "finale: car 1 painted blue at scale 0.8 with wheels, sticker 1 and roof light")
def preview_finale(ctx, load):
    backdrop(ctx, load, "last scene 2/bg.png")
    _car_with_children(ctx, load, "colors car/car1/7.png", 439.43677, 150.99997, 0.8, 9, sticker=1)


@preview("car1-colours", 960, 640, "car 1 in the ten paint colours, each with a different tyre and sticker")
def preview_colours(ctx, load):
    for n, x, y in _grid(2, 240, 480, 640 - 64, 128):
        _car_with_children(ctx, load, f"colors car/car1/{n}.png", x, y, 0.55, n, sticker=n)


@preview("car1-scratches", 960, 640, "scratch station: car 1 at rest with its seven scratches")
def preview_scratches(ctx, load):
    backdrop(ctx, load)
    top = try_load(load, "stand/5.png")
    if top:
        _put(ctx, top, 459.71832, 155.99992, 640)
    car = load("cars/car 1/1.png")
    ctx.save()
    _enter(ctx, car.get_width(), car.get_height(), 507.28152, 292, 640)
    ctx.set_source_surface(car, 0, 0)
    ctx.paint()
    mark = try_load(load, "cars/scarch.png")
    spots = [(0, (110.14081, 159.99998)), (-60, (40.845093, 75.999985)), (30, (277.46475, 134)),
             (-50, (323.0986, 44.000015)), (-20, (629.01416, 135.99998)), (60, (703.38007, 80)),
             (-40, (517.46454, 33.999985))]
    h = car.get_height()
    for rot, (x, y) in spots:
        if mark:
            _put(ctx, mark, x, y, h, rot=rot)
        else:
            ctx.save()
            ctx.translate(x, h - y)
            ctx.rotate(math.radians(rot))
            ctx.set_source_rgba(0.5, 0.3, 0.2, 0.9)
            ctx.set_line_width(4)
            for dy in (-6, 0, 6):
                ctx.move_to(-26, dy)
                ctx.line_to(26, dy + 3)
            ctx.stroke()
            ctx.restore()
    ctx.restore()


@preview("car1-select", 960, 640, "car selection: the police car button at its place")
def preview_select(ctx, load):
    backdrop(ctx, load, "seclection/bg.png")
    _put(ctx, load("seclection/cars/1.png"), 833.2394, 236.00006, 640)


@preview("car1-arm", 960, 640, "the robot carrying car-1 parts on its arm: door, wheel, back bumper, roof light, front bumper")
def preview_arm(ctx, load):
    backdrop(ctx, load)
    robot, arm = try_load(load, "Rebort/R.png"), try_load(load, "Rebort/RR.png")
    if not (robot and arm):
        return
    parts = [("cars/car 1/2.png", (218.02805, -2.000015)), ("cars/car 1/tyres/1.png", (179.15485, 5.999985)),
             ("cars/car 1/back 1/5.png", (189.29565, 15.999985)), ("cars/car 1/back 1/7.png", (180.84496, 17.999985)),
             ("cars/car 1/front/2.png", (190.98576, -0.000015))]
    for i, (path, pos) in enumerate(parts):
        ctx.save()
        x, y = 84.22531 + i * 190, 461.99997 - (i % 2) * 230
        _enter(ctx, robot.get_width(), robot.get_height(), x, y, 640)
        rh = robot.get_height()
        ctx.set_source_surface(robot, 0, 0)
        ctx.paint()
        # The arm turns about 15 % of its width; drawn unturned here.
        ax, ay = 131.8309, 17.999985
        ctx.save()
        ctx.translate(ax - arm.get_width() * 0.15, rh - ay - arm.get_height() / 2)
        _put(ctx, load(path), *pos, arm.get_height())
        ctx.set_source_surface(arm, 0, 0)
        ctx.paint()
        ctx.restore()
        ctx.restore()
