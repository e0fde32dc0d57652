"""Car 4, the tow truck, from behind and from the front, and its ten front bumpers.

The back body (458 x 236, the size of car 1's) carries car 1's back parts at car 1's fitted
places: rear window (229.86, 188), tail lights (84.51 / 371.83, 124), bumper (231.55, -2),
wiper (234.93, 168), roof light (229.86, 230); so the cab's back wall stands behind the rear
window, the tailgate's top corners hold the tail lights and the crane's hook hangs in between.

The front body (472 x 210) is centred on x 236.6, where the windscreen (236.62, 132) and the
bumper (236.62, -28) are fitted; the headlights sit on the fenders at (54.08, 42) and
(417.46, 40), and the roof light (car 1's) stands on the roof at (243.38, 178).
The front bumpers are 440 x 72 with the bar and its lip in the top 30 rows: fitted, the bar's
top reaches 3 points over the fenders' lower edge; under it they bring the tyres (under the
fenders, x 22 .. 88 and 384 .. 450 of the body) and their axle down to the stand, since the
lifted body's own tyres stay behind the bar. Their
two tow eyes are the only bolts, design 1's included. Tray icons 210 x 90, the bumper on a
small tow truck in the card at their right.
"""

from gbart import designs, draw, palette
from gbart.draw import INK, rgb
from gbart.previews import try_load
from gbart.registry import ICON, picture, preview

from pictures.car4 import (BODY, DARK, METAL, STEEL, child, circ, filled_box, opening, paint_fill, poly,
                           pulley, rr, stripe_colour, tow_hook)

BACK_W, BACK_H = 458, 236
FRONT_W, FRONT_H = 472, 210

BACK_FIT = {12: (229.85913, 188.00002), 13: (371.83093, 124.000015), 14: (84.50696, 124.000015),
            15: (231.5492, -1.999985), 16: (234.9295, 168.00002), 17: (229.85907, 230)}
FRONT_FIT = {19: (236.61969, -28), 20: (417.46478, 39.999985), 21: (54.084473, 41.999985),
             22: (236.61966, 132)}
FRONT_ROOF_LIGHT = (243.38019, 178)

BUMPER_W, BUMPER_H = 440, 72
BUMPER_BOX = 30            # the bar and its lip fill the top 30 rows; the tyres stand under it
ICON_W, ICON_H = designs.tray_icon_width("parts"), 90
LAMP_W, LAMP_H = 80, 68
SCREEN_W, SCREEN_H = 236, 60


def flipped(ctx, h):
    """Points (x, -y) of a picture of height h, y up from its bottom-left corner."""
    ctx.translate(0, h)


def centred_on(ctx, w, h, cx, cy):
    """Body points (x, -y) in a w x h part picture centred on the body point (cx, cy)."""
    ctx.translate(w / 2.0 - cx, h / 2.0 + cy)


def _tyre_block(ctx, x0, x1, y0, y1):
    """A tyre seen head on, peeking out under the body."""
    rr(ctx, x0, y0, x1, y1, 10)
    draw.shaded(ctx, palette.RUBBER, gloss=False)
    ctx.set_source_rgba(*draw.darker(palette.RUBBER, 0.4), 1)
    ctx.set_line_width(2)
    for i in range(1, 4):
        x = x0 + (x1 - x0) * i / 4.0
        ctx.move_to(x, -(y0 + 3))
        ctx.line_to(x, -(y1 - 3))
    ctx.stroke()


def _chevrons(ctx, x0, y0, x1, y1, r):
    with filled_box(ctx, x0, y0, x1, y1, r, palette.WHITE):
        ctx.set_source_rgb(*palette.RUBBER)
        step = 26
        mid = (x0 + x1) / 2.0
        for i in range(0, int((x1 - x0) / step) + 4):
            # Stripes lean outwards from the middle, like a real tow truck's warning panel.
            for side in (-1, 1):
                x = mid + side * i * step
                poly(ctx, [(x, y0), (x + side * 12, y0), (x + side * (12 + (y1 - y0)), y1),
                           (x + side * (y1 - y0), y1)], 0.1)
                ctx.fill()


# --- back -------------------------------------------------------------------------------------

BACK_WIN = [(116, 160), (136, 212), (324, 212), (344, 160)]


