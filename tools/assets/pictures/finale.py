"""The finale drive: two scrolling streets, their skies and decorations, the buttons, the helicopter
and the roof light the finished car flashes.

The roof light frames "roter-2/roter-*.png" are 120 x 64: the beacon stands on a base line 12
points below the picture's centre (the car's roof), with a short foot reaching 6 points lower.

The street strips are 2874 x 640. The scene puts the copy 4310 points right of the strip's
centre, so its left edge is 2873 in, and jumps the strip back by 4790 points every 958 frames:
the jump lands from the copy's point 1917 onto the strip's point 0. So every strip is three
segments A B A, A 958 wide, B 959, the second A from 1917 on: A tiles with itself, and the
copy's second A is what the strip's first A looks like at the jump. The scene's decorations on
A (at x < 958) ride only on the first A; the second carries them painted in, as they look at
the jump. The cycle is 15.97 s at 60 frames a second (and at 30 or 120, 32 or 8 s), so the
arrow sign's 1 s flash is in its second half (2.png) and the window light's 2 s blink has just
faded in, drifting only 2 frames a cycle; the neon cup's 1.5 s blink falls anywhere, so it is
painted at half its fade and the jump changes it by half a blink at most. The skies (2920 x 260, centred on y 514) repeat the same
way, their stars clear of the line where the copy's sky starts over the strip's. Everything
above y 390 of a strip is transparent: the sky is seen there.
"""

import math
import random

import cairo

from gbart import draw, palette
from gbart.draw import INK, up
from gbart.previews import try_load
from gbart.registry import picture, preview
from pictures.frontend import bush, enter, flower, mirror, paint, put, tree
from pictures.frontend_select import sky_cloud

ROOF_LIGHT = (120, 64)
ROOF_BASE = 12          # the beacon's base, below the picture's centre

STRIP_W, STRIP_H = 2874, 640
SEG = 958               # segment A of the strip; A B A
REPEAT = 4790 - 2873    # the jump back less the copy's left edge: where the second A starts
SKY_W, SKY_H = 2920, 260


# --- the roof light on the finished car -------------------------------------------------------

def _roof_light(ctx, w, h, lit):
    cx = w / 2
    base = h / 2 + ROOF_BASE
    colours = {"red": palette.RED, "blue": palette.BLUE}
    c = colours[lit]
    # glow of the lit half
    gx = cx - 24 if lit == "red" else cx + 24
    g = cairo.RadialGradient(gx, base - 14, 0, gx, base - 14, 1)
    g.add_color_stop_rgba(0.0, *draw.lighter(c, 0.6), 0.9)
    g.add_color_stop_rgba(0.35, *c, 0.45)
    g.add_color_stop_rgba(1.0, *c, 0.0)
    ctx.save()
    ctx.translate(gx, base - 14)
    ctx.scale(36, 30)
    ctx.translate(-gx, -(base - 14))
    ctx.set_source(g)
    draw.circle(ctx, gx, base - 14, 1)
    ctx.fill()
    ctx.restore()
    # foot and base
    draw.rounded_rect(ctx, cx - 30, base - 2, 60, 8, 3)
    draw.flat(ctx, palette.STEEL, outline=2)
    draw.rounded_rect(ctx, cx - 44, base - 8, 88, 10, 5)
    draw.shaded(ctx, palette.CHROME, outline=2.5, gloss=False)
    # the bar: red half, middle, blue half
    top = base - 28
    for side, col in ((-1, "red"), (1, "blue")):
        x0 = cx - 42 if side < 0 else cx + 6
        draw.rounded_rect(ctx, x0, top, 36, 22, 10)
        base_c = colours[col]
        colour = draw.lighter(base_c, 0.35) if lit == col else draw.darker(base_c, 0.28)
        draw.radial(ctx, colour, outline=2.5)
        if lit == col:
            draw.ellipse(ctx, x0 + 12, top + 7, 8, 4)
            ctx.set_source_rgba(1, 1, 1, 0.85)
            ctx.fill()
    draw.rounded_rect(ctx, cx - 8, top + 3, 16, 17, 5)
    draw.shaded(ctx, palette.CHROME, outline=2)


@picture("roter-2/roter-1.png", *ROOF_LIGHT, "finale: the car's roof light, red side lit", swap="finale roof light")
def roof_light_1(ctx, w, h):
    _roof_light(ctx, w, h, "red")


@picture("roter-2/roter-2.png", *ROOF_LIGHT, "finale: the car's roof light, blue side lit", swap="finale roof light")
def roof_light_2(ctx, w, h):
    _roof_light(ctx, w, h, "blue")


# --- street building blocks (cairo coordinates; `base` is the y-up top of the sidewalk) ---------

ROAD_TOP = 132
KERB_TOP = 146
WALK_TOP = 196


def stamp(ctx, fn, w, h, cx, cy, frame_h=STRIP_H, alpha=1.0):
    """Draws a picture's drawing where the game places that picture (centre, y up)."""
    ctx.save()
    ctx.translate(cx - w / 2, frame_h - cy - h / 2)
    ctx.rectangle(0, 0, w, h)
    ctx.clip()
    if alpha < 1:
        ctx.push_group()
    fn(ctx, w, h)
    if alpha < 1:
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(alpha)
    ctx.restore()


def _street(ctx, x0, night, seg=SEG):
    """Road, kerb and sidewalk across one segment, seg wide."""
    H = STRIP_H
    Y = lambda y: up(H, y)  # noqa: E731
    road = (draw.rgb("#4a4f66"), draw.rgb("#353a50")) if night else (draw.rgb("#6d7488"), draw.rgb("#555b70"))
    g = cairo.LinearGradient(0, Y(ROAD_TOP), 0, H)
    g.add_color_stop_rgb(0, *road[0])
    g.add_color_stop_rgb(1, *road[1])
    ctx.rectangle(x0 - 2, Y(ROAD_TOP), seg + 4, ROAD_TOP + 2)
    ctx.set_source(g)
    ctx.fill()
    dash = seg / 8.0
    for i in range(8):
        draw.rounded_rect(ctx, x0 + i * dash + 20, Y(104), dash * 0.5, 9, 4.5)
    ctx.set_source_rgb(*(draw.rgb("#ffe27a") if night else draw.rgb("#fff3b0")))
    ctx.fill()
    # kerb
    ctx.rectangle(x0 - 2, Y(KERB_TOP), seg + 4, KERB_TOP - ROAD_TOP)
    ctx.set_source_rgb(*(draw.rgb("#9a97b8") if night else draw.rgb("#e8e4f2")))
    ctx.fill()
    for i in range(16):
        ctx.rectangle(x0 + i * seg / 16.0, Y(KERB_TOP), seg / 32.0, KERB_TOP - ROAD_TOP)
    ctx.set_source_rgba(*palette.RED, 0.55 if night else 0.8)
    ctx.fill()
    # sidewalk
    walk = (draw.rgb("#8c7fb0"), draw.rgb("#7a6e9e")) if night else (draw.rgb("#f3d9b5"), draw.rgb("#e3c49c"))
    g = cairo.LinearGradient(0, Y(WALK_TOP), 0, Y(KERB_TOP))
    g.add_color_stop_rgb(0, *walk[1])
    g.add_color_stop_rgb(1, *walk[0])
    ctx.rectangle(x0 - 2, Y(WALK_TOP), seg + 4, WALK_TOP - KERB_TOP)
    ctx.set_source(g)
    ctx.fill()
    for i in range(16):
        x = x0 + i * seg / 16.0
        ctx.move_to(x, Y(WALK_TOP))
        ctx.line_to(x - 14, Y(KERB_TOP))
    ctx.move_to(x0 - 2, Y((WALK_TOP + KERB_TOP) / 2))
    ctx.line_to(x0 + seg + 2, Y((WALK_TOP + KERB_TOP) / 2))
    ctx.set_source_rgba(*INK, 0.22)
    ctx.set_line_width(2)
    ctx.stroke()
    for y in (ROAD_TOP, KERB_TOP, WALK_TOP):
        ctx.move_to(x0 - 2, Y(y))
        ctx.line_to(x0 + seg + 2, Y(y))
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.5)
    ctx.stroke()


