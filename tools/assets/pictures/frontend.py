"""The main menu and the loading screen, and small scenery helpers the other front-end modules share.

Main menu layout (y up, screen points): the van "main page/car.png" (400 x 330) stands at
(556, 174) with its cab roof at y 334 under the flashing light (110 x 84 at (439, 376)). The
robot "main page/character/1.png" (310 x 600) is centred at (117, 206): its feet stand at
picture y 100 (screen y 6), its visor eyes at (154, 506). The arm pictures pivot at (32, 288)
and (279, 360) (anchor (0.2, 0.05), 1.1 times); the first is nearly off the screen, so each arm
draws its shoulder ball where the body has a socket for it (BOT_SHOULDERS), not at its pivot.

Loading bar: the frame "loading scene/bar/bgBar.png" (448 x 64, centred on x 480) has a trough
from x 274 to 686; the fills (412 x 38) start at x 274.14 and are stretched from their left edge.
"""

import math
import random

import cairo

from gbart import draw, palette
from gbart.draw import INK, up
from gbart.registry import BACKGROUND, picture, preview

SOFT_INK = draw.mix(INK, (1, 1, 1), 0.35)


# --- shared helpers ---------------------------------------------------------------------------

def outside_outline(ctx, build, outline, ink=INK):
    """Strokes the sub-paths that `build()` adds at twice `outline`, then adds them again: once
    filled, only the outside of their union keeps an outline."""
    if outline:
        build()
        ctx.set_source_rgb(*ink)
        ctx.set_line_width(outline * 2)
        ctx.stroke()
    build()


def union(ctx, build, colour, outline=draw.OUTLINE, ink=INK, style="shaded", gloss=True):
    """Fills the union of the sub-paths that `build()` adds, outlined only on its outside."""
    outside_outline(ctx, build, outline, ink)
    if style == "shaded":
        draw.shaded(ctx, colour, outline=0, gloss=gloss)
    elif style == "radial":
        draw.radial(ctx, colour, outline=0)
    else:
        draw.flat(ctx, colour, outline=0)


def mirror(ctx, w):
    """For pictures the game mirrors: draw the look wanted on screen, stored mirrored."""
    ctx.translate(w, 0)
    ctx.scale(-1, 1)


def cloud(ctx, cx, cy, w, h, colour=(1, 1, 1), outline=2.5, ink=None):
    """A puffy cloud centred on (cx, cy) (cairo coordinates), w x h."""
    ink = ink or draw.mix(palette.BLUE, (1, 1, 1), 0.45)
    puffs = [(-0.30, 0.18, 0.26), (-0.08, -0.10, 0.34), (0.20, -0.02, 0.30), (0.34, 0.20, 0.22),
             (0.02, 0.22, 0.28)]

    def build():
        for px, py, pr in puffs:
            draw.ellipse(ctx, cx + px * w, cy + py * h, pr * w * 0.72, pr * h * 1.25)
        draw.rounded_rect(ctx, cx - 0.42 * w, cy + 0.05 * h, 0.84 * w, 0.40 * h, 0.2 * h)

    outside_outline(ctx, build, outline, ink)
    g = cairo.LinearGradient(0, cy - h / 2, 0, cy + h / 2)
    g.add_color_stop_rgb(0.0, *colour)
    g.add_color_stop_rgb(0.55, *colour)
    g.add_color_stop_rgb(1.0, *draw.mix(colour, palette.SKY_TOP, 0.35))
    ctx.set_source(g)
    ctx.fill()


def gear(ctx, cx, cy, r, teeth=10, depth=0.2, hole=0.35):
    """A rounded gear outline (with a hole) as the current path, filled even-odd."""
    pts = []
    n = teeth * 4
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r if (i % 4) in (0, 1) else r * (1 - depth)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    draw.smooth_polygon(ctx, pts, r * 0.06)
    if hole:
        draw.circle(ctx, cx, cy, r * hole)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)


def button_disc(ctx, cx, cy, r, colour, rim=None):
    """A round, glossy push button: a darker rim, a domed face, a shine."""
    rim = rim or draw.darker(colour, 0.25)
    draw.soft_shadow(ctx, cx + r * 0.06, cy + r * 0.14, r * 1.02, r * 1.0, 0.28)
    draw.circle(ctx, cx, cy, r)
    draw.flat(ctx, rim, outline=3.0)
    draw.circle(ctx, cx, cy - r * 0.06, r * 0.84)
    draw.radial(ctx, colour, outline=0)
    ctx.save()
    draw.ellipse(ctx, cx - r * 0.22, cy - r * 0.48, r * 0.44, r * 0.2)
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.fill()
    ctx.restore()


def hill(ctx, w, h, base, heights, colour, outline=2.5, period=None, phase=0.0):
    """A rolling hill line across the picture: `heights` are (x fraction, y-up height)."""
    ctx.new_path()
    ctx.move_to(-10, up(h, base - 40))
    pts = [(-10, heights[0][1])] + [(f * w, y) for f, y in heights] + [(w + 10, heights[-1][1])]
    ctx.line_to(pts[0][0], up(h, pts[0][1]))
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        mx = (x0 + x1) / 2
        ctx.curve_to(mx, up(h, y0), mx, up(h, y1), x1, up(h, y1))
    ctx.line_to(w + 10, up(h, base - 40))
    ctx.close_path()
    draw.shaded(ctx, colour, outline=outline, gloss=False, shade=0.18)


def flower(ctx, cx, cy, s, petal, centre=palette.YELLOW):
    for i in range(5):
        a = i * 2 * math.pi / 5 - math.pi / 2
        draw.circle(ctx, cx + math.cos(a) * s * 0.55, cy + math.sin(a) * s * 0.55, s * 0.42)
    draw.flat(ctx, petal, outline=1.5)
    draw.circle(ctx, cx, cy, s * 0.33)
    draw.flat(ctx, centre, outline=1.5)


def tuft(ctx, cx, cy, s, colour):
    ctx.new_path()
    ctx.move_to(cx - s, cy)
    ctx.curve_to(cx - s * 0.8, cy - s * 0.8, cx - s * 0.5, cy - s * 1.1, cx - s * 0.3, cy - s * 1.3)
    ctx.curve_to(cx - s * 0.2, cy - s * 0.7, cx, cy - s * 0.6, cx + s * 0.05, cy - s * 1.5)
    ctx.curve_to(cx + s * 0.2, cy - s * 0.8, cx + s * 0.4, cy - s * 0.7, cx + s * 0.5, cy - s * 1.2)
    ctx.curve_to(cx + s * 0.6, cy - s * 0.6, cx + s * 0.9, cy - s * 0.4, cx + s, cy)
    ctx.close_path()
    draw.flat(ctx, colour, outline=2.0)


def bush(ctx, cx, cy, w, h, colour, berries=None, seed="bush"):
    """A round bush standing on (cx, cy) (cairo coordinates: its base)."""
    def build():
        draw.ellipse(ctx, cx - w * 0.25, cy - h * 0.42, w * 0.3, h * 0.42)
        draw.ellipse(ctx, cx + w * 0.22, cy - h * 0.45, w * 0.3, h * 0.45)
        draw.ellipse(ctx, cx, cy - h * 0.62, w * 0.3, h * 0.38)
        draw.rounded_rect(ctx, cx - w * 0.48, cy - h * 0.4, w * 0.96, h * 0.4, h * 0.2)
    union(ctx, build, colour, outline=2.5)
    if berries:
        rnd = random.Random(seed)
        for _ in range(5):
            bx = cx + rnd.uniform(-0.35, 0.35) * w
            by = cy - rnd.uniform(0.25, 0.75) * h
            draw.circle(ctx, bx, by, max(3.0, w * 0.045))
            draw.radial(ctx, berries, outline=1.5)