def back_body(ctx, colour):
    # Tyres standing on the stand under the tailgate's corners, the dark underside between
    # them; the bumper runs across it, clear of the stand.
    rr(ctx, 60, 0, 398, 52, 8)
    draw.flat(ctx, draw.darker(DARK, 0.2), outline=2.5)
    draw.rod(ctx, [(64, -28), (394, -28)], 10, 5, STEEL)
    _tyre_block(ctx, 12, 94, -6, 62)
    _tyre_block(ctx, 364, 446, -6, 62)
    # Cab's back wall with its roof, behind the deck.
    rr(ctx, 92, 120, 366, 222, 26)
    paint_fill(ctx, colour)
    for x in (108, 338):
        rr(ctx, x, 216, x + 14, 223, 3)
        draw.flat(ctx, palette.ORANGE, outline=2)
    # Where the rear window goes.
    poly(ctx, BACK_WIN, 10)
    opening(ctx, 212, 160)
    # The crane behind the tailgate: turret and the boom coming towards us.
    rr(ctx, 170, 136, 290, 162, 8)
    draw.shaded(ctx, STEEL)
    # Tailgate and deck sides.
    rr(ctx, 4, 44, 454, 150, 18)
    paint_fill(ctx, colour)
    ctx.save()
    rr(ctx, 4, 44, 454, 150, 18)
    ctx.clip()
    ctx.new_path()
    ctx.rectangle(0, -100, BACK_W, 14)
    ctx.set_source_rgb(*stripe_colour(colour))
    ctx.fill()
    ctx.restore()
    rr(ctx, 0, 142, 458, 154, 6)
    draw.shaded(ctx, STEEL, outline=2.5, gloss=False)
    _chevrons(ctx, 24, 52, 434, 90, 10)
    # Boom end, foreshortened, with its pulley; the hook hangs from it, clear of the wiper.
    poly(ctx, [(206, 150), (254, 150), (246, 108), (214, 108)], 6)
    draw.shaded(ctx, METAL)
    rr(ctx, 212, 108, 248, 118, 3)
    draw.flat(ctx, palette.RUBBER, outline=2)
    pulley(ctx, 230, 110, 10, 3)
    tow_hook(ctx, 230, 110, (218, 66, 242, 84))
    # Sockets for the tail lights.
    for key in (13, 14):
        x, y = BACK_FIT[key]
        rr(ctx, x - 24, y - 28, x + 24, y + 28, 12)
        draw.flat(ctx, DARK, outline=2.5)


@picture("cars/car 4/back/1.png", BACK_W, BACK_H, "tow truck from behind, bare: cab back with a "
         "hole for the rear window, tailgate with warning stripes, the crane's hook in the middle")
def back(ctx, w, h):
    flipped(ctx, h)
    back_body(ctx, BODY)


# --- front ------------------------------------------------------------------------------------

def front_body(ctx, colour):
    # Tyres under the fenders.
    _tyre_block(ctx, 22, 88, -8, 30)
    _tyre_block(ctx, 384, 450, -8, 30)
    # The crane's frame behind the cab: two posts and a bar, the tow truck's mark.
    for x in (118, 340):
        rr(ctx, x, 120, x + 16, 194, 6)
        draw.shaded(ctx, STEEL)
    rr(ctx, 108, 184, 364, 198, 7)
    draw.shaded(ctx, METAL)
    for x in (128, 344):
        circ(ctx, x, 191, 3)
        ctx.set_source_rgb(*INK)
        ctx.fill()
    # Cab with its roof.
    rr(ctx, 96, 90, 376, 166, 24)
    paint_fill(ctx, colour)
    for x in (110, 348):
        rr(ctx, x, 160, x + 14, 167, 3)
        draw.flat(ctx, palette.ORANGE, outline=2)
    # Where the windscreen goes.
    x0, y0 = FRONT_FIT[22][0] - 110, FRONT_FIT[22][1] - 23
    rr(ctx, x0, y0, x0 + 220, y0 + 46, 12)
    opening(ctx, y0 + 46, y0)
    # Fenders, round and chunky, over the wheels.
    for a, b in ((4, 130), (342, 468)):
        poly(ctx, [(a, 2), (a, 64), (a + 20, 86), (b - 20, 86), (b, 64), (b, 2)], 18)
        paint_fill(ctx, colour)
    # Hood front with the grille: a wide smile.
    rr(ctx, 110, 2, 362, 104, 22)
    paint_fill(ctx, colour)
    rr(ctx, 140, 14, 332, 84, 20)
    draw.shaded(ctx, palette.CHROME, gloss=False)
    with filled_box(ctx, 148, 20, 324, 78, 16, DARK):
        # Bars bend upward at both ends, so the grille smiles.
        ctx.set_source_rgb(*palette.CHROME)
        ctx.set_line_width(5)
        for i in range(4):
            y = 70 - i * 13
            ctx.move_to(146, -(y + 8))
            ctx.curve_to(190, -(y - 10), 282, -(y - 10), 326, -(y + 8))
            ctx.stroke()
    # Sockets for the headlights.
    for key in (20, 21):
        x, y = FRONT_FIT[key]
        circ(ctx, x, y, 26)
        draw.flat(ctx, DARK, outline=2.5)
    # Amber turn signals on the fenders, inboard of the headlights.
    for x in (104, 368):
        rr(ctx, x - 9, 52, x + 9, 64, 5)
        draw.flat(ctx, palette.ORANGE, outline=2)


