"""The car selection scene: sky, lakeside scenery, train, boat, title, arrow button and the crane.

The crane "seclection/crane/crane.png" is 440 x 484 (y up): its wheels turn at (101, 18) and
(302.5, 18) (the tyre picture is 72 x 72, so the wheels roll on screen y 4), and its hook hangs
at (302.5, 288) at scale 0.9, which lands 82.5 points right of the crane's stop point and at
screen y 310. Closed, its claws hook in under the edges of the car's roof (see ROOF_GRIP): the
car buttons keep their roofs there and their roof lights clear of the claws, and the car, carried
off as far and as fast as the crane, hangs from them. The cable in the crane picture ends on
the hook's ring. "seclection/bg.png" is the scenery in front
of the sky: transparent above its hills, so the sky and the pictures drifting across it show
through.
"""

import math
import random

import cairo

from gbart import draw, palette
from gbart.draw import INK, up
from gbart.registry import BACKGROUND, picture, preview
from pictures.frontend import (bush, cloud, enter, flower, hill, mirror, paint, put, sky,
                               sun, title_text, tree, tuft)

CRANE_W, CRANE_H = 440, 484
HOOK = (100, 136)
# Where the closed claws grip (hook picture y up): each car button has its roof about there when
# the crane stops over it, and carries no roof light between the claws. The hook's foot is at
# scene y 250.8 over cars 1 and 2 (the crane stops at y 266) and 246.8 over cars 3 and 4.
ROOF_GRIP = 8
TYRE = 72
CRANE_YELLOW = draw.rgb("#ffc23d")
WATER = draw.rgb("#4cc3f0")

# Where the four car buttons stand (centre, and the bottom of the current pictures).
CARS = {1: (833.2394, 236.00006, 250, 124), 2: (559.4365, 252, 240, 100),
        3: (327.8872, 223.99998, 240, 92), 4: (106.47879, 234, 212, 86)}


# --- sky and scenery --------------------------------------------------------------------------

@picture("seclection/sky.png", 960, 640, "car selection: the sky behind everything", kind=BACKGROUND)
def select_sky(ctx, w, h):
    sky(ctx, w, h, draw.rgb("#58bdff"), draw.rgb("#e8f9ff"), 0, up(h, 300))
    ctx.rectangle(0, up(h, 300), w, 300)
    ctx.set_source_rgb(*draw.rgb("#e8f9ff"))
    ctx.fill()
    g = cairo.RadialGradient(860, up(h, 560), 10, 860, up(h, 560), 260)
    g.add_color_stop_rgba(0, 1, 0.97, 0.8, 0.7)
    g.add_color_stop_rgba(1, 1, 0.97, 0.8, 0.0)
    ctx.set_source(g)
    ctx.paint()
    sun(ctx, 860, up(h, 570), 40)
    for x, y, cw, a in ((160, 600, 120, 0.7), (420, 560, 90, 0.55), (650, 615, 110, 0.6)):
        ctx.push_group()
        cloud(ctx, x, up(h, y), cw, cw * 0.38, outline=0)
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(a)


# The boat sails with its waterline at scene y 312 (boat.png at y 366), so the bridge stands
# farther out on the lake, its feet in the water at BRIDGE_FOOT: the boat passes in front of it.
BRIDGE_FOOT = 326


def _viaduct(ctx, w, h, deck, foot=BRIDGE_FOOT):
    """A low stone railway bridge across the lake; `deck` is the y-up top of the rails, `foot`
    where its piers meet the water. Leaves the piers and arches as the current path."""
    top = up(h, deck - 6)
    slab = 12
    ctx.rectangle(-4, top, w + 8, slab)
    draw.shaded(ctx, draw.rgb("#e79a6a"), outline=3, gloss=False, shade=0.2)
    # rails and sleepers
    for x in range(0, w, 16):
        ctx.rectangle(x, top - 6, 9, 6)
    ctx.set_source_rgb(*palette.BROWN)
    ctx.fill()
    ctx.rectangle(-4, top - 4, w + 8, 4)
    ctx.set_source_rgb(*palette.STEEL)
    ctx.fill_preserve()
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(1.5)
    ctx.stroke()
    # the piers and arches under the slab, with the lake showing through the arches
    span, pier = 120, 24
    below, bottom = top + slab, up(h, foot)
    rise = bottom - below - 4
    ctx.new_path()
    ctx.rectangle(-4, below, w + 8, bottom - below)
    for x0 in range(-60, w + 60, span):
        half = span / 2 - pier / 2
        cx = x0 + span / 2
        ctx.new_sub_path()
        ctx.move_to(cx - half, bottom)
        ctx.curve_to(cx - half, bottom - rise * 0.8, cx - half * 0.6, bottom - rise, cx, bottom - rise)
        ctx.curve_to(cx + half * 0.6, bottom - rise, cx + half, bottom - rise * 0.8, cx + half, bottom)
        ctx.close_path()