def _far_city(ctx, x0, seed, night, seg=SEG):
    """Pale far buildings, at least up to y 400, so the strip is opaque below the sky."""
    H = STRIP_H
    rnd = random.Random(seed)
    colour = draw.rgb("#6b5fa8") if night else draw.rgb("#bfe3f5")
    x = x0
    while x < x0 + seg - 1:
        bw = min(rnd.uniform(60, 120), x0 + seg - x)
        if x0 + seg - (x + bw) < 40:
            bw = x0 + seg - x
        top = rnd.uniform(408, 470)
        draw.rounded_rect(ctx, x, up(H, top), bw, top - WALK_TOP + 10, 6)
        draw.flat(ctx, colour, outline=2.0, ink=draw.mix(INK, colour, 0.4))
        for wy in range(int(top) - 26, WALK_TOP + 20, -30):
            for wx in range(int(x + 12), int(x + bw - 18), 24):
                if rnd.random() < (0.45 if night else 0.9):
                    ctx.rectangle(wx, up(H, wy), 10, 14)
        if night:
            ctx.set_source_rgba(*draw.rgb("#ffe27a"), 0.7)
        else:
            ctx.set_source_rgba(1, 1, 1, 0.6)
        ctx.fill()
        x += bw


def _windows(ctx, x, w, y_top, y_bottom, lit, seed, cols=None, night=False, frame=palette.WHITE):
    H = STRIP_H
    rnd = random.Random(seed)
    cols = cols or max(1, int((w - 20) / 46))
    ww = (w - 20 - (cols - 1) * 16) / cols
    y = y_top - 16
    while y - 44 >= y_bottom:
        for i in range(cols):
            wx = x + 10 + i * (ww + 16)
            draw.rounded_rect(ctx, wx, up(H, y), ww, 44, 8)
            on = night and rnd.random() < lit
            if on:
                draw.flat(ctx, draw.rgb("#ffd95e"), outline=2.5)
            else:
                draw.shaded(ctx, draw.rgb("#48528a") if night else palette.GLASS, outline=2.5)
            ctx.move_to(wx + ww / 2, up(H, y))
            ctx.line_to(wx + ww / 2, up(H, y - 44))
            ctx.set_source_rgba(*frame, 0.8)
            ctx.set_line_width(2.5)
            ctx.stroke()
        y -= 64


def _house(ctx, x, w, top, colour, roof="flat", night=False, seed="house", lit=0.6, door=True,
           roof_colour=None, win_bottom=WALK_TOP + 80):
    """A town house standing on the sidewalk, from x to x + w, its wall up to `top` (y up)."""
    H = STRIP_H
    Y = lambda y: up(H, y)  # noqa: E731
    roof_colour = roof_colour or draw.darker(colour, 0.3)
    if night:
        colour = draw.mix(colour, draw.rgb("#3b3a7a"), 0.45)
        roof_colour = draw.mix(roof_colour, draw.rgb("#2b2a60"), 0.45)
    if roof == "gable":
        draw.smooth_polygon(ctx, [(x - 10, Y(top - 4)), (x + w / 2, Y(top + w * 0.36)), (x + w + 10, Y(top - 4))], 8)
        draw.shaded(ctx, roof_colour, outline=3, gloss=False)
    elif roof == "round":
        ctx.new_path()
        ctx.arc(x + w / 2, Y(top - 6), w / 2 + 6, math.pi, 2 * math.pi)
        ctx.close_path()
        draw.shaded(ctx, roof_colour, outline=3, gloss=False)
    ctx.rectangle(x, Y(top), w, top - WALK_TOP)
    draw.shaded(ctx, colour, outline=3, gloss=False, shade=0.16)
    if roof == "flat":
        draw.rounded_rect(ctx, x - 8, Y(top + 10), w + 16, 16, 5)
        draw.shaded(ctx, roof_colour, outline=3, gloss=False)
    _windows(ctx, x, w, top - 8, win_bottom, lit, seed, night=night)
    if door:
        dw = 40
        dx = x + w / 2 - dw / 2
        draw.rounded_rect(ctx, dx, Y(WALK_TOP + 70), dw, 70, 10)
        draw.shaded(ctx, palette.BROWN if not night else draw.mix(palette.BROWN, INK, 0.3), outline=2.5,
                    gloss=False)
        draw.circle(ctx, dx + dw - 9, Y(WALK_TOP + 34), 3)
        ctx.set_source_rgb(*palette.YELLOW)
        ctx.fill()


def _lamp(ctx, x, night, h=170):
    H = STRIP_H
    Y = lambda y: up(H, y)  # noqa: E731
    base = WALK_TOP - 20
    draw.rounded_rect(ctx, x - 5, Y(base + h), 10, h, 4)
    draw.shaded(ctx, palette.NAVY, outline=2.5, gloss=False)
    draw.rounded_rect(ctx, x - 11, Y(base + 14), 22, 16, 5)
    draw.shaded(ctx, palette.NAVY, outline=2.5, gloss=False)
    if night:
        g = cairo.RadialGradient(x, Y(base + h + 8), 2, x, Y(base + h + 8), 46)
        g.add_color_stop_rgba(0, 1, 0.93, 0.6, 0.8)
        g.add_color_stop_rgba(1, 1, 0.93, 0.6, 0)
        ctx.set_source(g)
        draw.circle(ctx, x, Y(base + h + 8), 46)
        ctx.fill()
    draw.rounded_rect(ctx, x - 12, Y(base + h + 22), 24, 24, 8)
    draw.radial(ctx, draw.rgb("#fff0a0") if night else draw.rgb("#f4f1e0"), outline=2.5)
    draw.rounded_rect(ctx, x - 15, Y(base + h + 26), 30, 7, 3)
    draw.shaded(ctx, palette.NAVY, outline=2.5, gloss=False)