@picture("cars/car 4/front/1.png", FRONT_W, FRONT_H, "tow truck from the front, bare: cab with a "
         "hole for the windscreen, chunky fenders, a smiling chrome grille")
def front(ctx, w, h):
    flipped(ctx, h)
    front_body(ctx, BODY)


def headlight(ctx, cx, cy):
    """A big round headlight: the truck's cheerful eye."""
    circ(ctx, cx, cy, 30)
    draw.shaded(ctx, palette.CHROME, gloss=False)
    circ(ctx, cx, cy, 22)
    draw.radial(ctx, rgb("#fff3b0"), outline=2.5)
    circ(ctx, cx - 7, cy + 8, 6)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    circ(ctx, cx + 8, cy - 6, 2.5)
    ctx.fill()


def windscreen(ctx):
    """Two panes, each with a big glint, so the cab looks out with two friendly eyes."""
    cx, cy = FRONT_FIT[22]
    x0, y0 = cx - 114, cy - 27
    rr(ctx, x0, y0, x0 + 228, y0 + 54, 14)
    draw.shaded(ctx, METAL, gloss=False)
    for a in (x0 + 7, cx + 4):
        rr(ctx, a, y0 + 6, a + 103, y0 + 48, 10)
        draw.shaded(ctx, palette.GLASS, outline=2.5)
        ctx.set_source_rgba(1, 1, 1, 0.8)
        ctx.set_line_width(7)
        ctx.move_to(a + 22, -(y0 + 14))
        ctx.line_to(a + 36, -(y0 + 40))
        ctx.stroke()
        ctx.set_line_width(4)
        ctx.move_to(a + 44, -(y0 + 14))
        ctx.line_to(a + 56, -(y0 + 40))
        ctx.stroke()
    # Wipers resting at the bottom.
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(3)
    for a in (x0 + 30, cx + 26):
        ctx.move_to(a, -(y0 + 9))
        ctx.line_to(a + 60, -(y0 + 11))
        ctx.stroke()


def _front_part(key, w, h, fn):
    def draw_it(ctx, pw, ph):
        centred_on(ctx, pw, ph, *FRONT_FIT[key])
        fn(ctx)
    return draw_it


picture("cars/car 4/front/3.png", LAMP_W, LAMP_H, "tow truck headlight, right")(
    _front_part(20, LAMP_W, LAMP_H, lambda c: headlight(c, *FRONT_FIT[20])))
picture("cars/car 4/front/4.png", LAMP_W, LAMP_H, "tow truck headlight, left")(
    _front_part(21, LAMP_W, LAMP_H, lambda c: headlight(c, *FRONT_FIT[21])))
picture("cars/car 4/front/5.png", SCREEN_W, SCREEN_H, "tow truck windscreen, two panes")(
    _front_part(22, SCREEN_W, SCREEN_H, windscreen))


# --- front bumpers ----------------------------------------------------------------------------

def _bumper(n):
    def fn(ctx, w, h):
        # The bar's top reaches over the fenders' lower edge; the lip goes on behind the lift.
        designs.tyres_under_front_bumper(ctx, w, h, BUMPER_BOX - 9, 66, 6)
        designs.bumper(ctx, 3, 3, w - 6, BUMPER_BOX, n, "front", bolts=False)
        # Tow eyes: the tow truck's own touch on every design, and design 1's bolts.
        ey = 3 + BUMPER_BOX * 0.43
        for x in (w * 0.2, w * 0.8):
            draw.circle(ctx, x, ey, 6)
            draw.flat(ctx, palette.CHROME, outline=2.5)
            draw.circle(ctx, x, ey, 2.2)
            ctx.set_source_rgb(*INK)
            ctx.fill()
    return fn