def _lake(ctx, w, h, y0, y1):
    ctx.rectangle(0, up(h, y1), w, y1 - y0)
    g = cairo.LinearGradient(0, up(h, y1), 0, up(h, y0))
    g.add_color_stop_rgb(0, *draw.rgb("#7fd8f7"))
    g.add_color_stop_rgb(1, *draw.rgb("#36a9e0"))
    ctx.set_source(g)
    ctx.fill()
    rnd = random.Random("lake waves")
    for _ in range(26):
        x = rnd.uniform(0, w)
        y = up(h, rnd.uniform(y0 + 8, y1 - 8))
        s = rnd.uniform(10, 18)
        ctx.move_to(x - s, y)
        ctx.curve_to(x - s * 0.5, y - 5, x - s * 0.2, y - 5, x, y)
        ctx.curve_to(x + s * 0.2, y - 5, x + s * 0.5, y - 5, x + s, y)
    ctx.set_source_rgba(1, 1, 1, 0.7)
    ctx.set_line_width(2.5)
    ctx.stroke()


def _duck(ctx, cx, cy, s):
    """A little yellow duck swimming on the lake (cy: its waterline, cairo)."""
    ctx.new_path()
    ctx.move_to(cx - 18 * s, cy - 12 * s)
    ctx.curve_to(cx - 22 * s, cy, cx - 10 * s, cy + 2 * s, cx, cy + 2 * s)
    ctx.curve_to(cx + 14 * s, cy + 2 * s, cx + 20 * s, cy - 6 * s, cx + 16 * s, cy - 12 * s)
    ctx.curve_to(cx + 4 * s, cy - 14 * s, cx - 8 * s, cy - 8 * s, cx - 18 * s, cy - 12 * s)
    ctx.close_path()
    draw.shaded(ctx, palette.YELLOW, outline=2.5)
    draw.circle(ctx, cx + 10 * s, cy - 20 * s, 8 * s)
    draw.radial(ctx, palette.YELLOW, outline=2.5)
    draw.smooth_polygon(ctx, [(cx + 16 * s, cy - 22 * s), (cx + 26 * s, cy - 19 * s), (cx + 16 * s, cy - 16 * s)], 2)
    draw.flat(ctx, palette.ORANGE, outline=1.5)
    draw.circle(ctx, cx + 12 * s, cy - 22 * s, 1.8 * s)
    ctx.set_source_rgb(*INK)
    ctx.fill()
    ctx.move_to(cx - 22 * s, cy + 2 * s)
    ctx.curve_to(cx - 10 * s, cy + 6 * s, cx + 10 * s, cy + 6 * s, cx + 22 * s, cy + 2 * s)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.set_line_width(2.5)
    ctx.stroke()


@picture("seclection/bg.png", 960, 640, "car selection: lakeside meadow with a railway bridge, hills "
         "and the road the crane drives on (transparent sky)")