def _hedge(ctx, x, w, night, seed):
    H = STRIP_H
    colour = draw.mix(palette.GREEN, draw.rgb("#2b2a60"), 0.45) if night else palette.GREEN
    for i in range(int(w / 60)):
        bush(ctx, x + 30 + i * 60, up(H, WALK_TOP - 2), 70, 40, colour,
             berries=None if night else palette.PINK, seed=f"{seed} {i}")


# --- the first street (cars 2 and 4): an evening street with a cafe ----------------------------

NEON_PINK = draw.rgb("#ff6fb5")
NEON_CYAN = draw.rgb("#6ff3ff")
WARM = draw.rgb("#ffd95e")

SIGN = (150, 90)
SIGN_AT = (82.81683, 472.00006)
CAFE_FRONT = (260, 240)
CAFE_FRONT_AT = (719.9999, 322.00006)
CAFE_GLOW = (240, 200)
CAFE_GLOW_AT = (723.3802, 310.00006)
CUP = (110, 110)
CUP_AT = (316.05627, 468.00006)
STAR_AT = (1443.3801, 504.00006)


def _arrow_path(ctx, w, h):
    draw.smooth_polygon(ctx, [(6, 22), (104, 22), (104, 6), (146, 45), (104, 84), (104, 68), (6, 68)], 9)


def _arrow_bulbs(w, h):
    pts = [(18 + i * 14.5, 30) for i in range(7)] + [(18 + i * 14.5, 60) for i in range(7)]
    pts += [(116, 26), (128, 38), (128, 52), (116, 64)]
    return pts


def _sign(ctx, w, h, lit):
    """The cafe's arrow sign; lit is 0 (all bulbs off), 1 or 2 (every other bulb on)."""
    _arrow_path(ctx, w, h)
    draw.shaded(ctx, palette.RED, outline=3)
    draw.smooth_polygon(ctx, [(14, 34), (98, 34), (98, 24), (126, 45), (98, 66), (98, 56), (14, 56)], 5)
    draw.flat(ctx, draw.darker(palette.RED, 0.35) if not lit else draw.rgb("#ffb3d1"), outline=2)
    for i, (bx, by) in enumerate(_arrow_bulbs(w, h)):
        on = lit and (i % 2 == lit - 1)
        draw.circle(ctx, bx, by, 4.2)
        if on:
            g = cairo.RadialGradient(bx, by, 0, bx, by, 8)
            g.add_color_stop_rgba(0, 1, 1, 0.85, 1)
            g.add_color_stop_rgba(1, 1, 0.85, 0.3, 0)
            draw.flat(ctx, draw.rgb("#fff4a8"), outline=1.5)
        else:
            draw.flat(ctx, draw.rgb("#b58a6a"), outline=1.5)


for _lit, _which in ((1, "first"), (2, "other")):
    picture(f"last scene/cafe/{_lit}.png", *SIGN, f"finale, evening street: the cafe's arrow sign, {_which} "
            "bulbs lit", swap="cafe arrow")(lambda ctx, w, h, lit=_lit: _sign(ctx, w, h, lit))


def _cafe_front(ctx, w, h):
    Y = lambda y: up(h, y)  # noqa: E731
    ctx.rectangle(4, Y(214), w - 8, 210)
    draw.shaded(ctx, draw.rgb("#c98b52"), outline=3, gloss=False, shade=0.2)
    # big window with tables and cups
    draw.rounded_rect(ctx, 24, Y(150), 146, 110, 10)
    draw.flat(ctx, draw.rgb("#6a4f6e"), outline=3)
    for tx in (60, 130):
        draw.rounded_rect(ctx, tx - 22, Y(76), 44, 8, 3)
        ctx.rectangle(tx - 3, Y(70), 6, 28)
        ctx.set_source_rgb(*INK)
        ctx.fill()
        draw.rounded_rect(ctx, tx - 8, Y(90), 16, 14, 4)
        ctx.set_source_rgb(*palette.WHITE)
        ctx.fill()
    ctx.move_to(97, Y(150))
    ctx.line_to(97, Y(40))
    ctx.set_source_rgb(*palette.CREAM)
    ctx.set_line_width(4)
    ctx.stroke()
    # door with a round window
    draw.rounded_rect(ctx, 188, Y(154), 54, 146, 12)
    draw.shaded(ctx, palette.TEAL, outline=3, gloss=False)
    draw.circle(ctx, 215, Y(116), 17)
    draw.flat(ctx, draw.rgb("#6a4f6e"), outline=2.5)
    draw.circle(ctx, 232, Y(70), 4)
    ctx.set_source_rgb(*palette.YELLOW)
    ctx.fill()
    # window box with flowers
    draw.rounded_rect(ctx, 18, Y(40), 158, 20, 6)
    draw.shaded(ctx, palette.GREEN, outline=2.5, gloss=False)
    for i, c in enumerate((palette.PINK, palette.YELLOW, palette.RED, palette.PINK, palette.YELLOW, palette.RED)):
        flower(ctx, 30 + i * 27, Y(44), 8, c)
    # striped, scalloped awning
    top, bottom = 232, 166
    ctx.new_path()
    ctx.move_to(0, Y(top))
    ctx.line_to(w, Y(top))
    ctx.line_to(w, Y(bottom))
    n = 9
    sw = w / n
    for i in range(n, 0, -1):
        ctx.arc(i * sw - sw / 2, Y(bottom), sw / 2, 0, math.pi)
    ctx.close_path()
    _striped(ctx, [i * sw for i in range(n)], sw, h, (palette.RED, palette.CREAM),
             shade=(Y(top), Y(bottom - sw / 2)))
    # a coffee cup badge on the awning
    draw.circle(ctx, w / 2, Y(208), 20)
    draw.shaded(ctx, palette.CREAM, outline=2.5)
    _cup_shape(ctx, w / 2, Y(206), 20)
    draw.flat(ctx, palette.BROWN, outline=2)


def _striped(ctx, xs, sw, h, colours, shade=None):
    """Fills the current path (consumed) with upright stripes sw wide at xs, the two colours
    in turn, shaded down from y0 to y1 of `shade` if given, and outlines it: an awning."""
    path = ctx.copy_path()
    ctx.save()
    ctx.clip()
    for i, x in enumerate(xs):
        ctx.rectangle(x, 0, sw, h)
        ctx.set_source_rgb(*colours[i % 2])
        ctx.fill()
    if shade:
        g = cairo.LinearGradient(0, shade[0], 0, shade[1])
        g.add_color_stop_rgba(0, 1, 1, 1, 0.3)
        g.add_color_stop_rgba(1, 0, 0, 0, 0.15)
        ctx.set_source(g)
        ctx.paint()
    ctx.restore()
    ctx.append_path(path)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(3)
    ctx.stroke()