def tow_truck_front(ctx, x, y, w, h):
    """The small tow truck of the front bumper icons: a narrow amber cab over the wide body,
    the chrome grille between the headlights."""
    def grille(c, x, y, w, h):
        cx, cy = x + w / 2, y + h * designs.MINI_LAMPS
        draw.rounded_rect(c, cx - w * 0.2, cy - h * 0.17, w * 0.4, h * 0.3, 4)
        draw.shaded(c, palette.CHROME, outline=2.0, gloss=False)
        for i in range(3):
            gy = cy - h * 0.09 + i * h * 0.07
            c.move_to(cx - w * 0.13, gy)
            c.line_to(cx + w * 0.13, gy)
        c.set_source_rgb(*DARK)
        c.set_line_width(2)
        c.stroke()

    designs.mini_car(ctx, x, y, w, h, BODY, "front", cab=0.62, stripe=stripe_colour(BODY), nose=grille)


def _bumper_icon(n):
    def fn(ctx, w, h):
        designs.bumper_card(ctx, w, h, n, "front", tow_truck_front)
    return fn


for _n in range(1, 11):
    picture(f"bumpers/bumpers 4/{_n}.png", BUMPER_W, BUMPER_H,
            f"tow truck front bumper, design {_n}", swap="car 4 front bumpers")(_bumper(_n))
    picture(f"bumpers/bumpers 4/grid/{_n}.png", ICON_W, ICON_H,
            f"tray icon: tow truck front bumper, design {_n}, on a small tow truck", kind=ICON)(_bumper_icon(_n))


# --- previews ---------------------------------------------------------------------------------

@preview("car4-back", 600, 380, "tow truck back body with car 1's back parts at their fitted "
         "places and the roof light")
def preview_back(ctx, load):
    _back(ctx, load, 1, 1)


def _back(ctx, load, bumper, light):
    body = load("cars/car 4/back/1.png")
    ox, oy = 70, 320
    ctx.set_source_surface(body, ox, oy - BACK_H)
    ctx.paint()
    parts = {12: "cars/car 1/back 1/2.png", 13: "cars/car 1/back 1/3.png",
             14: "cars/car 1/back 1/4.png", 15: f"cars/car 1/back 1/back bumpers/{bumper}.png",
             16: "cars/car 1/back 1/6.png", 17: f"cars/car 1/front/roters/{light}.png"}
    for key in sorted(parts):
        surf = try_load(load, parts[key]) or try_load(load, parts[key].replace(
            f"back bumpers/{bumper}", "5").replace(f"front/roters/{light}", "back 1/7"))
        if surf:
            child(ctx, body, ox, oy, surf, *BACK_FIT[key])


for _n in range(1, 11):
    preview(f"car4-back-design-{_n}", 600, 380, f"tow truck back with back bumper and roof "
            f"light design {_n}")(lambda ctx, load, n=_n: _back(ctx, load, n, n))


def _front(ctx, load, n):
    body = load("cars/car 4/front/1.png")
    ox, oy = 70, 300
    ctx.set_source_surface(body, ox, oy - FRONT_H)
    ctx.paint()
    parts = {19: f"bumpers/bumpers 4/{n}.png", 20: "cars/car 4/front/3.png",
             21: "cars/car 4/front/4.png", 22: "cars/car 4/front/5.png"}
    for key in sorted(parts):
        child(ctx, body, ox, oy, load(parts[key]), *FRONT_FIT[key])
    light = try_load(load, f"cars/car 1/front/roters/{n}.png")
    if light:
        child(ctx, body, ox, oy, light, *FRONT_ROOF_LIGHT)


@preview("car4-front", 620, 380, "tow truck front body with every front part and the roof light")
def preview_front(ctx, load):
    _front(ctx, load, 1)


for _n in range(1, 11):
    preview(f"car4-front-design-{_n}", 620, 380, f"tow truck front with bumper and roof light "
            f"design {_n}")(lambda ctx, load, n=_n: _front(ctx, load, n))


@preview("car4-front-bare", 620, 380, "tow truck front body alone")
def preview_front_bare(ctx, load):
    body = load("cars/car 4/front/1.png")
    ctx.set_source_surface(body, 70, 300 - FRONT_H)
    ctx.paint()


@preview("car4-back-bare", 600, 380, "tow truck back body alone")
def preview_back_bare(ctx, load):
    body = load("cars/car 4/back/1.png")
    ctx.set_source_surface(body, 70, 320 - BACK_H)
    ctx.paint()


@preview("car4-bumper-icons", 900, 120, "the ten front bumper tray icons")
def preview_icons(ctx, load):
    for i in range(10):
        ctx.set_source_surface(load(f"bumpers/bumpers 4/grid/{i + 1}.png"), 8 + i * 88, 16)
        ctx.paint()