def select_bg(ctx, w, h):
    # distant hills, the only thing above the lake; the sky stays clear
    hill(ctx, w, h, 340, [(0.0, 420), (0.15, 462), (0.35, 430), (0.55, 470), (0.78, 426), (1.0, 455)],
         draw.rgb("#a5de86"), outline=2.5)
    for x, y, s in ((70, 430, 46), (250, 452, 40), (600, 452, 44), (900, 440, 50)):
        tree(ctx, x, up(h, y - 14), s, draw.rgb("#58bf5e"), seed=f"select far tree {x}")
    hill(ctx, w, h, 340, [(0.0, 392), (0.3, 410), (0.6, 386), (0.85, 406), (1.0, 396)],
         draw.rgb("#8ed46c"), outline=2.5)
    # the lake, with the bridge standing in it
    _lake(ctx, w, h, 262, 378)
    _viaduct(ctx, w, h, 356)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    draw.shaded(ctx, draw.rgb("#f2b27f"), outline=3, gloss=False, shade=0.15)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    # the piers' reflections in the water at their feet
    for x0 in range(-60, w + 60, 120):
        ctx.move_to(x0 - 14, up(h, BRIDGE_FOOT - 6))
        ctx.line_to(x0 + 14, up(h, BRIDGE_FOOT - 6))
    ctx.set_source_rgba(1, 1, 1, 0.5)
    ctx.set_line_width(3)
    ctx.stroke()
    for dx, dy, s in ((176, 292, 1.0), (214, 290, 0.8), (690, 300, 0.9)):
        _duck(ctx, dx, up(h, dy), s)
    # near shore: sand, then the meadow the cars stand on
    ctx.new_path()
    ctx.move_to(-5, up(h, 280))
    for i in range(13):
        x = i * 80
        ctx.curve_to(x + 20, up(h, 288), x + 60, up(h, 288), x + 80, up(h, 280))
    ctx.line_to(w + 5, h + 5)
    ctx.line_to(-5, h + 5)
    ctx.close_path()
    draw.flat(ctx, draw.rgb("#ffe2a0"), outline=2.5)
    ctx.new_path()
    ctx.move_to(-5, up(h, 268))
    for i in range(13):
        x = i * 80
        ctx.curve_to(x + 20, up(h, 276), x + 60, up(h, 276), x + 80, up(h, 268))
    ctx.line_to(w + 5, h + 5)
    ctx.line_to(-5, h + 5)
    ctx.close_path()
    draw.gradient_fill(ctx, cairo.LinearGradient(0, up(h, 276), 0, up(h, 80)),
                       draw.rgb("#9ee06a"), draw.rgb("#62bd45"), 2.5)
    rnd = random.Random("seclection/bg.png")
    for _ in range(70):
        x, y = rnd.uniform(10, 950), rnd.uniform(96, 262)
        if any(abs(x - cx) < cw / 2 + 10 and cy - ch / 2 - 30 < y < cy + ch / 2 for cx, cy, cw, ch in CARS.values()):
            continue
        if rnd.random() < 0.5:
            tuft(ctx, x, up(h, y), rnd.uniform(7, 10), draw.rgb("#4faa3c"))
        else:
            flower(ctx, x, up(h, y), rnd.uniform(8, 11),
                   rnd.choice((palette.PINK, palette.YELLOW, palette.WHITE, palette.PURPLE, palette.RED)))
    # a round show pad under each car; those of the cars further back (2 and 4) no longer than
    # their cars, or the ambulance in front of them would stand on two pads
    for k, (cx, cy, cw, ch) in CARS.items():
        base = up(h, cy - ch / 2 + 4)
        rx = cw * (0.48 if k in (2, 4) else 0.56)
        draw.ellipse(ctx, cx, base + 6, rx, 20)
        draw.flat(ctx, draw.darker(palette.STEEL, 0.15), outline=2.5)
        draw.ellipse(ctx, cx, base, rx, 20)
        draw.shaded(ctx, [palette.RED, palette.YELLOW, palette.TEAL, palette.PURPLE][k - 1], outline=2.5,
                    gloss=False)
        draw.ellipse(ctx, cx, base - 2, rx * 0.75, 12)
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.fill()
    # the road along the bottom
    ctx.rectangle(-5, up(h, 84), w + 10, 14)
    draw.shaded(ctx, draw.rgb("#e4e0ee"), outline=2.5, gloss=False)
    ctx.rectangle(-5, up(h, 70), w + 10, 75)
    draw.gradient_fill(ctx, cairo.LinearGradient(0, up(h, 70), 0, h),
                       draw.rgb("#6d7488"), draw.rgb("#4f5568"), 2.5)
    for x in range(10, w, 90):
        draw.rounded_rect(ctx, x, up(h, 38), 48, 8, 4)
        ctx.set_source_rgb(*draw.rgb("#fff3b0"))
        ctx.fill()
    for x, base, s in ((20, 276, 52), (940, 276, 56)):
        bush(ctx, x, up(h, base - 10), s * 1.5, s, draw.rgb("#46b04a"), berries=palette.RED, seed=f"sel bush {x}")


# --- passing vehicles -------------------------------------------------------------------------

def _wheel(ctx, cx, cy, r, hub=palette.RED):
    draw.circle(ctx, cx, cy, r)
    draw.radial(ctx, palette.RUBBER, outline=2.5)
    draw.circle(ctx, cx, cy, r * 0.55)
    draw.radial(ctx, hub, outline=2)
    draw.circle(ctx, cx, cy, r * 0.18)
    ctx.set_source_rgb(*palette.CHROME)
    ctx.fill()


def _wagon(ctx, x, y, w, h, colour, windows=3):
    draw.rounded_rect(ctx, x, y, w, h, 14)
    draw.shaded(ctx, colour, outline=3)
    draw.rounded_rect(ctx, x - 4, y - 8, w + 8, 14, 7)
    draw.shaded(ctx, draw.darker(colour, 0.3), outline=2.5, gloss=False)
    ww = (w - 24 - (windows - 1) * 10) / windows
    for i in range(windows):
        wx = x + 12 + i * (ww + 10)
        draw.rounded_rect(ctx, wx, y + 14, ww, h * 0.38, 8)
        draw.shaded(ctx, palette.GLASS, outline=2.5)
    ctx.rectangle(x, y + h * 0.68, w, 7)
    ctx.set_source_rgba(1, 1, 1, 0.7)
    ctx.fill()


@picture("seclection/train.png", 560, 120, "car selection: a little passenger train (the game mirrors "
         "it, so it leads with its engine to the left)")