def _cup_shape(ctx, cx, cy, s):
    ctx.new_path()
    ctx.move_to(cx - s * 0.5, cy - s * 0.35)
    ctx.line_to(cx + s * 0.4, cy - s * 0.35)
    ctx.curve_to(cx + s * 0.4, cy + s * 0.3, cx + s * 0.2, cy + s * 0.45, cx - s * 0.05, cy + s * 0.45)
    ctx.curve_to(cx - s * 0.3, cy + s * 0.45, cx - s * 0.5, cy + s * 0.3, cx - s * 0.5, cy - s * 0.35)
    ctx.close_path()
    ctx.new_sub_path()
    ctx.arc(cx + s * 0.45, cy - s * 0.02, s * 0.17, 0, 2 * math.pi)


@picture("last scene/cafe/02.png", *CAFE_FRONT, "finale, evening street: the cafe's front with its "
         "striped awning, window and door")
def cafe_front(ctx, w, h):
    _cafe_front(ctx, w, h)


@picture("last scene/cafe/01.png", *CAFE_GLOW, "finale, evening street: warm light in the cafe's window "
         "and door and a string of bulbs (fades in and out over the front)")
def cafe_glow(ctx, w, h):
    # the front's features, in this picture's coordinates
    ox = CAFE_GLOW_AT[0] - CAFE_GLOW[0] / 2 - (CAFE_FRONT_AT[0] - CAFE_FRONT[0] / 2)
    oy = CAFE_GLOW_AT[1] - CAFE_GLOW[1] / 2 - (CAFE_FRONT_AT[1] - CAFE_FRONT[1] / 2)
    Y = lambda y: up(h, y - oy)  # noqa: E731
    X = lambda x: x - ox  # noqa: E731
    g = cairo.LinearGradient(0, Y(150), 0, Y(40))
    g.add_color_stop_rgba(0, 1, 0.92, 0.55, 0.95)
    g.add_color_stop_rgba(1, 1, 0.75, 0.35, 0.95)
    draw.rounded_rect(ctx, X(24) + 1.5, Y(150) + 1.5, 143, 107, 9)
    ctx.set_source(g)
    ctx.fill()
    for tx in (60, 130):
        draw.rounded_rect(ctx, X(tx - 22), Y(76), 44, 8, 3)
        ctx.rectangle(X(tx - 3), Y(70), 6, 28)
        ctx.set_source_rgba(*draw.rgb("#8a4f3a"), 0.9)
        ctx.fill()
        draw.rounded_rect(ctx, X(tx - 8), Y(90), 16, 14, 4)
        ctx.set_source_rgb(*palette.WHITE)
        ctx.fill()
    ctx.move_to(X(97), Y(150))
    ctx.line_to(X(97), Y(40))
    ctx.set_source_rgb(*palette.CREAM)
    ctx.set_line_width(4)
    ctx.stroke()
    draw.rounded_rect(ctx, X(24), Y(150), 146, 110, 10)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(3)
    ctx.stroke()
    draw.circle(ctx, X(215), Y(116), 15.5)
    ctx.set_source_rgba(1, 0.88, 0.5, 0.95)
    ctx.fill()
    # bulbs along the awning's edge
    ctx.move_to(X(8), Y(160))
    for i in range(1, 9):
        ctx.curve_to(X(8 + i * 27.5 - 18), Y(148), X(8 + i * 27.5 - 9), Y(148), X(8 + i * 27.5), Y(160))
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(1.5)
    ctx.stroke()
    for i in range(8):
        bx, by = X(8 + i * 27.5 + 13.75), Y(151)
        draw.glow(ctx, bx, by, 10, 0.8)
        draw.circle(ctx, bx, by, 4.5)
        draw.flat(ctx, [palette.YELLOW, palette.PINK, palette.TEAL][i % 3], outline=1.5)


def _cup_sign(ctx, w, h, lit):
    Y = lambda y: up(h, y)  # noqa: E731
    # stand
    for lx in (30, 80):
        ctx.move_to(lx, Y(0))
        ctx.line_to(lx, Y(22))
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(5)
    ctx.stroke()
    draw.rounded_rect(ctx, 10, Y(100), 90, 80, 18)
    draw.shaded(ctx, draw.rgb("#3a2f63"), outline=3, gloss=False)
    tube = NEON_PINK if lit else draw.rgb("#8f7fa8")
    steam = NEON_CYAN if lit else draw.rgb("#8f7fa8")
    if lit:
        ctx.save()
        _cup_shape(ctx, 52, Y(50), 50)
        ctx.set_source_rgba(*NEON_PINK, 0.35)
        ctx.set_line_width(12)
        ctx.stroke()
        ctx.restore()
    _cup_shape(ctx, 52, Y(50), 50)
    ctx.set_source_rgb(*tube)
    ctx.set_line_width(4.5)
    ctx.stroke()
    for sx in (40, 56):
        for width, a in (((10, 0.35), (4, 1.0)) if lit else ((4, 1.0),)):
            ctx.move_to(sx, Y(72))
            ctx.curve_to(sx - 7, Y(78), sx + 7, Y(84), sx, Y(92))
            ctx.set_source_rgba(*steam, a)
            ctx.set_line_width(width)
            ctx.stroke()


@picture("last scene/cafe/3.png", *CUP, "finale, evening street: a glowing coffee-cup sign on a roof "
         "(fades out and in)")
def cafe_cup_sign(ctx, w, h):
    _cup_sign(ctx, w, h, True)


@picture("last scene/star.png", 60, 60, "finale, evening street: a big twinkling star in the sky")
def evening_star(ctx, w, h):
    cx, cy = w / 2, h / 2
    g = cairo.RadialGradient(cx, cy, 2, cx, cy, 30)
    g.add_color_stop_rgba(0, 1, 0.95, 0.6, 0.75)
    g.add_color_stop_rgba(1, 1, 0.95, 0.6, 0)
    ctx.set_source(g)
    ctx.paint()
    draw.star(ctx, cx, cy, 20, 9, roundness=0.35)
    draw.shaded(ctx, palette.YELLOW, outline=2.5)
    for a in range(4):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(a * math.pi / 2 + math.pi / 4)
        ctx.move_to(22, 0)
        ctx.line_to(28, 0)
        ctx.restore()
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.set_line_width(2.5)
    ctx.stroke()