def tree(ctx, cx, base, h, colour=palette.GREEN, trunk=palette.WOOD, seed="tree"):
    """A lollipop-round cartoon tree whose trunk stands at (cx, base) (cairo coordinates)."""
    tw = h * 0.12
    draw.rounded_rect(ctx, cx - tw / 2, base - h * 0.55, tw, h * 0.55, tw * 0.3)
    draw.shaded(ctx, trunk, outline=2.5, gloss=False)
    r = h * 0.3

    def build():
        draw.circle(ctx, cx, base - h + r, r)
        draw.circle(ctx, cx - r * 0.7, base - h + r * 1.6, r * 0.72)
        draw.circle(ctx, cx + r * 0.72, base - h + r * 1.55, r * 0.75)
    union(ctx, build, colour, outline=2.5)
    rnd = random.Random(seed)
    for _ in range(4):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(0.2, 0.7) * r
        draw.circle(ctx, cx + math.cos(a) * d, base - h + r * 1.2 + math.sin(a) * d * 0.7, r * 0.12)
        ctx.set_source_rgba(*draw.lighter(colour, 0.35), 0.9)
        ctx.fill()


def sun(ctx, cx, cy, r, rays=12):
    ctx.save()
    for i in range(rays):
        a = 2 * math.pi * i / rays
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(a)
        draw.rounded_rect(ctx, r * 1.18, -r * 0.11, r * 0.42, r * 0.22, r * 0.11)
        ctx.restore()
    draw.flat(ctx, draw.rgb("#ffc93d"), outline=2.0, ink=draw.rgb("#f08a24"))
    ctx.restore()
    draw.circle(ctx, cx, cy, r)
    draw.radial(ctx, draw.rgb("#ffe066"), outline=2.5, ink=draw.rgb("#f08a24"))
    # a sleepy smile: friendly but not a character
    ctx.set_source_rgb(*draw.rgb("#e0761b"))
    ctx.set_line_width(max(2.0, r * 0.07))
    ctx.arc(cx - r * 0.32, cy - r * 0.05, r * 0.13, math.pi * 1.1, math.pi * 1.9)
    ctx.stroke()
    ctx.arc(cx + r * 0.32, cy - r * 0.05, r * 0.13, math.pi * 1.1, math.pi * 1.9)
    ctx.stroke()
    ctx.arc(cx, cy + r * 0.12, r * 0.3, math.pi * 0.15, math.pi * 0.85)
    ctx.stroke()
    for sx in (-1, 1):
        draw.ellipse(ctx, cx + sx * r * 0.55, cy + r * 0.22, r * 0.14, r * 0.09)
        ctx.set_source_rgba(*palette.PINK, 0.7)
        ctx.fill()


def crescent(ctx, x1, y1, r1, x2, y2, r2):
    """The crescent of circle 1 left outside circle 2, as the current path."""
    d = math.hypot(x2 - x1, y2 - y1)
    a = math.atan2(y2 - y1, x2 - x1)
    t1 = math.acos((d * d + r1 * r1 - r2 * r2) / (2 * d * r1))
    t2 = math.acos((d * d + r2 * r2 - r1 * r1) / (2 * d * r2))
    ctx.new_path()
    ctx.arc(x1, y1, r1, a + t1, a - t1 + 2 * math.pi)
    ctx.arc_negative(x2, y2, r2, a + math.pi + t2, a + math.pi - t2)
    ctx.close_path()


def pennants(ctx, p0, p1, sag, n, colours=None):
    """A string of little flags hanging between two points (cairo coordinates)."""
    colours = colours or [palette.RED, palette.YELLOW, palette.BLUE, palette.GREEN, palette.ORANGE,
                          palette.PURPLE]

    def at(t):
        x = p0[0] + (p1[0] - p0[0]) * t
        y = p0[1] + (p1[1] - p0[1]) * t + sag * 4 * t * (1 - t)
        return x, y
    ctx.move_to(*p0)
    ctx.curve_to(*at(1 / 3.0), *at(2 / 3.0), *p1)
    ctx.new_path()
    pts = [at(i / 40.0) for i in range(41)]
    ctx.move_to(*pts[0])
    for q in pts[1:]:
        ctx.line_to(*q)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2)
    ctx.stroke()
    for i in range(n):
        t0, t1 = (i + 0.15) / n, (i + 0.85) / n
        a, b = at(t0), at(t1)
        m = at((t0 + t1) / 2)
        draw.polygon(ctx, [a, b, (m[0], m[1] + 22)])
        draw.flat(ctx, colours[i % len(colours)], outline=2)


def sky(ctx, w, h, top=palette.SKY_TOP, bottom=palette.SKY_BOTTOM, y0=0, y1=None):
    draw.vertical_gradient(ctx, 0, y0, w, (y1 if y1 is not None else h) - y0, top, bottom)


def title_text(ctx, s, cx, cy, size, colours, outline=7, spacing=0.0, wave=0.0):
    """Chunky rounded lettering, each letter in its own colour, with a plum outline, a deep
    drop shadow and a gloss on the upper half of every letter."""
    ctx.save()
    draw.font(ctx, size)
    advances = []
    for ch in s:
        xb, yb, tw, th, xa, ya = ctx.text_extents(ch)
        advances.append(xa + spacing)
    total = sum(advances) - spacing
    _, yb, _, th, _, _ = ctx.text_extents(s)
    x = cx - total / 2
    base = cy - th / 2 - yb
    letters = []
    for i, ch in enumerate(s):
        dy = math.sin(i * 1.3) * wave
        letters.append((ch, x, base + dy, colours[i % len(colours)]))
        x += advances[i]

    def letter_path(ch, lx, ly, ox=0.0, oy=0.0):
        ctx.move_to(lx + ox, ly + oy)
        ctx.text_path(ch)

    # shadow, outline, fill, gloss: in passes so that outlines never cut a neighbour
    for ch, lx, ly, col in letters:
        letter_path(ch, lx, ly, outline * 0.5, outline * 0.9)
    ctx.set_source_rgba(*INK, 1.0)
    ctx.set_line_width(outline * 2)
    ctx.stroke_preserve()
    ctx.fill()
    for ch, lx, ly, col in letters:
        letter_path(ch, lx, ly)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(outline * 2)
    ctx.stroke()
    for ch, lx, ly, col in letters:
        letter_path(ch, lx, ly)
        ext = ctx.fill_extents()
        g = cairo.LinearGradient(0, ext[1], 0, ext[3])
        g.add_color_stop_rgb(0.0, *draw.lighter(col, 0.3))
        g.add_color_stop_rgb(0.6, *col)
        g.add_color_stop_rgb(1.0, *draw.darker(col, 0.18))
        ctx.set_source(g)
        ctx.fill_preserve()
        ctx.save()
        ctx.clip()
        ctx.rectangle(ext[0], ext[1], ext[2] - ext[0], (ext[3] - ext[1]) * 0.42)
        ctx.set_source_rgba(1, 1, 1, 0.32)
        ctx.fill()
        ctx.restore()
        ctx.new_path()
    ctx.restore()


# --- main menu --------------------------------------------------------------------------------

VAN_W, VAN_H = 400, 330
VAN_ROOF = 326          # cab roof (picture y up) under the flashing light
VAN_LIGHT_X = 83.4      # the light's x on the van picture (439.4 - (556.1 - 200))
VAN_BLUE = draw.rgb("#3d8bff")
VAN_ORANGE = draw.rgb("#ff9f40")


@picture("main page/bg.png", 960, 640, "main menu: sunny sky, hills and the workshop garage the van "
         "stands in front of", kind=BACKGROUND)