def select_train(ctx, w, h):
    mirror(ctx, w)
    Y = lambda y: up(h, y)  # noqa: E731
    # couplings
    ctx.rectangle(150, Y(30), 40, 8)
    ctx.rectangle(340, Y(30), 40, 8)
    draw.flat(ctx, palette.STEEL, outline=2)
    # wagons behind the engine
    _wagon(ctx, 190, Y(96), 150, 78, palette.YELLOW)
    _wagon(ctx, 380, Y(96), 150, 78, palette.TEAL)
    # the engine, facing left
    draw.rounded_rect(ctx, 12, Y(74), 150, 58, 18)
    draw.shaded(ctx, palette.RED, outline=3)
    draw.rounded_rect(ctx, 90, Y(112), 72, 96, 14)
    draw.shaded(ctx, palette.RED, outline=3)
    draw.rounded_rect(ctx, 84, Y(118), 84, 14, 7)
    draw.shaded(ctx, palette.NAVY, outline=2.5, gloss=False)
    draw.rounded_rect(ctx, 104, Y(98), 44, 34, 8)
    draw.shaded(ctx, palette.GLASS, outline=2.5)
    # chimney with a puff
    ctx.new_path()
    ctx.move_to(38, Y(74))
    ctx.line_to(34, Y(100))
    ctx.line_to(64, Y(100))
    ctx.line_to(60, Y(74))
    ctx.close_path()
    draw.shaded(ctx, palette.NAVY, outline=2.5)
    for px, py, pr in ((50, 112, 9), (38, 118, 6)):
        draw.circle(ctx, px, Y(py), pr)
        draw.flat(ctx, palette.WHITE, outline=2, ink=draw.mix(INK, (1, 1, 1), 0.5))
    # boiler bands, lamp, cow-catcher and a smile
    for bx in (56, 76):
        ctx.rectangle(bx, Y(74), 5, 58)
        ctx.set_source_rgba(*palette.YELLOW, 0.9)
        ctx.fill()
    draw.circle(ctx, 16, Y(54), 9)
    draw.radial(ctx, draw.rgb("#fff3b0"), outline=2.5)
    ctx.new_path()
    ctx.move_to(12, Y(18))
    ctx.line_to(2, Y(4))
    ctx.line_to(30, Y(4))
    ctx.line_to(30, Y(18))
    ctx.close_path()
    draw.shaded(ctx, palette.YELLOW, outline=2.5, gloss=False)
    for x, r in ((46, 15), (78, 15), (130, 18), (230, 13), (300, 13), (420, 13), (490, 13)):
        _wheel(ctx, x, Y(r), r)


@picture("seclection/boat.png", 200, 140, "car selection: a cheerful tugboat sailing to the right")
def select_boat(ctx, w, h):
    Y = lambda y: up(h, y)  # noqa: E731
    # funnel and cabin
    draw.rounded_rect(ctx, 64, Y(118), 26, 44, 6)
    draw.shaded(ctx, palette.YELLOW, outline=3)
    ctx.rectangle(64, Y(110), 26, 8)
    ctx.set_source_rgb(*palette.RED)
    ctx.fill()
    for px, py, pr in ((82, 126, 8), (94, 132, 6)):
        draw.circle(ctx, px, Y(py), pr)
        draw.flat(ctx, palette.WHITE, outline=2, ink=draw.mix(INK, (1, 1, 1), 0.5))
    draw.rounded_rect(ctx, 50, Y(92), 84, 48, 12)
    draw.shaded(ctx, palette.WHITE, outline=3)
    for wx in (72, 108):
        draw.circle(ctx, wx, Y(70), 10)
        draw.radial(ctx, palette.GLASS, outline=2.5)
    # flag
    ctx.move_to(150, Y(50))
    ctx.line_to(150, Y(112))
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(3)
    ctx.stroke()
    draw.smooth_polygon(ctx, [(152, Y(112)), (180, Y(104)), (152, Y(94))], 3)
    draw.flat(ctx, palette.GREEN, outline=2.5)
    # hull
    ctx.new_path()
    ctx.move_to(6, Y(52))
    ctx.line_to(194, Y(56))
    ctx.curve_to(186, Y(30), 170, Y(14), 140, Y(12))
    ctx.line_to(40, Y(12))
    ctx.curve_to(20, Y(14), 10, Y(30), 6, Y(52))
    ctx.close_path()
    draw.shaded(ctx, palette.RED, outline=3)
    ctx.rectangle(8, Y(46), 184, 7)
    ctx.set_source_rgba(1, 1, 1, 0.85)
    ctx.fill()
    for tx in (30, 168):
        draw.circle(ctx, tx, Y(34), 9)
        ctx.set_line_width(5)
        ctx.set_source_rgb(*palette.ORANGE)
        ctx.stroke()
    # the water it floats on
    ctx.new_path()
    ctx.move_to(0, Y(16))
    for i in range(8):
        x = i * 25
        ctx.curve_to(x + 6, Y(24), x + 19, Y(24), x + 25, Y(16))
    ctx.line_to(w, h)
    ctx.line_to(0, h)
    ctx.close_path()
    # the lake's own colour there, fading out so no edge shows under the boat
    g = cairo.LinearGradient(0, Y(24), 0, h)
    g.add_color_stop_rgba(0, *draw.rgb("#5cc4ee"), 1.0)
    g.add_color_stop_rgba(0.55, *draw.rgb("#5cc4ee"), 0.9)
    g.add_color_stop_rgba(1, *draw.rgb("#5cc4ee"), 0.0)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    ctx.new_path()
    ctx.move_to(0, Y(16))
    for i in range(8):
        x = i * 25
        ctx.curve_to(x + 6, Y(24), x + 19, Y(24), x + 25, Y(16))
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.set_line_width(5)
    ctx.stroke()
    ctx.restore()