def _sky_stars(ctx, w, h, seed):
    rnd = random.Random(seed)
    # Off the tiles' first and last 10 points: the copy's sky starts over the strip's at the
    # strip's sky point 2873 (956 into the tile from 1917), showing its own point 0 there.
    stars = [(rnd.uniform(10, SEG - 12), rnd.uniform(8, 150), rnd.uniform(2.5, 6)) for _ in range(22)]
    for start in (-SEG, 0, SEG, REPEAT, REPEAT + SEG):
        for x, y, r in stars:
            sx = x + start
            draw.star(ctx, sx, y, r, r * 0.32, points=4, roundness=0.3)
            ctx.set_source_rgba(1, 0.96, 0.8, 0.9)
            ctx.fill()


@picture("last scene/sky.png", SKY_W, SKY_H, "finale, evening street: the sky, deep blue to pink, "
         "with little stars repeating every 958 points")
def evening_sky(ctx, w, h):
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *draw.rgb("#24307e"))
    g.add_color_stop_rgb(0.55, *draw.rgb("#7a5cc4"))
    g.add_color_stop_rgb(1, *draw.rgb("#f59fbd"))
    ctx.set_source(g)
    ctx.paint()
    _sky_stars(ctx, w, h, "evening stars")


def _evening_segment(ctx, x0, kind):
    H = STRIP_H
    Y = lambda y: up(H, y)  # noqa: E731
    seg = SEG if kind == "A" else REPEAT - SEG
    _far_city(ctx, x0, f"evening far {kind}", True, seg)
    if kind == "A":
        # the arrow sign's pole and the sign at rest
        draw.rounded_rect(ctx, x0 + SIGN_AT[0] - 6, Y(SIGN_AT[1] - 30), 12, SIGN_AT[1] - 30 - WALK_TOP + 10, 5)
        draw.shaded(ctx, palette.NAVY, outline=2.5, gloss=False)
        _hedge(ctx, x0 + 10, 130, True, f"evening hedge {kind}")
        _house(ctx, x0 + 170, 250, 404, draw.rgb("#4fb6ec"), night=True, seed=f"ev house 1 {kind}")
        draw.rounded_rect(ctx, x0 + 330, Y(404 + 30), 30, 30, 4)
        draw.shaded(ctx, draw.rgb("#5a5c8e"), outline=2.5, gloss=False)
        _lamp(ctx, x0 + 490, True)
        # the cafe's house: its ground floor is the cafe front
        _house(ctx, x0 + 556, 328, 500, draw.rgb("#ff9f40"), roof="gable", night=True,
               seed=f"ev house 2 {kind}", door=False, win_bottom=CAFE_FRONT_AT[1] + CAFE_FRONT[1] / 2 + 4)
        _lamp(ctx, x0 + 916, True)
        stamp(ctx, lambda c, w, h: _sign(c, w, h, 0), *SIGN, x0 + SIGN_AT[0], SIGN_AT[1])
        stamp(ctx, lambda c, w, h: _cup_sign(c, w, h, False), *CUP, x0 + CUP_AT[0], CUP_AT[1])
        stamp(ctx, _cafe_front, *CAFE_FRONT, x0 + CAFE_FRONT_AT[0], CAFE_FRONT_AT[1])
        if x0 == REPEAT:
            # the scene's own pictures over it, as they are at the jump
            stamp(ctx, lambda c, w, h: _sign(c, w, h, 2), *SIGN, x0 + SIGN_AT[0], SIGN_AT[1])
            stamp(ctx, lambda c, w, h: _cup_sign(c, w, h, True), *CUP, x0 + CUP_AT[0], CUP_AT[1], alpha=0.5)
            stamp(ctx, cafe_glow, *CAFE_GLOW, x0 + CAFE_GLOW_AT[0], CAFE_GLOW_AT[1])
    else:
        _house(ctx, x0 + 30, 220, 430, draw.rgb("#ff7eb6"), roof="gable", night=True, seed="ev house 3")
        # a little park under the star
        _lamp(ctx, x0 + 300, True)
        for tx, th in ((370, 200), (470, 170), (560, 210), (650, 180)):
            tree(ctx, x0 + tx, Y(WALK_TOP + 4), th, draw.mix(palette.GREEN, draw.rgb("#2b2a60"), 0.4),
                 trunk=draw.mix(palette.WOOD, draw.rgb("#2b2a60"), 0.35), seed=f"ev tree {tx}")
        draw.rounded_rect(ctx, x0 + 430, Y(WALK_TOP + 36), 90, 12, 5)
        draw.shaded(ctx, draw.mix(palette.WOOD, INK, 0.3), outline=2.5, gloss=False)
        for bx in (x0 + 438, x0 + 504):
            ctx.rectangle(bx, Y(WALK_TOP + 24), 8, 24)
        ctx.set_source_rgb(*INK)
        ctx.fill()
        _lamp(ctx, x0 + 720, True)
        _house(ctx, x0 + 760, 170, 420, draw.rgb("#a8e05f"), roof="round", night=True, seed="ev house 4")
    _street(ctx, x0, True, seg)


@picture("last scene/bg.png", STRIP_W, STRIP_H, "finale for cars 2 and 4: an evening street with "
         "houses, lamps, a park and the cafe (three segments A B A; transparent sky)")
def evening_strip(ctx, w, h):
    _strip_segments(ctx, w, h, _evening_segment)


def _strip_segments(ctx, w, h, segment):
    """A strip of segments A B A, each clipped to its own width (the last to the strip's end)."""
    for x0, kind, x1 in ((0, "A", SEG), (SEG, "B", REPEAT), (REPEAT, "A", w)):
        ctx.save()
        ctx.rectangle(x0, 0, x1 - x0, h)
        ctx.clip()
        segment(ctx, x0, kind)
        ctx.restore()


# --- the second street (cars 1 and 3): a sunny street --------------------------------------------

CLOUD = (230, 110)
CLOUD_AT = (288.16913, 518.00006)
CART = (200, 180)
CART_AT = (1237.4645, 270.00006)


@picture("last scene 2/4.png", *CART, "finale, sunny street: an ice-cream cart with a striped umbrella "
         "on the sidewalk")