def menu_bg(ctx, w, h):
    sky(ctx, w, h, draw.rgb("#62c2ff"), draw.rgb("#e4f7ff"), 0, up(h, 230))
    ctx.rectangle(0, up(h, 230), w, 240)
    ctx.set_source_rgb(*draw.rgb("#e4f7ff"))
    ctx.fill()
    sun(ctx, 318, up(h, 560), 40)
    cloud(ctx, 520, up(h, 600), 150, 58)
    cloud(ctx, 880, up(h, 590), 120, 50)
    cloud(ctx, 255, up(h, 450), 96, 40)
    # far and near hills
    hill(ctx, w, h, 150, [(0.0, 300), (0.18, 340), (0.42, 290), (0.66, 350), (0.88, 300), (1.0, 320)],
         draw.rgb("#9ddc7a"), outline=2.0)
    # none at the far left, where one would peep out by the robot's neck
    for x, y, s in ((150, 322, 50), (800, 318, 54), (900, 300, 62)):
        tree(ctx, x, up(h, y - 12), s, draw.rgb("#4fbf5a"), seed=f"menu tree {x}")
    hill(ctx, w, h, 100, [(0.0, 230), (0.22, 262), (0.5, 226), (0.78, 258), (1.0, 236)],
         draw.rgb("#74cc52"), outline=2.5)
    _garage(ctx, h)
    # ground: a meadow and the paved yard in front of the garage
    ctx.rectangle(0, up(h, 96), w, 96)
    g = cairo.LinearGradient(0, up(h, 96), 0, h)
    g.add_color_stop_rgb(0, *draw.rgb("#8ad65c"))
    g.add_color_stop_rgb(1, *draw.rgb("#5fb846"))
    ctx.set_source(g)
    ctx.fill()
    ctx.move_to(0, up(h, 96))
    ctx.line_to(w, up(h, 96))
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.5)
    ctx.stroke()
    ctx.new_path()
    ctx.move_to(330, up(h, 96))
    ctx.line_to(790, up(h, 96))
    ctx.line_to(850, h + 5)
    ctx.line_to(270, h + 5)
    ctx.close_path()
    draw.shaded(ctx, draw.rgb("#d9d2e6"), outline=2.5, gloss=False, shade=0.12)
    for i in range(1, 6):
        t = i / 6.0
        y = up(h, 96) + (h + 5 - up(h, 96)) * t * t * 0.9 + 4
        x0 = 330 + (270 - 330) * (y - up(h, 96)) / (h + 5 - up(h, 96))
        x1 = 790 + (850 - 790) * (y - up(h, 96)) / (h + 5 - up(h, 96))
        ctx.move_to(x0 + 6, y)
        ctx.line_to(x1 - 6, y)
    ctx.set_source_rgba(*INK, 0.18)
    ctx.set_line_width(2)
    ctx.stroke()
    rnd = random.Random("main page/bg.png")
    for _ in range(22):
        x = rnd.choice([rnd.uniform(10, 250), rnd.uniform(860, 950)])
        y = rnd.uniform(10, 88)
        tuft(ctx, x, up(h, y), rnd.uniform(7, 11), draw.rgb("#4faa3c"))
    for x, y, c in ((250, 70, palette.PINK), (300, 40, palette.YELLOW), (880, 66, palette.PURPLE),
                    (925, 30, palette.RED), (220, 22, palette.WHITE), (840, 20, palette.ORANGE),
                    (40, 80, palette.YELLOW), (945, 86, palette.PINK)):
        flower(ctx, x, up(h, y), 11, c)
    bush(ctx, 300, up(h, 96), 120, 62, draw.rgb("#46b04a"), berries=palette.RED, seed="menu bush 1")
    bush(ctx, 905, up(h, 96), 110, 56, draw.rgb("#46b04a"), berries=palette.PINK, seed="menu bush 2")


def _garage(ctx, h):
    """The workshop: a rounded hangar with a striped door behind the van and a gear sign."""
    x0, x1, base, top = 360, 760, up(h, 92), up(h, 316)
    # body and round roof
    ctx.new_path()
    ctx.move_to(x0, base)
    ctx.line_to(x0, top + 40)
    ctx.curve_to(x0, top - 30, x1, top - 30, x1, top + 40)
    ctx.line_to(x1, base)
    ctx.close_path()
    draw.shaded(ctx, draw.rgb("#ffe3b3"), outline=3, gloss=False, shade=0.14)
    ctx.new_path()
    ctx.move_to(x0 - 14, top + 46)
    ctx.curve_to(x0 - 14, top - 44, x1 + 14, top - 44, x1 + 14, top + 46)
    ctx.line_to(x1 - 2, top + 46)
    ctx.curve_to(x1 - 2, top - 16, x0 + 2, top - 16, x0 + 2, top + 46)
    ctx.close_path()
    draw.shaded(ctx, palette.RED, outline=3, shade=0.2)
    # door frame and roll-up door
    dx0, dx1, dtop = 410, 710, up(h, 250)
    draw.rounded_rect(ctx, dx0 - 10, dtop - 10, dx1 - dx0 + 20, base - dtop + 10, 10)
    draw.flat(ctx, draw.rgb("#8f96ad"), outline=3)
    ctx.rectangle(dx0, dtop, dx1 - dx0, base - dtop)
    draw.vertical_gradient(ctx, dx0, dtop, dx1 - dx0, base - dtop, draw.rgb("#c3cde0"), draw.rgb("#97a3bd"))
    for y in range(int(dtop) + 16, int(base), 16):
        ctx.move_to(dx0, y)
        ctx.line_to(dx1, y)
    ctx.set_source_rgba(*INK, 0.35)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.rectangle(dx0, dtop, dx1 - dx0, base - dtop)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.5)
    ctx.stroke()
    # warning stripes on the door posts
    for px in (dx0 - 26, dx1 + 10):
        ctx.save()
        ctx.rectangle(px, dtop + 10, 16, base - dtop - 10)
        ctx.clip_preserve()
        ctx.set_source_rgb(*palette.YELLOW)
        ctx.fill()
        for k in range(-2, 12):
            y = dtop + k * 22
            ctx.move_to(px - 4, y)
            ctx.line_to(px + 20, y + 16)
            ctx.line_to(px + 20, y + 26)
            ctx.line_to(px - 4, y + 10)
            ctx.close_path()
        ctx.set_source_rgb(*INK)
        ctx.fill()
        ctx.restore()
        ctx.rectangle(px, dtop + 10, 16, base - dtop - 10)
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(2)
        ctx.stroke()
    # little flags from the roof's top down to both sides
    pennants(ctx, (560, up(h, 366)), (352, up(h, 318)), 16, 6)
    pennants(ctx, (560, up(h, 366)), (768, up(h, 318)), 16, 6)
    # a gear emblem on the roof's top, where the flags hang from
    gear(ctx, 560, up(h, 370), 24, teeth=9)
    draw.shaded(ctx, palette.ORANGE, outline=3)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    # round windows
    for wx in (385, 735):
        draw.circle(ctx, wx, up(h, 230), 13)
        draw.radial(ctx, palette.GLASS, outline=2.5)


def _van_wheel(ctx, cx, cy, r):
    draw.circle(ctx, cx, cy, r)
    draw.radial(ctx, palette.RUBBER, outline=3)
    draw.circle(ctx, cx, cy, r * 0.55)
    draw.radial(ctx, palette.CHROME, outline=2.5)
    for i in range(5):
        a = i * 2 * math.pi / 5
        draw.circle(ctx, cx + math.cos(a) * r * 0.3, cy + math.sin(a) * r * 0.3, r * 0.06)
        ctx.set_source_rgb(*palette.STEEL)
        ctx.fill()
    draw.circle(ctx, cx, cy, r * 0.14)
    draw.radial(ctx, VAN_ORANGE, outline=2)


@picture("main page/car.png", VAN_W, VAN_H, "main menu: the workshop van facing left, cab roof at "
         "y 326 under the flashing light")