# --- things in the sky (also used by the finale's second street) -------------------------------

@picture("last scene 2/1.png", 230, 110, "a big fluffy cloud drifting in the sky")
def sky_cloud(ctx, w, h):
    cloud(ctx, w / 2, h / 2 + 4, w - 14, h - 18, outline=3)


@picture("last scene 2/2.png", 100, 140, "a striped hot-air balloon drifting in the sky")
def sky_balloon(ctx, w, h):
    cx = w / 2
    # ropes
    for x0, x1 in ((24, 38), (76, 62)):
        ctx.move_to(x0, 84)
        ctx.line_to(x1, 112)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2)
    ctx.stroke()
    # basket
    draw.rounded_rect(ctx, 34, 108, 32, 26, 5)
    draw.shaded(ctx, palette.WOOD, outline=2.5, gloss=False)
    ctx.move_to(34, 118)
    ctx.line_to(66, 118)
    ctx.set_source_rgba(*INK, 0.5)
    ctx.set_line_width(1.5)
    ctx.stroke()

    def envelope():
        ctx.new_path()
        ctx.move_to(cx, 4)
        ctx.curve_to(cx + 62, 4, cx + 54, 70, cx + 14, 96)
        ctx.line_to(cx - 14, 96)
        ctx.curve_to(cx - 54, 70, cx - 62, 4, cx, 4)
        ctx.close_path()
    envelope()
    ctx.save()
    ctx.clip()
    cols = [palette.RED, palette.YELLOW, palette.BLUE, palette.YELLOW, palette.RED]
    for i, c in enumerate(cols):
        x0 = cx - 50 + i * 20
        ctx.rectangle(x0, 0, 20, 100)
        ctx.set_source_rgb(*c)
        ctx.fill()
    g = cairo.RadialGradient(cx - 14, 28, 4, cx, 48, 60)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.45)
    g.add_color_stop_rgba(0.6, 1, 1, 1, 0.0)
    g.add_color_stop_rgba(1, 0, 0, 0, 0.25)
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()
    envelope()
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(3)
    ctx.stroke()


@picture("last scene 2/3.png", 150, 70, "a little propeller plane flying to the right, low in its picture")
def sky_plane(ctx, w, h):
    # Small and low in the picture: the car selection starts it behind its title, and there it
    # hides behind the lettering instead of poking its fin out over the top.
    ctx.translate(w / 2, h - 2)
    ctx.scale(0.8, 0.8)
    ctx.translate(-w / 2, -56)
    # tail fin
    draw.smooth_polygon(ctx, [(14, 14), (30, 14), (46, 34), (14, 38)], 6)
    draw.shaded(ctx, palette.RED, outline=2.5)
    # body
    ctx.new_path()
    ctx.move_to(16, 34)
    ctx.curve_to(40, 26, 90, 22, 124, 28)
    ctx.curve_to(138, 32, 138, 50, 124, 52)
    ctx.curve_to(90, 56, 40, 52, 16, 42)
    ctx.close_path()
    path = ctx.copy_path()
    draw.shaded(ctx, palette.WHITE, outline=0)
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    ctx.rectangle(0, 40, w, 6)
    ctx.set_source_rgb(*palette.BLUE)
    ctx.fill()
    ctx.restore()
    ctx.append_path(path)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.5)
    ctx.stroke()
    # cockpit and portholes
    ctx.new_path()
    ctx.move_to(98, 30)
    ctx.curve_to(106, 24, 118, 24, 124, 30)
    ctx.line_to(124, 36)
    ctx.line_to(98, 36)
    ctx.close_path()
    draw.shaded(ctx, palette.GLASS, outline=2)
    for px in (56, 70, 84):
        draw.circle(ctx, px, 34, 3.5)
        draw.flat(ctx, palette.GLASS, outline=1.5)
    # wing, seen from the side
    draw.rounded_rect(ctx, 58, 42, 50, 12, 6)
    draw.shaded(ctx, palette.RED, outline=2.5)
    # propeller: a spinning blur, softly outlined, on the nose's hub
    draw.ellipse(ctx, 140, 40, 4.5, 15)
    ctx.set_source_rgba(*palette.STEEL, 0.45)
    ctx.fill_preserve()
    ctx.set_source_rgba(*INK, 0.35)
    ctx.set_line_width(1.5)
    ctx.stroke()
    draw.circle(ctx, 135, 40, 5)
    draw.radial(ctx, palette.YELLOW, outline=2)