def ice_cream_cart(ctx, w, h):
    Y = lambda y: up(h, y)  # noqa: E731
    draw.soft_shadow(ctx, 100, Y(8), 80, 8, 0.3)
    # umbrella pole and canopy
    ctx.rectangle(97, Y(160), 6, 80)
    ctx.set_source_rgb(*INK)
    ctx.fill()
    ctx.new_path()
    ctx.move_to(20, Y(132))
    ctx.curve_to(30, Y(176), 170, Y(176), 180, Y(132))
    for i in range(6, 0, -1):
        x1 = 20 + (i - 1) * 160 / 6
        ctx.curve_to(20 + i * 160 / 6 - 6, Y(124), x1 + 6, Y(124), x1, Y(132))
    ctx.close_path()
    _striped(ctx, [20 + i * 160 / 6 for i in range(6)], 160 / 6, h, (palette.PINK, palette.WHITE))
    draw.circle(ctx, 100, Y(172), 6)
    draw.radial(ctx, palette.YELLOW, outline=2)
    # cart box
    draw.rounded_rect(ctx, 30, Y(92), 140, 66, 14)
    draw.shaded(ctx, palette.TEAL, outline=3)
    draw.rounded_rect(ctx, 24, Y(100), 152, 14, 6)
    draw.shaded(ctx, palette.WHITE, outline=2.5, gloss=False)
    # three scoops on cones painted on the side
    for i, c in enumerate((palette.PINK, draw.rgb("#8b5a3c"), palette.YELLOW)):
        cx = 64 + i * 36
        draw.smooth_polygon(ctx, [(cx - 10, Y(62)), (cx + 10, Y(62)), (cx, Y(36))], 3)
        draw.flat(ctx, palette.ORANGE, outline=2)
        draw.circle(ctx, cx, Y(66), 11)
        draw.radial(ctx, c, outline=2)
    # scoops on top
    for cx, c in ((60, palette.PINK), (84, palette.WHITE), (116, draw.rgb("#8b5a3c")), (140, palette.LIME)):
        draw.circle(ctx, cx, Y(106), 10)
        draw.radial(ctx, c, outline=2)
    for wx in (54, 146):
        draw.circle(ctx, wx, Y(20), 15)
        draw.radial(ctx, palette.RUBBER, outline=2.5)
        draw.circle(ctx, wx, Y(20), 6)
        draw.radial(ctx, palette.YELLOW, outline=2)


@picture("last scene 2/sky.png", SKY_W, SKY_H, "finale, sunny street: the blue sky")
def sunny_sky(ctx, w, h):
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *draw.rgb("#5cbcff"))
    g.add_color_stop_rgb(1, *draw.rgb("#d8f4ff"))
    ctx.set_source(g)
    ctx.paint()


def _shop(ctx, x, w, top, colour, awning, seed):
    """A shop with a big window and a striped awning, then its flat-roofed house above."""
    H = STRIP_H
    Y = lambda y: up(H, y)  # noqa: E731
    _house(ctx, x, w, top, colour, seed=seed, door=False, win_bottom=WALK_TOP + 170)
    draw.rounded_rect(ctx, x + 16, Y(WALK_TOP + 116), w - 90, 96, 8)
    draw.shaded(ctx, palette.GLASS, outline=3)
    draw.shine(ctx, [((x + 34, Y(WALK_TOP + 100)), (x + 60, Y(WALK_TOP + 40)))], 6)
    draw.rounded_rect(ctx, x + w - 62, Y(WALK_TOP + 100), 46, 100, 10)
    draw.shaded(ctx, draw.darker(awning, 0.1), outline=2.5, gloss=False)
    n = max(4, int(w / 34))
    sw = (w + 16) / n
    ctx.new_path()
    ctx.move_to(x - 8, Y(WALK_TOP + 160))
    ctx.line_to(x + w + 8, Y(WALK_TOP + 160))
    ctx.line_to(x + w + 8, Y(WALK_TOP + 128))
    for i in range(n, 0, -1):
        ctx.arc(x - 8 + i * sw - sw / 2, Y(WALK_TOP + 128), sw / 2, 0, math.pi)
    ctx.close_path()
    _striped(ctx, [x - 8 + i * sw for i in range(n)], sw, H, (awning, palette.WHITE))


def _sunny_segment(ctx, x0, kind):
    H = STRIP_H
    Y = lambda y: up(H, y)  # noqa: E731
    seg = SEG if kind == "A" else REPEAT - SEG
    _far_city(ctx, x0, f"sunny far {kind}", False, seg)
    if kind == "A":
        _hedge(ctx, x0 + 8, 60, False, "sunny hedge A0")
        _house(ctx, x0 + 60, 190, 372, palette.PINK, roof="gable", seed="sun house 1")
        _house(ctx, x0 + 280, 220, 420, palette.YELLOW, seed="sun house 2")
        tree(ctx, x0 + 548, Y(WALK_TOP + 2), 190, seed="sun tree A")
        _shop(ctx, x0 + 610, 300, 410, draw.rgb("#8fd0ff"), palette.RED, "sun shop A")
        stamp(ctx, sky_cloud, *CLOUD, x0 + CLOUD_AT[0], CLOUD_AT[1])
    else:
        _house(ctx, x0 + 20, 140, 440, palette.LIME, roof="round", seed="sun house 3")
        for tx, th in ((200, 180), (300, 210), (400, 170)):
            tree(ctx, x0 + tx, Y(WALK_TOP + 2), th, seed=f"sun tree {tx}")
        _lamp(ctx, x0 + 250, False)
        _house(ctx, x0 + 470, 200, 470, palette.ORANGE, seed="sun house 4")
        _shop(ctx, x0 + 700, 230, 400, draw.rgb("#d9b8ff"), palette.GREEN, "sun shop B")
    _street(ctx, x0, False, seg)


@picture("last scene 2/bg.png", STRIP_W, STRIP_H, "finale for cars 1 and 3: a sunny street with "
         "houses, shops and trees (three segments A B A; transparent sky)")
def sunny_strip(ctx, w, h):
    _strip_segments(ctx, w, h, _sunny_segment)


# --- buttons --------------------------------------------------------------------------------------

@picture("last scene/up.png", 120, 120, "finale: the round up-arrow button")
def finale_up(ctx, w, h):
    draw.arrow_button(ctx, w, h, palette.BUTTON_MOVE, "up")


@picture("last scene/down.png", 120, 120, "finale: the round down-arrow button")
def finale_down(ctx, w, h):
    draw.arrow_button(ctx, w, h, palette.BUTTON_MOVE, "down")


@picture("3.png", 90, 90, "finale: the Home button, the round button of the arrows, green "
         "with a white house")
def home_button(ctx, w, h):
    def house(ctx, cx, cy, r):
        k = r / 45
        s = r * 0.6
        # One chunky white shape, like the arrows': a roof over a square body.
        pts = [(cx, cy - s * 0.95), (cx + s * 0.98, cy - s * 0.05), (cx + s * 0.66, cy - s * 0.05),
               (cx + s * 0.66, cy + s * 0.82), (cx - s * 0.66, cy + s * 0.82), (cx - s * 0.66, cy - s * 0.05),
               (cx - s * 0.98, cy - s * 0.05)]
        draw.smooth_polygon(ctx, pts, 5 * k)
        draw.flat(ctx, palette.WHITE, outline=3.5 * k)
        draw.rounded_rect(ctx, cx - s * 0.22, cy + s * 0.3, s * 0.44, s * 0.52, 3 * k)
        draw.flat(ctx, draw.darker(palette.BUTTON_HOME, 0.35), outline=2.5 * k)
    draw.round_button(ctx, w, h, palette.BUTTON_HOME, house)