def menu_car(ctx, w, h):
    Y = lambda y: up(h, y)  # noqa: E731
    draw.soft_shadow(ctx, 200, Y(8), 190, 12, 0.35)
    # box body at the back
    draw.rounded_rect(ctx, 150, Y(292), 240, 240, 26)
    draw.shaded(ctx, palette.WHITE, outline=3.5, shade=0.18)
    # cab: a rounded nose on the left, windscreen, roof
    ctx.new_path()
    ctx.move_to(168, Y(52))
    ctx.line_to(30, Y(52))
    ctx.curve_to(10, Y(52), 6, Y(64), 6, Y(84))
    ctx.line_to(6, Y(150))
    ctx.curve_to(6, Y(172), 14, Y(182), 30, Y(188))
    ctx.line_to(40, Y(190))
    ctx.curve_to(48, Y(250), 58, Y(300), 70, Y(314))
    ctx.curve_to(78, Y(324), 88, Y(326), 104, Y(326))
    ctx.line_to(150, Y(326))
    ctx.curve_to(164, Y(326), 172, Y(318), 172, Y(302))
    ctx.line_to(172, Y(60))
    ctx.close_path()
    draw.shaded(ctx, VAN_BLUE, outline=3.5, shade=0.3)
    # windows
    ctx.new_path()
    ctx.move_to(56, Y(196))
    ctx.curve_to(62, Y(240), 70, Y(284), 80, Y(298))
    ctx.curve_to(86, Y(306), 92, Y(308), 104, Y(308))
    ctx.line_to(142, Y(308))
    ctx.curve_to(152, Y(308), 156, Y(302), 156, Y(292))
    ctx.line_to(156, Y(204))
    ctx.curve_to(156, Y(198), 152, Y(196), 146, Y(196))
    ctx.close_path()
    draw.shaded(ctx, palette.GLASS, outline=3)
    draw.shine(ctx, [((94, Y(290)), (76, Y(222))), ((112, Y(296)), (100, Y(246)))], 6)
    draw.rounded_rect(ctx, 196, Y(262), 150, 74, 18)
    draw.shaded(ctx, palette.GLASS, outline=3)
    draw.shine(ctx, [((216, Y(250)), (236, Y(200)))], 6)
    # a broad orange band and a gear badge on the box
    ctx.save()
    draw.rounded_rect(ctx, 150, Y(292), 240, 240, 26)
    draw.rounded_rect(ctx, 6, Y(190), 166, 140, 24)
    ctx.clip()
    ctx.rectangle(0, Y(150), 400, 36)
    ctx.set_source_rgb(*VAN_ORANGE)
    ctx.fill()
    ctx.rectangle(0, Y(114), 400, 4)
    ctx.set_source_rgb(*draw.darker(VAN_ORANGE, 0.2))
    ctx.fill()
    ctx.restore()
    gear(ctx, 330, Y(132), 24, teeth=8)
    draw.shaded(ctx, palette.YELLOW, outline=2.5)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    # door line and handle
    ctx.move_to(172, Y(60))
    ctx.line_to(172, Y(190))
    ctx.set_source_rgba(*INK, 0.6)
    ctx.set_line_width(2.5)
    ctx.stroke()
    draw.rounded_rect(ctx, 136, Y(178), 24, 9, 4)
    draw.flat(ctx, palette.CHROME, outline=2)
    # bumper and friendly face: round headlight, smiling grille
    draw.rounded_rect(ctx, 0, Y(78), 60, 26, 12)
    draw.shaded(ctx, palette.CHROME, outline=3)
    draw.rounded_rect(ctx, 340, Y(74), 58, 22, 10)
    draw.shaded(ctx, palette.CHROME, outline=3)
    draw.circle(ctx, 24, Y(132), 15)
    draw.radial(ctx, draw.rgb("#fff3b0"), outline=3)
    draw.circle(ctx, 20, Y(136), 5)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    ctx.arc(22, Y(104), 12, math.pi * 0.15, math.pi * 0.85)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(3)
    ctx.stroke()
    draw.rounded_rect(ctx, 380, Y(200), 14, 30, 6)
    draw.radial(ctx, palette.RED, outline=2.5)
    # wheel arches and wheels
    for cx in (95, 305):
        ctx.arc(cx, Y(52), 54, math.pi, 2 * math.pi)
        ctx.close_path()
        ctx.set_source_rgb(*draw.darker(palette.RUBBER, 0.1))
        ctx.fill()
        _van_wheel(ctx, cx, Y(52), 46)
    # a short roof rail the light stands on
    draw.rounded_rect(ctx, VAN_LIGHT_X - 34, Y(VAN_ROOF + 4), 68, 8, 4)
    draw.flat(ctx, palette.STEEL, outline=2)


def _beacon(ctx, w, h, lit, base_y, dome_w=62, dome_h=40):
    """A rounded roof beacon standing on the line `base_y` (cairo y), red and blue halves;
    `lit` is "red" or "blue" (the lit half glows), or None."""
    cx = w / 2
    colours = {"red": palette.RED, "blue": palette.BLUE}
    if lit:
        # The glow fades out towards the picture's lower edge, which would otherwise cut it
        # off in a straight line across the sky beside the base.
        ctx.push_group()
        g = cairo.RadialGradient(cx, base_y - dome_h * 0.55, 0, cx, base_y - dome_h * 0.55, w * 0.5)
        c = colours[lit]
        g.add_color_stop_rgba(0.0, *draw.lighter(c, 0.5), 0.85)
        g.add_color_stop_rgba(0.45, *c, 0.35)
        g.add_color_stop_rgba(1.0, *c, 0.0)
        ctx.set_source(g)
        ctx.paint()
        # rays
        ctx.save()
        ctx.translate(cx, base_y - dome_h * 0.55)
        for i in range(8):
            a = -math.pi + i * math.pi / 7
            ctx.save()
            ctx.rotate(a)
            ctx.move_to(dome_w * 0.62, 0)
            ctx.line_to(w * 0.48, -4)
            ctx.line_to(w * 0.48, 4)
            ctx.close_path()
            ctx.set_source_rgba(*draw.lighter(c, 0.6), 0.7)
            ctx.fill()
            ctx.restore()
        ctx.restore()
        ctx.pop_group_to_source()
        fade = cairo.LinearGradient(0, base_y - dome_h * 0.55, 0, h)
        fade.add_color_stop_rgba(0, 0, 0, 0, 1)
        fade.add_color_stop_rgba(1, 0, 0, 0, 0)
        ctx.mask(fade)
    # base plate
    draw.rounded_rect(ctx, cx - dome_w * 0.62, base_y - 10, dome_w * 1.24, 12, 5)
    draw.shaded(ctx, palette.STEEL, outline=2.5, gloss=False)
    # dome: two halves
    top = base_y - 8 - dome_h

    def dome():
        ctx.new_path()
        ctx.move_to(cx - dome_w / 2, base_y - 8)
        ctx.line_to(cx - dome_w / 2, top + dome_h * 0.5)
        ctx.curve_to(cx - dome_w / 2, top - 2, cx + dome_w / 2, top - 2, cx + dome_w / 2, top + dome_h * 0.5)
        ctx.line_to(cx + dome_w / 2, base_y - 8)
        ctx.close_path()

    for side, col in ((-1, "red"), (1, "blue")):
        ctx.save()
        ctx.rectangle(cx if side > 0 else 0, 0, w / 2, h)
        ctx.clip()
        dome()
        base = colours[col]
        colour = draw.lighter(base, 0.25) if lit == col else draw.darker(base, 0.25)
        draw.radial(ctx, colour, outline=0)
        ctx.restore()
    dome()
    ctx.move_to(cx, top + 4)
    ctx.line_to(cx, base_y - 8)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.5)
    ctx.stroke()
    draw.ellipse(ctx, cx - dome_w * 0.22, top + dome_h * 0.3, dome_w * 0.1, dome_h * 0.18)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.fill()


@picture("main page/1.png", 110, 84, "main menu: the van's roof beacon, red half lit", swap="menu light")
def menu_light_1(ctx, w, h):
    _beacon(ctx, w, h, "red", h - 2)


@picture("main page/2.png", 110, 84, "main menu: the van's roof beacon, blue half lit", swap="menu light")
def menu_light_2(ctx, w, h):
    _beacon(ctx, w, h, "blue", h - 2)


@picture("main page/play.png", 132, 132, "main menu: the big green Play button")
def menu_play(ctx, w, h):
    cx, cy, r = w / 2, h / 2 - 1, 58
    button_disc(ctx, cx, cy, r, palette.GREEN)
    ctx.new_path()
    draw.smooth_polygon(ctx, [(cx - 16, cy - 28), (cx + 30, cy), (cx - 16, cy + 28)], 8)
    draw.shaded(ctx, palette.WHITE, outline=3.5, gloss=False, shade=0.12)


@picture("main page/Games.png", 84, 84, "main menu: more-games button, four bright tiles")
def menu_games(ctx, w, h):
    cx, cy = w / 2, h / 2 - 1
    button_disc(ctx, cx, cy, 37, palette.PURPLE)
    for (dx, dy), c in zip(((-1, -1), (1, -1), (-1, 1), (1, 1)),
                           (palette.RED, palette.YELLOW, palette.TEAL, palette.ORANGE)):
        draw.rounded_rect(ctx, cx + dx * 10 - 8, cy - 2 + dy * 10 - 8, 16, 16, 5)
        draw.shaded(ctx, c, outline=2.2, gloss=False)


@picture("main page/rate-us.png", 84, 84, "main menu: rate button, a golden star")
def menu_rate(ctx, w, h):
    cx, cy = w / 2, h / 2 - 1
    button_disc(ctx, cx, cy, 37, palette.PINK)
    draw.star(ctx, cx, cy, 23, 11, roundness=0.35)
    draw.shaded(ctx, palette.YELLOW, outline=2.5)