# --- title and buttons -------------------------------------------------------------------------

@picture("Select-Your-Car-copy.png", 620, 150, "car selection: the title asking for a car")
def select_title(ctx, w, h):
    text, outline = "Select Your Car", 6
    # The largest size whose lettering, outline and drop shadow stay inside the picture.
    size = 78
    while size > 40:
        ctx.save()
        draw.font(ctx, size)
        ink = ctx.text_extents(text)
        ctx.restore()
        if ink[2] + 3.5 * outline + 8 <= w and ink[3] + 3.5 * outline + 2 * 4 <= h:
            break
        size -= 1
    title_text(ctx, text, w / 2, h / 2, size,
               [palette.YELLOW, palette.ORANGE, palette.YELLOW, palette.ORANGE, palette.YELLOW,
                palette.ORANGE],
               outline=outline, spacing=-1, wave=4)


@picture("carwash/selection scene/button-right.png", 104, 104, "car selection: the round arrow button, "
         "pointing right (the game mirrors it for the left one)")
def select_arrow(ctx, w, h):
    draw.arrow_button(ctx, w, h, palette.BUTTON_MOVE, "right")


# --- the crane ------------------------------------------------------------------------------------

@picture("seclection/tire.png", TYRE, TYRE, "car selection: a crane wheel")
def crane_tyre(ctx, w, h):
    cx, cy, r = w / 2, h / 2, w / 2 - 2
    draw.circle(ctx, cx, cy, r)
    draw.radial(ctx, palette.RUBBER, outline=3)
    for i in range(12):
        a = i * math.pi / 6
        ctx.move_to(cx + math.cos(a) * r * 0.8, cy + math.sin(a) * r * 0.8)
        ctx.line_to(cx + math.cos(a) * r * 0.98, cy + math.sin(a) * r * 0.98)
    ctx.set_source_rgba(1, 1, 1, 0.18)
    ctx.set_line_width(4)
    ctx.stroke()
    draw.circle(ctx, cx, cy, r * 0.55)
    draw.radial(ctx, CRANE_YELLOW, outline=2.5)
    for i in range(5):
        a = i * 2 * math.pi / 5 - math.pi / 2
        draw.circle(ctx, cx + math.cos(a) * r * 0.32, cy + math.sin(a) * r * 0.32, 3.2)
        ctx.set_source_rgb(*INK)
        ctx.fill()
    draw.circle(ctx, cx, cy, r * 0.14)
    draw.radial(ctx, palette.CHROME, outline=2)


def _stripes(ctx, x, y, w, h):
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    ctx.set_source_rgb(*palette.YELLOW)
    ctx.paint()
    for k in range(-4, int(w / 12) + 4):
        x0 = x + k * 16
        ctx.move_to(x0, y + h)
        ctx.line_to(x0 + 8, y + h)
        ctx.line_to(x0 + 8 + h, y)
        ctx.line_to(x0 + h, y)
        ctx.close_path()
    ctx.set_source_rgb(*INK)
    ctx.fill()
    ctx.restore()
    ctx.rectangle(x, y, w, h)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.5)
    ctx.stroke()


@picture("seclection/crane/crane.png", CRANE_W, CRANE_H, "car selection: the crane truck driving to "
         "the right, its jib reaching up and over; the cable ends on the hook at (302.5, 288)")