# --- the helicopter (the game mirrors all four pictures, each in place) -------------------------

HELI = (420, 200)
HELI_BODY = (300, 170)
HELI_BODY_AT = (269.5774, 106.00006)
HELI_ROTOR_AT = (38.028137, 64.00006)
HELI_LIGHT_AT = (76.90137, 56.00006)
HELI_COLOUR = palette.ORANGE


@picture("hali/hali.png", *HELI, "finale: the helicopter's tail boom, fin and skids (tail at the "
         "left, nose to the right once the game mirrors it)")
def heli_frame(ctx, w, h):
    mirror(ctx, w)      # drawn as seen on screen: tail at the left
    Y = lambda y: up(h, y)  # noqa: E731
    # skids
    for sx in (200, 340):
        ctx.move_to(sx, Y(34))
        ctx.line_to(sx - 10, Y(12))
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(7)
    ctx.stroke()
    draw.rounded_rect(ctx, 160, Y(16), 230, 9, 4.5)
    draw.shaded(ctx, palette.STEEL, outline=2.5, gloss=False)
    # tail boom, tapering to the fin
    ctx.new_path()
    ctx.move_to(200, Y(92))
    ctx.curve_to(150, Y(84), 90, Y(76), 40, Y(74))
    ctx.line_to(40, Y(54))
    ctx.curve_to(90, Y(56), 150, Y(60), 200, Y(54))
    ctx.close_path()
    draw.shaded(ctx, HELI_COLOUR, outline=3)
    ctx.rectangle(60, Y(68), 130, 5)
    ctx.set_source_rgba(1, 1, 1, 0.75)
    ctx.fill()
    # fin
    draw.smooth_polygon(ctx, [(18, Y(110)), (46, Y(110)), (62, Y(66)), (44, Y(48)), (20, Y(52))], 8)
    draw.shaded(ctx, palette.RED, outline=3)


def _heli_body(ctx, w, h, frame):
    """Cabin and main rotor; the two frames show the blades at two places of their turn."""
    mirror(ctx, w)      # drawn as seen on screen: nose to the right
    Y = lambda y: up(h, y)  # noqa: E731
    # rotor mast
    draw.rounded_rect(ctx, 132, Y(150), 16, 30, 5)
    draw.shaded(ctx, palette.STEEL, outline=2.5, gloss=False)
    # cabin: a round bubble with a pointed nose to the right
    def cabin():
        ctx.new_path()
        ctx.move_to(60, Y(70))
        ctx.curve_to(60, Y(120), 110, Y(128), 150, Y(128))
        ctx.curve_to(220, Y(128), 268, Y(96), 282, Y(60))
        ctx.curve_to(290, Y(36), 266, Y(14), 232, Y(12))
        ctx.line_to(110, Y(12))
        ctx.curve_to(78, Y(12), 60, Y(34), 60, Y(70))
        ctx.close_path()

    cabin()
    draw.shaded(ctx, HELI_COLOUR, outline=3.5)
    # windscreen and side window
    ctx.new_path()
    ctx.move_to(180, Y(114))
    ctx.curve_to(226, Y(110), 258, Y(86), 270, Y(58))
    ctx.line_to(196, Y(58))
    ctx.curve_to(186, Y(58), 180, Y(64), 180, Y(74))
    ctx.close_path()
    draw.shaded(ctx, palette.GLASS, outline=3)
    draw.shine(ctx, [((206, Y(100)), (232, Y(70)))], 6, 0.85)
    draw.rounded_rect(ctx, 100, Y(104), 64, 42, 14)
    draw.shaded(ctx, palette.GLASS, outline=3)
    # stripe and a star badge
    ctx.save()
    ctx.rectangle(60, Y(44), 230, 12)
    ctx.clip()
    cabin()
    ctx.set_source_rgb(*palette.WHITE)
    ctx.fill()
    ctx.restore()
    draw.star(ctx, 126, Y(38), 11, 5, roundness=0.3)
    draw.shaded(ctx, palette.YELLOW, outline=2)
    # main rotor blades
    span = 140 if frame == 1 else 96
    tilt = 0 if frame == 1 else 4
    for side in (-1, 1):
        draw.rounded_rect(ctx, 140 + (0 if side > 0 else -span), Y(156 + side * tilt) - 5, span, 10, 5)
        draw.shaded(ctx, draw.rgb("#5a6079"), outline=2.5, gloss=False)
    ctx.save()
    draw.ellipse(ctx, 140, Y(158), 146, 8)
    ctx.set_source_rgba(*palette.STEEL, 0.25)
    ctx.fill()
    ctx.restore()
    draw.circle(ctx, 140, Y(156), 9)
    draw.radial(ctx, palette.RED, outline=2.5)


for _frame, _blades in ((1, "spread"), (2, "turned")):
    picture(f"hali/{_frame}.png", *HELI_BODY,
            f"finale: the helicopter's cabin with its rotor blades {_blades}",
            swap="helicopter body")(lambda ctx, w, h, frame=_frame: _heli_body(ctx, w, h, frame))


@picture("hali/fan.png", 64, 64, "finale: the helicopter's spinning tail rotor")
def heli_fan(ctx, w, h):
    cx, cy = w / 2, h / 2
    draw.circle(ctx, cx, cy, 29)
    ctx.set_source_rgba(*palette.STEEL, 0.22)
    ctx.fill()
    for i in range(3):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(i * 2 * math.pi / 3)
        draw.rounded_rect(ctx, -5, -28, 10, 28, 5)
        draw.shaded(ctx, draw.rgb("#5a6079"), outline=2.5, gloss=False)
        ctx.restore()
    draw.circle(ctx, cx, cy, 7)
    draw.radial(ctx, palette.YELLOW, outline=2.5)


def _heli_light(ctx, w, h, on):
    cx, cy = w / 2, h / 2
    if on:
        g = cairo.RadialGradient(cx, cy, 0, cx, cy, w / 2)
        g.add_color_stop_rgba(0, 1, 0.5, 0.5, 0.9)
        g.add_color_stop_rgba(1, 1, 0.3, 0.3, 0)
        ctx.set_source(g)
        ctx.paint()
    draw.circle(ctx, cx, cy, 7)
    draw.radial(ctx, draw.lighter(palette.RED, 0.4) if on else draw.darker(palette.RED, 0.35), outline=2.5)


@picture("hali/light-1.png", 36, 36, "finale: the helicopter's tail light, on", swap="helicopter light")
def heli_light_1(ctx, w, h):
    _heli_light(ctx, w, h, True)


@picture("hali/light-2.png", 36, 36, "finale: the helicopter's tail light, off", swap="helicopter light")
def heli_light_2(ctx, w, h):
    _heli_light(ctx, w, h, False)