@picture("main page/text.png", 600, 200, "the game's title lettering (main menu at 0.7, loading screen)")
def menu_title(ctx, w, h):
    # a ribbon of gears behind the word, then the word
    for gx, gy, gr, col in ((38, 48, 32, palette.ORANGE), (566, 46, 30, palette.TEAL)):
        gear(ctx, gx, gy, gr, teeth=9)
        draw.shaded(ctx, col, outline=3)
        ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    title_text(ctx, "Gearbay", w / 2, h / 2 + 6, 120,
               [palette.RED, palette.ORANGE, palette.YELLOW, palette.GREEN, palette.TEAL,
                palette.BLUE, palette.PURPLE], outline=7, spacing=-2, wave=6)


# --- the robot of the main menu ---------------------------------------------------------------

BOT_W, BOT_H = 310, 600
BOT_EYES = (153.80283, 506)
# The workshop robot of the stations, in its colours, so that the child meets one character.
BOT_BODY = palette.ROBOT
BOT_HEAD = draw.lighter(palette.ROBOT, 0.25)
VISOR = palette.ROBOT_SCREEN
EYE = palette.ROBOT_EYE
BOT_ARM = palette.METAL
# Where the arms plug in (y up): the thumbs-up arm's shoulder, on the torso's corner, and the
# waving arm's, at the torso's side so that its arm can turn about the scene's pivot.
BOT_SHOULDERS = ((66, 368), (276.7, 371))
BOT_SHOULDER_R = (26, 28)
BOT_SOCKET_R = 19
BOT_BALL_R = 14


def _hose(ctx, path, width, colour, rings=0):
    """A soft hose limb along the path `path()` adds (cairo coordinates), round at both ends,
    with `rings` ring lines spread along it."""
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    path()
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(width + 6)
    ctx.stroke()
    path()
    ctx.set_source_rgb(*colour)
    ctx.set_line_width(width)
    ctx.stroke()
    # the shade along its lower side, the light along its upper side
    for dx, dy, alpha, tint, part in ((width * 0.16, width * 0.16, 0.5, draw.darker(colour, 0.3), 0.45),
                                      (-width * 0.16, -width * 0.18, 0.55, (1, 1, 1), 0.3)):
        ctx.save()
        ctx.translate(dx, dy)
        path()
        ctx.restore()
        ctx.set_source_rgba(*tint, alpha)
        ctx.set_line_width(width * part)
        ctx.stroke()
    if rings:
        path()
        pts = [p for kind, p in ctx.copy_path_flat() if kind in (cairo.PATH_MOVE_TO, cairo.PATH_LINE_TO)]
        ctx.new_path()
        lengths = [0.0]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            lengths.append(lengths[-1] + math.hypot(x1 - x0, y1 - y0))
        for i in range(1, rings + 1):
            at = lengths[-1] * i / (rings + 1)
            k = next(k for k in range(1, len(pts)) if lengths[k] >= at)
            (x0, y0), (x1, y1) = pts[k - 1], pts[k]
            d = math.hypot(x1 - x0, y1 - y0) or 1
            t = (at - lengths[k - 1]) / d
            bx, by = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            nx, ny = -(y1 - y0) / d, (x1 - x0) / d
            ctx.move_to(bx + nx * width * 0.5, by + ny * width * 0.5)
            ctx.line_to(bx - nx * width * 0.5, by - ny * width * 0.5)
        ctx.set_source_rgba(*INK, 0.4)
        ctx.set_line_width(2)
        ctx.stroke()
    ctx.restore()


def _mitten(ctx, cx, cy, r, colour, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)

    def build():
        draw.ellipse(ctx, 0, 0, r, r * 1.1)
        draw.ellipse(ctx, -r * 0.95, r * 0.2, r * 0.38, r * 0.55)
        draw.rounded_rect(ctx, -r * 0.7, r * 0.7, r * 1.4, r * 0.55, r * 0.2)
    union(ctx, build, colour, outline=3)
    for dx in (-0.3, 0.05, 0.4):
        ctx.move_to(dx * r, -r * 1.0)
        ctx.line_to(dx * r * 0.9, -r * 0.45)
    ctx.set_source_rgba(*INK, 0.5)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.restore()


@picture("main page/character/1.png", BOT_W, BOT_H, "main menu: the friendly workshop robot "
         "(feet at y 100, visor eyes at (154, 506), shoulder sockets at (66, 368) and (277, 371))")
def bot_body(ctx, w, h):
    Y = lambda y: up(h, y)  # noqa: E731
    draw.soft_shadow(ctx, 155, Y(102), 120, 12, 0.35)
    # legs and boots
    for lx in (112, 198):
        draw.rounded_rect(ctx, lx - 16, Y(160), 32, 40, 10)
        draw.shaded(ctx, palette.STEEL, outline=3, gloss=False)
        ctx.new_path()
        ctx.move_to(lx - 40, Y(102))
        ctx.line_to(lx - 40, Y(118))
        ctx.curve_to(lx - 40, Y(140), lx - 24, Y(136), lx - 10, Y(136))
        ctx.line_to(lx + 18, Y(136))
        ctx.curve_to(lx + 36, Y(136), lx + 42, Y(124), lx + 42, Y(112))
        ctx.line_to(lx + 42, Y(102))
        ctx.close_path()
        draw.shaded(ctx, palette.ORANGE, outline=3)
        ctx.rectangle(lx - 40, Y(108), 82, 6)
        ctx.set_source_rgba(*INK, 0.35)
        ctx.fill()
    # torso with a round shoulder on each side and a ball socket where each arm plugs in
    def torso():
        draw.rounded_rect(ctx, 40, Y(396), 230, 250, 56)
        for (sx, sy), r in zip(BOT_SHOULDERS, BOT_SHOULDER_R):
            draw.circle(ctx, sx, Y(sy), r)
            # a bridge to the torso's top, so that the shoulder line has no notch
            x0, x1 = sorted((sx, sx + math.copysign(60, 155 - sx)))
            draw.rounded_rect(ctx, x0, Y(sy + r - 1), x1 - x0, 2 * r - 2, r - 1)
    outside_outline(ctx, torso, 3.5)
    draw.shaded(ctx, BOT_BODY, outline=0, shade=0.25)
    for sx, sy in BOT_SHOULDERS:
        draw.circle(ctx, sx, Y(sy), BOT_SOCKET_R)
        draw.radial(ctx, draw.darker(BOT_BODY, 0.35), outline=2.5)
    # tool belt with a buckle
    ctx.save()
    draw.rounded_rect(ctx, 40, Y(396), 230, 250, 56)
    ctx.clip()
    ctx.rectangle(30, Y(200), 250, 28)
    ctx.set_source_rgb(*palette.BROWN)
    ctx.fill_preserve()
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.5)
    ctx.stroke()
    ctx.restore()
    draw.rounded_rect(ctx, 138, Y(203), 34, 34, 8)
    draw.shaded(ctx, palette.YELLOW, outline=2.5)
    draw.rounded_rect(ctx, 147, Y(194), 16, 16, 4)
    draw.flat(ctx, palette.BROWN, outline=2)
    # belly panel: a gear window and three buttons
    draw.rounded_rect(ctx, 84, Y(360), 142, 140, 30)
    draw.shaded(ctx, draw.rgb("#e9f6ff"), outline=3, gloss=False, shade=0.1)
    gear(ctx, 122, Y(292), 26, teeth=8)
    draw.shaded(ctx, palette.ORANGE, outline=2.5)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    for i, c in enumerate((palette.RED, palette.YELLOW, palette.GREEN)):
        draw.circle(ctx, 190, Y(334 - i * 30), 11)
        draw.radial(ctx, c, outline=2.5)
    draw.heart(ctx, 122, Y(244), 22)
    draw.shaded(ctx, palette.PINK, outline=2.5)
    # neck
    draw.rounded_rect(ctx, 128, Y(430), 54, 42, 10)
    draw.shaded(ctx, palette.STEEL, outline=3, gloss=False)
    for yy in (412, 422):
        ctx.move_to(130, Y(yy))
        ctx.line_to(180, Y(yy))
    ctx.set_source_rgba(*INK, 0.4)
    ctx.set_line_width(2)
    ctx.stroke()
    # head
    draw.rounded_rect(ctx, 62, Y(590), 186, 168, 56)
    draw.shaded(ctx, BOT_HEAD, outline=3.5, shade=0.22)
    # visor: one flat colour, so the closed eyes can lie on it without a seam
    draw.rounded_rect(ctx, 88, Y(548), 134, 92, 32)
    draw.flat(ctx, VISOR, outline=3)
    draw.shine(ctx, [((112, Y(541)), (196, Y(541)))], 5, 0.22)
    for ex in (BOT_EYES[0] - 34, BOT_EYES[0] + 34):
        draw.ellipse(ctx, ex, Y(BOT_EYES[1]), 17, 21)
        draw.radial(ctx, EYE, outline=0)
        draw.ellipse(ctx, ex - 5, Y(BOT_EYES[1] + 8), 6, 7)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
        draw.circle(ctx, ex + 6, Y(BOT_EYES[1] - 8), 3)
        ctx.fill()
    # a cyan smile on the screen under the eyes (below the closed eyes' patch), as the robot
    # smiles in the stations; cheeks on the head beside the screen
    ctx.arc(155, Y(483), 16, math.pi * 0.15, math.pi * 0.85)
    ctx.set_source_rgb(*EYE)
    ctx.set_line_width(5)
    ctx.stroke()
    for cx in (78, 232):
        draw.ellipse(ctx, cx, Y(452), 9, 6)
        ctx.set_source_rgba(*palette.PINK, 0.75)
        ctx.fill()
    # bolts on the head corners
    for bx, by in ((80, 572), (230, 572)):
        draw.circle(ctx, bx, Y(by), 5)
        draw.radial(ctx, palette.CHROME, outline=2)