def crane(ctx, w, h):
    Y = lambda y: up(h, y)  # noqa: E731
    hx = 302.5
    tip = (hx + 4, 468)
    # cable first, so the jib's pulley covers its top
    ctx.move_to(hx, Y(tip[1] - 6))
    ctx.line_to(hx, Y(342))
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(6)
    ctx.stroke()
    ctx.move_to(hx, Y(tip[1] - 6))
    ctx.line_to(hx, Y(342))
    ctx.set_source_rgb(*palette.STEEL)
    ctx.set_line_width(2.5)
    ctx.stroke()
    # the jib: a lattice boom from the turret up to the tip
    base = (140, 132)
    ang = math.atan2(tip[1] - base[1], tip[0] - base[0])
    length = math.hypot(tip[0] - base[0], tip[1] - base[1])
    ctx.save()
    ctx.translate(base[0], Y(base[1]))
    ctx.rotate(-ang)
    bw = 30
    draw.rounded_rect(ctx, -14, -bw / 2, length + 28, bw, 12)
    draw.shaded(ctx, CRANE_YELLOW, outline=3.5, gloss=False, shade=0.2)
    ctx.save()
    draw.rounded_rect(ctx, 8, -bw / 2 + 6, length - 20, bw - 12, 4)
    ctx.clip()
    ctx.set_source_rgb(*draw.darker(CRANE_YELLOW, 0.35))
    ctx.paint()
    ctx.restore()
    step = 30
    for i in range(int((length - 20) / step)):
        x0 = 8 + i * step
        ctx.move_to(x0, -bw / 2 + 6)
        ctx.line_to(x0 + step / 2, bw / 2 - 6)
        ctx.line_to(x0 + step, -bw / 2 + 6)
    ctx.set_source_rgb(*CRANE_YELLOW)
    ctx.set_line_width(5)
    ctx.stroke()
    draw.rounded_rect(ctx, 8, -bw / 2 + 6, length - 20, bw - 12, 4)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.restore()
    # pulley at the tip
    draw.circle(ctx, tip[0], Y(tip[1]), 14)
    draw.radial(ctx, palette.RED, outline=3)
    draw.circle(ctx, tip[0], Y(tip[1]), 4)
    ctx.set_source_rgb(*INK)
    ctx.fill()
    # hydraulic ram holding the jib up
    p0 = (236, 96)
    t = 0.42
    p1 = (base[0] + (tip[0] - base[0]) * t, base[1] + (tip[1] - base[1]) * t)
    draw.rod(ctx, [(p0[0], Y(p0[1])), (p1[0], Y(p1[1]))], 16, 11, palette.CHROME)
    mid = ((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2)
    draw.rod(ctx, [(p0[0], Y(p0[1])), (mid[0], Y(mid[1]))], 22, 17, palette.STEEL)
    # turret and counterweight
    draw.rounded_rect(ctx, 70, Y(150), 140, 66, 18)
    draw.shaded(ctx, palette.ORANGE, outline=3.5)
    draw.rounded_rect(ctx, 16, Y(136), 68, 56, 12)
    draw.shaded(ctx, palette.STEEL, outline=3)
    _stripes(ctx, 22, Y(124), 56, 14)
    draw.circle(ctx, base[0], Y(base[1]), 13)
    draw.radial(ctx, palette.CHROME, outline=3)
    # chassis with arches for the two wheels
    ctx.new_path()
    ctx.move_to(8, Y(22))
    ctx.line_to(8, Y(70))
    ctx.line_to(432, Y(70))
    ctx.line_to(432, Y(22))
    for cx in (302.5, 101):
        ctx.line_to(cx + 44, Y(22))
        ctx.arc_negative(cx, Y(18), 44, -math.atan2(4, 44), math.pi + math.atan2(4, 44))
    ctx.close_path()
    draw.shaded(ctx, CRANE_YELLOW, outline=3.5, shade=0.25)
    ctx.rectangle(8, Y(58), 424, 6)
    ctx.set_source_rgba(*INK, 0.25)
    ctx.fill()
    # cab at the front, facing right
    ctx.new_path()
    ctx.move_to(340, Y(68))
    ctx.line_to(340, Y(168))
    ctx.curve_to(340, Y(182), 348, Y(188), 362, Y(188))
    ctx.line_to(396, Y(188))
    ctx.curve_to(410, Y(188), 416, Y(180), 420, Y(168))
    ctx.line_to(434, Y(110))
    ctx.curve_to(436, Y(98), 436, Y(90), 434, Y(80))
    ctx.line_to(434, Y(68))
    ctx.close_path()
    draw.shaded(ctx, palette.RED, outline=3.5)
    ctx.new_path()
    ctx.move_to(356, Y(122))
    ctx.line_to(356, Y(166))
    ctx.curve_to(356, Y(172), 360, Y(174), 366, Y(174))
    ctx.line_to(396, Y(174))
    ctx.curve_to(402, Y(174), 406, Y(170), 408, Y(164))
    ctx.line_to(420, Y(122))
    ctx.close_path()
    draw.shaded(ctx, palette.GLASS, outline=3)
    draw.shine(ctx, [((372, Y(130)), (384, Y(164)))], 5)
    draw.circle(ctx, 428, Y(90), 8)
    draw.radial(ctx, draw.rgb("#fff3b0"), outline=2.5)
    draw.rounded_rect(ctx, 422, Y(48), 18, 18, 6)
    draw.shaded(ctx, palette.CHROME, outline=2.5)
    # beacon on the cab roof
    draw.rounded_rect(ctx, 366, Y(194), 24, 8, 3)
    draw.flat(ctx, palette.STEEL, outline=2)
    ctx.new_path()
    ctx.arc(378, Y(196), 11, math.pi, 2 * math.pi)
    ctx.close_path()
    draw.radial(ctx, palette.ORANGE, outline=2.5)
    _stripes(ctx, 200, Y(56), 110, 14)


def _hook(ctx, w, h, closed):
    Y = lambda y: up(h, y)  # noqa: E731
    cx = w / 2
    # ring and shank the cable hangs on
    draw.circle(ctx, cx, Y(122), 8)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(8)
    ctx.stroke()
    draw.circle(ctx, cx, Y(122), 8)
    ctx.set_source_rgb(*palette.STEEL)
    ctx.set_line_width(4)
    ctx.stroke()
    draw.rounded_rect(ctx, cx - 5, Y(114), 10, 40, 4)
    draw.shaded(ctx, palette.STEEL, outline=2.5, gloss=False)
    # two claws; closed, they hook in under the edges of a roof whose top is at about Y(ROOF_GRIP)
    for side in (-1, 1):
        ctx.new_path()
        if closed:
            pts = [(cx + side * 14, Y(60)), (cx + side * 42, Y(46)), (cx + side * 36, Y(2)), (cx + side * 18, Y(5))]
        else:
            pts = [(cx + side * 14, Y(60)), (cx + side * 38, Y(50)), (cx + side * 44, Y(26)), (cx + side * 38, Y(12))]
        ctx.move_to(*pts[0])
        ctx.curve_to(*pts[1], *pts[2], *pts[3])
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(15)
        ctx.stroke()
        ctx.move_to(*pts[0])
        ctx.curve_to(*pts[1], *pts[2], *pts[3])
        ctx.set_source_rgb(*palette.RED)
        ctx.set_line_width(9)
        ctx.stroke()
    draw.rounded_rect(ctx, cx - 24, Y(78), 48, 26, 9)
    draw.shaded(ctx, CRANE_YELLOW, outline=3)
    draw.circle(ctx, cx, Y(65), 5)
    draw.radial(ctx, palette.CHROME, outline=2)


@picture("seclection/crane/1.png", HOOK[0], HOOK[1], "car selection: the crane's hook, claws open",
         swap="crane hook")
def crane_hook_open(ctx, w, h):
    _hook(ctx, w, h, False)


@picture("seclection/crane/2.png", HOOK[0], HOOK[1], "car selection: the crane's hook, claws closed",
         swap="crane hook")
def crane_hook_closed(ctx, w, h):
    _hook(ctx, w, h, True)


# --- preview -------------------------------------------------------------------------------------

def _selection(ctx, load, crane_x, crane_y, hook, carried=None, t=0.3):
    H = 640
    put(ctx, load("seclection/sky.png"), 480, 320, H)
    put(ctx, load("last scene 2/1.png"), 782.53516 - 300 * t, 578 - 10 * t, H)
    put(ctx, load("last scene 2/2.png"), 100.53516 + 400 * t, 518 + 30 * t, H)
    put(ctx, load("last scene 2/3.png"), 480 + 300 * t, 490 + 20 * t, H)
    put(ctx, load("seclection/bg.png"), 480, 320, H)
    put(ctx, load("seclection/train.png"), 983.6621 - 700 * t, 416, H, flip=True)
    put(ctx, load("seclection/boat.png"), 72.67627 + 300 * t, 366, H)
    put(ctx, load("Select-Your-Car-copy.png"), 447.88736, 482, H, sx=0.75, sy=0.75)
    for x in (890.63995, 70.19997):
        put(ctx, load("carwash/selection scene/button-right.png"), x, 520.3299, H)
    for k in (1, 2, 3, 4):
        if k != carried:
            _car(ctx, load, k)
    if carried:
        _car(ctx, load, carried)
    img = load("seclection/crane/crane.png")
    ctx.save()
    ch = enter(ctx, img, crane_x, crane_y, H)
    put(ctx, load(f"seclection/crane/{hook}.png"), 302.53534, 288, ch, scale=0.9)
    paint(ctx, img)
    for x in (101.40851, 302.53525):
        put(ctx, load("seclection/tire.png"), x, 18.00003, ch, rot=40)
    ctx.restore()


def _car(ctx, load, k):
    x, y = CARS[k][:2]
    try:
        put(ctx, load(f"seclection/cars/{k}.png"), x, y, 640)
    except cairo.Error:
        w, h = CARS[k][2:]
        draw.rounded_rect(ctx, x - w / 2, 640 - y - h / 2, w, h, 12)
        draw.flat(ctx, palette.GREY, outline=2)


@preview("frontend-selection", 960, 640, "car selection waiting for a pick (the crane still off screen)")
def preview_selection(ctx, load):
    _selection(ctx, load, -270.42255, 264, 1, t=0.1)


@preview("frontend-selection-crane-coming", 960, 640, "car selection: the crane driving in, hook open")
def preview_selection_coming(ctx, load):
    _selection(ctx, load, 300, 264, 1, t=0.2)


for _k, (_sx, _sy) in {1: (708.1689, 266), 2: (501.97174, 266), 3: (239.99995, 262),
                       4: (49.014053, 262)}.items():
    def _pv(ctx, load, _k=_k, _sx=_sx, _sy=_sy):
        _selection(ctx, load, _sx, _sy, 2, carried=_k, t=0.45)
    preview(f"frontend-selection-crane-car{_k}", 960, 640,
            f"car selection: the crane at its stop over car {_k}, hook closed")(_pv)