# --- previews -------------------------------------------------------------------------------------

CAR_CHILDREN = {  # wheels, sticker, roof light on the painted car
    1: ((144.3523, 59.99997), (607.4508, 59.99997), (398.1829, 124.000015), (376.0563, 256.00006)),
    2: ((112.23959, 41.99994), (571.9579, 31.99997), (382.97168, 98), (313.5211, 206.00006)),
    3: ((117.31, 37.999954), (587.1691, 35.999954), (366.07016, 76.000015), (338.87326, 190.00006)),
    4: ((123.38028, 46), (589.85913, 39.999985), (374.5209, 76.000015), (350.70413, 180.00006)),
}


def _strip(ctx, load, car, x, frame=1):
    """The scenery strip with its copy and decorations, `scenery` at x (y 320)."""
    first = car in (2, 4)
    folder = "last scene" if first else "last scene 2"
    bg = load(f"{folder}/bg.png")
    sky = load(f"{folder}/sky.png")
    sky_at = (1449.2957, 514.00006) if first else (1457.7463, 514.00006)
    if first:
        sign = load(f"last scene/cafe/{frame}.png")
        decos = [(sign, SIGN_AT), (load("last scene/cafe/02.png"), CAFE_FRONT_AT),
                 (load("last scene/cafe/01.png"), CAFE_GLOW_AT), (load("last scene/cafe/3.png"), CUP_AT)]
        behind = [(load("last scene/star.png"), STAR_AT)]
    else:
        decos = [(load("last scene 2/4.png"), CART_AT), (load("last scene 2/1.png"), CLOUD_AT),
                 (load("last scene 2/2.png"), (1600.169, 518.00006))]
        behind = []
    ctx.save()
    h = enter(ctx, bg, x, 320.00006, 640)
    put(ctx, sky, *sky_at, h)
    # the copy and its own children, behind the strip
    ctx.save()
    enter(ctx, bg, 4310.0015, 320, h)
    put(ctx, sky, *sky_at, h)
    paint(ctx, bg)
    for img, (px, py) in decos:
        put(ctx, img, px, py, h)
    for img, (px, py) in behind:
        put(ctx, img, px, py, h)
    ctx.restore()
    for img, (px, py) in behind:
        put(ctx, img, px, py, h)
    paint(ctx, bg)
    for img, (px, py) in decos:
        put(ctx, img, px, py, h)
    ctx.restore()


def _finale(ctx, load, car, frame_no, heli_t=0.45, tyre=1, colour=1, sticker=1):
    H = 640
    x = 1437.4645 - 5 * frame_no
    _strip(ctx, load, car, x, frame=1 + (frame_no // 30) % 2)
    # the car
    body = try_load(load, f"colors car/car{car}/{colour}.png")
    wl, wr, st, rl = CAR_CHILDREN[car]
    ctx.save()
    if body:
        h = enter(ctx, body, 439.43677, 150.99997, H, scale=0.8)
        wheel = try_load(load, f"cars/car {car}/tyres/{tyre}.png")
        if wheel:
            put(ctx, wheel, *wl, h, scale=1.1 if car == 4 else 1.0)
            put(ctx, wheel, *wr, h, scale=1.05 if car == 4 else 1.0)
        paint(ctx, body)
        stick = try_load(load, f"stickers/car {car}/{sticker}.png")
        if stick:
            put(ctx, stick, *st, h)
    else:
        h = 280
        ctx.translate(439.43677 - 0.8 * 380, H - 150.99997 - 0.8 * 140)
        ctx.scale(0.8, 0.8)
        draw.rounded_rect(ctx, 0, 0, 760, 280, 30)
        draw.flat(ctx, palette.GREY, outline=3)
    put(ctx, load("roter-2/roter-1.png"), *rl, h)
    ctx.restore()
    # buttons
    put(ctx, load("last scene/up.png"), 823.94354, 54.760452, H, scale=0.7)
    put(ctx, load("last scene/down.png"), 196.90146, 54.760452, H, scale=0.7)
    put(ctx, load("3.png"), 61.690094, 412.76044, H, scale=1.2)
    # helicopter, every picture mirrored in place
    hx = -284.78882 + (1195.7748 + 284.78882) * heli_t
    hy = 408.00006 + (390.00006 - 408.00006) * heli_t
    frame = load("hali/hali.png")
    ctx.save()
    hh = enter(ctx, frame, hx, hy, H)
    paint(ctx, frame, flip=True)
    put(ctx, load("hali/fan.png"), *HELI_ROTOR_AT, hh, flip=True, rot=25)
    put(ctx, load("hali/light-1.png"), *HELI_LIGHT_AT, hh, flip=True)
    put(ctx, load("hali/1.png"), *HELI_BODY_AT, hh, flip=True)
    ctx.restore()


@preview("finale-evening", 960, 640, "finale at rest for car 2: the evening street, car, buttons, helicopter")
def preview_evening(ctx, load):
    _finale(ctx, load, 2, 0)


@preview("finale-sunny", 960, 640, "finale at rest for car 1: the sunny street, car, buttons, helicopter")
def preview_sunny(ctx, load):
    _finale(ctx, load, 1, 0)


def _jump_preview(ctx, load, car):
    """Left: the last frame before the strip jumps back (top) and the first after it (bottom).
    Right: the strip's join from A to B (top) and from the strip to its copy (bottom), centred."""
    views = ((0, 0, 1437.4645 - 5 * 958), (0, 1, 1437.4645 - 5), (1, 0, 1437.4645 - (SEG - 480)),
             (1, 1, 1437.4645 - (STRIP_W - 480)))
    for col, row, x in views:
        ctx.save()
        ctx.translate(col * 480, row * 330)
        ctx.scale(0.5, 0.5)
        ctx.rectangle(0, 0, 960, 640)
        ctx.clip()
        _strip(ctx, load, car, x)
        ctx.restore()


@preview("finale-evening-jump", 960, 650, "evening street: frames 958 and 959 (left: before and after the "
         "jump back), and two later frames (right)")
def preview_evening_jump(ctx, load):
    _jump_preview(ctx, load, 2)


@preview("finale-sunny-jump", 960, 650, "sunny street: frames 958 and 959 (left: before and after the "
         "jump back), and two later frames (right)")
def preview_sunny_jump(ctx, load):
    _jump_preview(ctx, load, 1)


@preview("finale-car3", 960, 640, "finale for car 3 on the sunny street, a few seconds in")
def preview_car3(ctx, load):
    _finale(ctx, load, 3, 240, heli_t=0.7, tyre=5, colour=6, sticker=4)


@preview("finale-car4", 960, 640, "finale for car 4 on the evening street, a few seconds in")
def preview_car4(ctx, load):
    _finale(ctx, load, 4, 400, heli_t=0.2, tyre=3, colour=3, sticker=2)