@picture("main page/character/4.png", 240, 240, "main menu: the big orange gear behind the robot's head")
def bot_gear(ctx, w, h):
    gear(ctx, w / 2, h / 2, 116, teeth=12, depth=0.16, hole=0)
    draw.shaded(ctx, palette.ORANGE, outline=3.5)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


@picture("main page/character/5.png", 240, 260, "main menu: the robot's antenna and ear bolts, "
         "behind its head")
def bot_antenna(ctx, w, h):
    cx, cy = w / 2, h / 2       # the head's centre
    ctx.move_to(cx, cy - 70)
    ctx.curve_to(cx, cy - 90, cx + 6, cy - 96, cx + 4, cy - 112)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(11)
    ctx.stroke()
    ctx.move_to(cx, cy - 70)
    ctx.curve_to(cx, cy - 90, cx + 6, cy - 96, cx + 4, cy - 112)
    ctx.set_source_rgb(*palette.STEEL)
    ctx.set_line_width(5)
    ctx.stroke()
    draw.circle(ctx, cx + 4, cy - 114, 14)
    draw.radial(ctx, palette.RED, outline=3)
    for sx in (-1, 1):
        ex = cx + sx * 103
        draw.rounded_rect(ctx, ex - 14, cy - 26, 28, 52, 12)
        draw.shaded(ctx, palette.YELLOW, outline=3)
        draw.circle(ctx, ex + sx * 2, cy, 6)
        draw.radial(ctx, palette.ORANGE, outline=2)


@picture("main page/character/close-eyes 3.png", 124, 60, "main menu: the robot's closed, happy eyes "
         "on a patch of its visor")
def bot_eyes_closed(ctx, w, h):
    draw.rounded_rect(ctx, 2, 2, w - 4, h - 4, 20)
    ctx.set_source_rgb(*VISOR)
    ctx.fill()
    for ex in (w / 2 - 34, w / 2 + 34):
        ctx.arc(ex, h / 2 + 6, 14, math.pi * 1.1, math.pi * 1.9)
        ctx.set_source_rgb(*EYE)
        ctx.set_line_width(6)
        ctx.stroke()


def _on_arm(pivot, size, point):
    """Where a point of the body (y up) lands in an arm picture (y up) of `size` at rest: the
    scene pivots the arm at `pivot` on the body, 20% in and 5% up the picture, at 1.1 times."""
    return (0.2 * size[0] + (point[0] - pivot[0]) / 1.1, 0.05 * size[1] + (point[1] - pivot[1]) / 1.1)


def _arm_root(ctx, x, y):
    """The steel ball an arm turns on, sitting in its socket on the body (cairo coordinates)."""
    draw.circle(ctx, x, y, BOT_BALL_R)
    draw.radial(ctx, palette.METAL, outline=2.5)


ARM_WAVE = ((278.8732, 360), (120, 200))
ARM_THUMB = ((32.11264, 288), (170, 140))


@picture("main page/character/3.png", *ARM_WAVE[1], "main menu: the robot's waving arm (pivot at "
         "its bottom left, 20% in), from the shoulder ball on the right")
def bot_arm_wave(ctx, w, h):
    Y = lambda y: up(h, y)  # noqa: E731
    sx, sy = _on_arm(*ARM_WAVE, BOT_SHOULDERS[1])

    def arm():
        ctx.move_to(sx, Y(sy))
        ctx.curve_to(sx + 2, Y(sy + 60), 36, Y(116), 74, Y(140))
    _hose(ctx, arm, 24, BOT_ARM, rings=4)
    _arm_root(ctx, sx, Y(sy))
    _mitten(ctx, 86, Y(166), 24, palette.WHITE, angle=0.35)


@picture("main page/character/2.png", *ARM_THUMB[1], "main menu: the robot's other arm, from the shoulder "
         "ball on the left down to the elbow and up to a thumbs-up before its chest (pivot at its "
         "bottom left, 20% in)")
def bot_arm_thumb(ctx, w, h):
    Y = lambda y: up(h, y)  # noqa: E731
    sx, sy = _on_arm(*ARM_THUMB, BOT_SHOULDERS[0])
    hx, hy = 130, 68           # the fist
    ex, ey = 70, 22            # the elbow, under the shoulder

    def arm():
        # the upper arm hanging down, the forearm rising slantwise to the fist before the chest,
        # as an arm holds a thumbs-up
        ctx.move_to(sx, Y(sy))
        ctx.line_to(ex, Y(ey))
        ctx.line_to(hx - 12, Y(hy - 10))
    _hose(ctx, arm, 22, BOT_ARM, rings=2)
    _arm_root(ctx, sx, Y(sy))
    # the elbow joint, so the bend reads as an elbow
    draw.circle(ctx, ex, Y(ey), BOT_BALL_R - 1)
    draw.radial(ctx, palette.METAL, outline=2.5)
    # a mitten with its thumb up
    ctx.save()
    ctx.translate(hx, Y(hy))

    def build():
        draw.rounded_rect(ctx, -18, -20, 40, 40, 16)
        draw.rounded_rect(ctx, -8, -50, 16, 38, 8)
    union(ctx, build, palette.WHITE, outline=3)
    for yy in (-6, 6):
        ctx.move_to(2, yy)
        ctx.line_to(18, yy)
    ctx.set_source_rgba(*INK, 0.5)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.restore()


# --- loading screen ----------------------------------------------------------------------------

BAR_FRAME = (448, 64)
BAR_TROUGH = (18, 13, 412, 38)     # x, y (cairo), w, h of the trough inside the frame
BAR_FILL = (412, 38)
# The trough's and the fills' corners: small, since the scene squeezes a fill to a sliver at the
# start, and a sliver's corners come out square whatever they are drawn.
BAR_CORNER = 8


def _sunburst(ctx, w, h, cx, cy, colour, alpha, rays=18):
    ctx.save()
    for i in range(rays):
        a0 = 2 * math.pi * i / rays
        a1 = a0 + math.pi / rays
        ctx.move_to(cx, cy)
        ctx.line_to(cx + math.cos(a0) * 1400, cy + math.sin(a0) * 1400)
        ctx.line_to(cx + math.cos(a1) * 1400, cy + math.sin(a1) * 1400)
        ctx.close_path()
    ctx.set_source_rgba(*colour, alpha)
    ctx.fill()
    ctx.restore()


def _sparkle(ctx, cx, cy, r, colour=(1, 1, 1), alpha=0.9):
    draw.star(ctx, cx, cy, r, r * 0.3, points=4, roundness=0.3)
    ctx.set_source_rgba(*colour, alpha)
    ctx.fill()


def _floating_gears(ctx, w, h, seed, colours, count=9, alpha=0.55):
    rnd = random.Random(seed)
    spots = [(80, 110), (880, 120), (60, 520), (900, 540), (190, 600), (760, 600), (30, 320),
             (935, 330), (300, 40), (650, 40)]
    for (x, y), _ in zip(spots, range(count)):
        r = rnd.uniform(22, 40)
        gear(ctx, x + rnd.uniform(-15, 15), y + rnd.uniform(-15, 15), r, teeth=rnd.choice((8, 9, 10)))
        ctx.set_source_rgba(*rnd.choice(colours), alpha)
        ctx.fill()
        ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


def _loading_ground(ctx, w, h, far, near, top=170):
    hill(ctx, w, h, 60, [(0.0, top - 20), (0.2, top + 20), (0.45, top - 10), (0.7, top + 24), (1.0, top - 6)],
         far, outline=2.5)
    hill(ctx, w, h, 30, [(0.0, top - 70), (0.3, top - 40), (0.6, top - 76), (0.85, top - 44), (1.0, top - 60)],
         near, outline=2.5)


@picture("loading scene/bg/1.png", 960, 640, "loading screen 1: blue sky with a soft sunburst, "
         "clouds and gears", kind=BACKGROUND)
def loading_bg_1(ctx, w, h):
    sky(ctx, w, h, draw.rgb("#52b6ff"), draw.rgb("#c9efff"))
    _sunburst(ctx, w, h, w / 2, up(h, 350), (1, 1, 1), 0.12)
    _floating_gears(ctx, w, h, "loading 1", [(1, 1, 1)], alpha=0.35)
    for x, y, cw in ((140, 470, 170), (820, 480, 190), (480, 580, 140)):
        cloud(ctx, x, up(h, y), cw, cw * 0.4)
    _loading_ground(ctx, w, h, draw.rgb("#9ddc7a"), draw.rgb("#6cc74e"))
    rnd = random.Random("loading scene/bg/1.png")
    for _ in range(14):
        flower(ctx, rnd.uniform(20, 940), up(h, rnd.uniform(12, 80)), 10,
               rnd.choice((palette.PINK, palette.YELLOW, palette.WHITE, palette.RED)))


@picture("loading scene/bg/2.png", 960, 640, "loading screen 2: warm sunset with hills and birds",
         kind=BACKGROUND)
def loading_bg_2(ctx, w, h):
    sky(ctx, w, h, draw.rgb("#ff8fb1"), draw.rgb("#ffd58a"))
    _sunburst(ctx, w, h, w / 2, up(h, 170), (1, 0.95, 0.7), 0.18, rays=22)
    draw.circle(ctx, w / 2, up(h, 170), 120)
    draw.radial(ctx, draw.rgb("#ffe27a"), outline=3, ink=draw.rgb("#f08a24"))
    for x, y, cw in ((150, 540, 160), (800, 560, 170)):
        cloud(ctx, x, up(h, y), cw, cw * 0.38, colour=draw.rgb("#fff1f5"), ink=draw.rgb("#e0799c"))
    for bx, by, s in ((250, 470, 16), (290, 500, 12), (700, 470, 14), (660, 440, 11)):
        ctx.move_to(bx - s, up(h, by))
        ctx.curve_to(bx - s * 0.5, up(h, by + s * 0.6), bx - s * 0.2, up(h, by + s * 0.3), bx, up(h, by))
        ctx.curve_to(bx + s * 0.2, up(h, by + s * 0.3), bx + s * 0.5, up(h, by + s * 0.6), bx + s, up(h, by))
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(3)
        ctx.stroke()
    _loading_ground(ctx, w, h, draw.rgb("#c77dd8"), draw.rgb("#8e5bc2"), top=180)


@picture("loading scene/bg/3.png", 960, 640, "loading screen 3: a friendly night sky with moon "
         "and stars", kind=BACKGROUND)
def loading_bg_3(ctx, w, h):
    sky(ctx, w, h, draw.rgb("#1f2a6b"), draw.rgb("#5a63c9"))
    rnd = random.Random("loading scene/bg/3.png")
    for _ in range(60):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h - 150)
        _sparkle(ctx, x, y, rnd.uniform(3, 8), draw.rgb("#fff6c9"), rnd.uniform(0.5, 1.0))
    for x, y, r in ((130, 120, 18), (840, 90, 22), (760, 250, 14), (200, 300, 13)):
        draw.star(ctx, x, y, r, r * 0.48, roundness=0.35)
        draw.shaded(ctx, palette.YELLOW, outline=2.5)
    crescent(ctx, 820, up(h, 470), 62, 852, up(h, 492), 56)
    draw.radial(ctx, draw.rgb("#ffe9a0"), outline=3)
    _loading_ground(ctx, w, h, draw.rgb("#3b4a9c"), draw.rgb("#2c3780"), top=160)
    for x, y, c in ((100, 118, palette.RED), (196, 96, palette.TEAL), (770, 100, palette.ORANGE),
                    (880, 124, palette.PURPLE)):
        _cottage(ctx, x, up(h, y), 64, draw.mix(c, draw.rgb("#2c3780"), 0.45))


def _cottage(ctx, cx, base, s, colour):
    """A little house at night with a lit window (base: cairo y of its floor)."""
    draw.rounded_rect(ctx, cx - s * 0.42, base - s * 0.62, s * 0.84, s * 0.62, 5)
    draw.shaded(ctx, colour, outline=2.5, gloss=False)
    draw.smooth_polygon(ctx, [(cx - s * 0.56, base - s * 0.58), (cx, base - s * 1.05),
                              (cx + s * 0.56, base - s * 0.58)], 6)
    draw.shaded(ctx, draw.darker(colour, 0.25), outline=2.5, gloss=False)
    draw.rounded_rect(ctx, cx - s * 0.16, base - s * 0.46, s * 0.32, s * 0.26, 4)
    draw.flat(ctx, draw.rgb("#ffd95e"), outline=2.0)
    ctx.move_to(cx, base - s * 0.46)
    ctx.line_to(cx, base - s * 0.2)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(1.5)
    ctx.stroke()


@picture("loading scene/bg/4.png", 960, 640, "loading screen 4: a sunny meadow full of flowers",
         kind=BACKGROUND)
def loading_bg_4(ctx, w, h):
    sky(ctx, w, h, draw.rgb("#7fdcff"), draw.rgb("#e9fbff"))
    sun(ctx, 110, up(h, 540), 52)
    for x, y, cw in ((420, 580, 150), (760, 530, 200)):
        cloud(ctx, x, up(h, y), cw, cw * 0.4)
    hill(ctx, w, h, 80, [(0.0, 250), (0.25, 300), (0.55, 240), (0.8, 290), (1.0, 260)], draw.rgb("#a8e05f"))
    # the trees keep clear of the title, which stands over the middle from x 180 to 780
    for x, y, s in ((70, 262, 70), (165, 288, 58), (790, 289, 62), (900, 268, 76)):
        tree(ctx, x, up(h, y - 14), s, draw.rgb("#45b85a"), seed=f"loading tree {x}")
    hill(ctx, w, h, 40, [(0.0, 170), (0.35, 200), (0.65, 160), (1.0, 190)], draw.rgb("#6cc74e"))
    rnd = random.Random("loading scene/bg/4.png")
    for _ in range(40):
        x, y = rnd.uniform(10, 950), rnd.uniform(10, 150)
        if 240 < x < 720 and 90 < y:
            continue
        flower(ctx, x, up(h, y), rnd.uniform(9, 14),
               rnd.choice((palette.PINK, palette.YELLOW, palette.WHITE, palette.RED, palette.PURPLE)))


@picture("loading scene/bg/5.png", 960, 640, "loading screen 5: a bubbly purple-pink backdrop "
         "with stars and gears", kind=BACKGROUND)
def loading_bg_5(ctx, w, h):
    g = cairo.RadialGradient(w / 2, h * 0.45, 40, w / 2, h * 0.45, 700)
    g.add_color_stop_rgb(0, *draw.rgb("#ffb8e1"))
    g.add_color_stop_rgb(1, *draw.rgb("#8a5cf0"))
    ctx.set_source(g)
    ctx.paint()
    _sunburst(ctx, w, h, w / 2, h * 0.45, (1, 1, 1), 0.08, rays=24)
    _floating_gears(ctx, w, h, "loading 5", [palette.YELLOW, palette.TEAL, palette.WHITE], count=10, alpha=0.5)
    rnd = random.Random("loading scene/bg/5.png")
    for _ in range(26):
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(8, 26)
        if 150 < x < 810 and 180 < y < 520:
            continue
        draw.circle(ctx, x, y, r)
        ctx.set_source_rgba(1, 1, 1, 0.25)
        ctx.fill_preserve()
        ctx.set_source_rgba(1, 1, 1, 0.8)
        ctx.set_line_width(2)
        ctx.stroke()
        draw.circle(ctx, x - r * 0.35, y - r * 0.35, r * 0.22)
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.fill()
    for x, y, r, c in ((90, 90, 22, palette.YELLOW), (870, 560, 26, palette.YELLOW), (880, 100, 18, palette.PINK),
                       (80, 560, 18, palette.TEAL)):
        draw.star(ctx, x, y, r, r * 0.48, roundness=0.35)
        draw.shaded(ctx, c, outline=2.5)


@picture("loading scene/bar/bgBar.png", BAR_FRAME[0], BAR_FRAME[1], "loading screen: the empty bar "
         "(trough from x 18 to 430 of the picture, 274 to 686 on screen)")
def loading_bar_frame(ctx, w, h):
    draw.soft_shadow(ctx, w / 2, h / 2 + 4, w / 2 - 1, h / 2 - 6, 0.3)
    draw.rounded_rect(ctx, 3, 3, w - 6, h - 6, (h - 6) / 2)
    draw.shaded(ctx, palette.WHITE, outline=3.5, shade=0.2)
    x, y, tw, th = BAR_TROUGH
    ctx.save()
    draw.rounded_rect(ctx, x - 1, y - 1, tw + 2, th + 2, BAR_CORNER + 1)
    ctx.clip()
    draw.vertical_gradient(ctx, 0, y - 1, w, th + 2, draw.rgb("#3c3458"), draw.rgb("#6b6390"))
    ctx.restore()
    draw.rounded_rect(ctx, x - 1, y - 1, tw + 2, th + 2, BAR_CORNER + 1)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.5)
    ctx.stroke()


def _bar_fill(ctx, w, h, base, bands):
    """A fill of horizontal bands only: the scene stretches it from its left edge, which leaves
    bands running along the bar as they are (dots, stars or slanted stripes would squash)."""
    draw.rounded_rect(ctx, 0, 0, w, h, BAR_CORNER)
    ctx.clip()
    draw.vertical_gradient(ctx, 0, 0, w, h, draw.lighter(base, 0.2), draw.darker(base, 0.12))
    for y0, y1, colour, alpha in bands:
        ctx.rectangle(0, y0, w, y1 - y0)
        ctx.set_source_rgba(*colour, alpha)
        ctx.fill()
    # the light along its top, the shade along its bottom
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgba(0.08, 1, 1, 1, 0.55)
    g.add_color_stop_rgba(0.3, 1, 1, 1, 0.0)
    g.add_color_stop_rgba(0.75, 0, 0, 0, 0.0)
    g.add_color_stop_rgba(1.0, 0, 0, 0, 0.22)
    ctx.set_source(g)
    ctx.paint()


def _rainbow(h):
    cols = [palette.RED, palette.ORANGE, palette.YELLOW, palette.GREEN, palette.TEAL, palette.BLUE,
            palette.PURPLE]
    return [(h * i / len(cols), h * (i + 1) / len(cols), c, 1.0) for i, c in enumerate(cols)]


_FH = BAR_FILL[1]
for _n, (_base, _bands, _what) in enumerate((
        (palette.RED, [(9, 15, palette.WHITE, 0.95), (23, 29, palette.WHITE, 0.95)],
         "red and white candy stripes along it"),
        (palette.GREEN, _rainbow(_FH), "a rainbow along it"),
        (palette.GREEN, [(13, 25, palette.LIME, 0.9), (18, 20, palette.WHITE, 0.6)],
         "green with a bright lime stripe"),
        (palette.BLUE, [(19, _FH, palette.TEAL, 0.85), (18, 20, palette.WHITE, 0.7)],
         "blue sky over a teal sea"),
        (palette.ORANGE, [(8, 12, palette.YELLOW, 0.9), (15, 23, palette.YELLOW, 1.0),
                          (26, 30, palette.YELLOW, 0.9)], "orange with yellow stripes")), start=1):
    def _draw(ctx, w, h, _b=_base, _s=_bands):
        _bar_fill(ctx, w, h, _b, _s)
    _draw.__module__ = __name__
    picture(f"loading scene/bar/{_n}.png", BAR_FILL[0], BAR_FILL[1],
            f"loading screen: bar filling {_n}, {_what} (stretched from its left edge)")(_draw)


# --- composition previews -----------------------------------------------------------------------

def enter(ctx, img, x, y, frame_h, scale=1.0, sx=None, sy=None, rot=0.0, anchor=(0.5, 0.5)):
    """Moves the context into a node's picture (cairo coordinates of the picture), placed as the
    game places it: position (y up) in its parent's frame of height `frame_h`, anchor, scale and
    clockwise rotation in degrees."""
    w, h = img.get_width(), img.get_height()
    ctx.translate(x, frame_h - y)
    ctx.rotate(math.radians(rot))
    ctx.scale(sx if sx is not None else scale, sy if sy is not None else scale)
    ctx.translate(-anchor[0] * w, -(1 - anchor[1]) * h)
    return h


def paint(ctx, img, flip=False, alpha=1.0):
    ctx.save()
    if flip:
        mirror(ctx, img.get_width())
    ctx.set_source_surface(img, 0, 0)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def put(ctx, img, x, y, frame_h, flip=False, alpha=1.0, **kw):
    ctx.save()
    enter(ctx, img, x, y, frame_h, **kw)
    paint(ctx, img, flip, alpha)
    ctx.restore()


@preview("frontend-main-menu", 960, 640, "the main menu as the scene places it")
def preview_menu(ctx, load):
    H = 640
    put(ctx, load("main page/bg.png"), 480, 320, H)
    put(ctx, load("main page/car.png"), 556.0563, 174, H)
    put(ctx, load("main page/1.png"), 439.43652, 376, H)
    for path, x, y in (("main page/Games.png", 767.6916, 246.14684),
                       ("main page/rate-us.png", 858.9589, 246.14684),
                       ("main page/play.png", 805.5873, 338.8261)):
        put(ctx, load(path), x, y, H)
    body = load("main page/character/1.png")
    ctx.save()
    bh = enter(ctx, body, 116.61975, 205.99998, H)
    put(ctx, load("main page/character/4.png"), 153.80286, 506, bh)
    put(ctx, load("main page/character/5.png"), 155.49298, 506, bh)
    paint(ctx, body)
    put(ctx, load("main page/character/3.png"), 278.8732, 360, bh, anchor=(0.2, 0.05), scale=1.1, rot=-3)
    put(ctx, load("main page/character/2.png"), 32.11264, 288, bh, anchor=(0.2, 0.05), scale=1.1, rot=3)
    ctx.restore()
    put(ctx, load("main page/text.png"), 720.7235, 464.67163, H, scale=0.7, rot=1)


@preview("frontend-main-menu-blink", 960, 640, "the main menu with the robot's eyes closed and the "
         "light's other frame")
def preview_menu_blink(ctx, load):
    preview_menu(ctx, load)
    H = 640
    put(ctx, load("main page/2.png"), 439.43652, 376, H)
    body = load("main page/character/1.png")
    ctx.save()
    bh = enter(ctx, body, 116.61975, 205.99998, H)
    put(ctx, load("main page/character/close-eyes 3.png"), 153.80283, 506, bh)
    ctx.restore()


def _loading(ctx, load, bg, bar, progress):
    H = 640
    put(ctx, load(f"loading scene/bg/{bg}.png"), 480, 320, H)
    put(ctx, load("main page/text.png"), 477.46893, 347.9541, H)
    put(ctx, load("loading scene/bar/bgBar.png"), 480, 131.3103, H)
    put(ctx, load(f"loading scene/bar/{bar}.png"), 274.14133, 131.3103, H, sx=progress, sy=1.0,
        anchor=(0, 0.5))


for _i in range(1, 6):
    def _pv(ctx, load, _i=_i):
        _loading(ctx, load, _i, _i, 0.2 * _i - 0.01)
    preview(f"frontend-loading-{_i}", 960, 640, f"the loading screen with background {_i} and bar {_i}")(_pv)
