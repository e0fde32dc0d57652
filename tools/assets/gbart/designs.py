"""The ten tyre, bumper and roof-light designs, shared by all four cars.

Design n (1 to 10) keeps one look across the three families, so a child can match them:

    1 red, bolts        2 orange, stripes    3 yellow, stars      4 green, dots
    5 teal, zigzag      6 blue, racing band  7 purple, hearts     8 pink, flowers
    9 black and gold, checks                 10 rainbow

n = 0 is a plain grey primer look, for the back bumper and the roof light a car carries before
the child has chosen. Before its choice the front bumper is design 1 on every car: cars 3 and 4
fit their design 1 picture first.

Sizes decided for everyone:
- Car 1's tyre pictures "cars/car 1/tyres/%d.png" are 120 x 120 with the tyre drawn by
  `tyre_within(ctx, 60, 60, 58, n)`: its outline ends at radius 58, clear of the edges. Cars 2
  and 3 show them on their own bodies in the assembly station, so "cars/car 2/tyres/%d.png" and
  "cars/car 3/tyres/%d.png" must be 120 x 120 too: declare them with swap=TYRE_SWAP
  ("tyres 1-3"), the group car 1 uses.
- Car 1's roof lights are 170 x 90 (the lamp in rows 8 .. 58, its glow clear of the top), back
  bumpers 372 x 100 (the bar in the top 54 rows), front bumpers 400 x 74 (pictures/car1.py says
  why). No design reaches its picture's edge.
- Tray icons are wide, with the card at their right (tray_card): see TRAY_CENTRE.

All functions draw in cairo coordinates (y down) and leave the path empty.
"""

import math

import cairo

from . import draw, palette
from .draw import INK, rgb

TYRE_SWAP = "tyres 1-3"
TYRE_SIZE = 120
TYRE_RADIUS = 58

GOLD = rgb("#ffc23d")
BLACK = rgb("#34303f")
RAINBOW = [palette.RED, palette.ORANGE, palette.YELLOW, palette.GREEN, palette.BLUE, palette.PURPLE]

# Main colour, second colour (for patterns) and pattern of every design.
THEMES = {
    0: (palette.GREY, draw.lighter(palette.GREY, 0.4), "plain"),
    1: (palette.RED, palette.CHROME, "bolts"),
    2: (palette.ORANGE, palette.CREAM, "stripes"),
    3: (palette.YELLOW, palette.WHITE, "stars"),
    4: (palette.GREEN, palette.LIME, "dots"),
    5: (palette.TEAL, palette.WHITE, "zigzag"),
    6: (palette.BLUE, palette.WHITE, "band"),
    7: (palette.PURPLE, palette.PINK, "hearts"),
    8: (palette.PINK, palette.WHITE, "flowers"),
    9: (BLACK, GOLD, "checks"),
    10: (palette.RED, palette.WHITE, "rainbow"),
}


def theme(n):
    """(main colour, second colour, pattern name) of design n."""
    return THEMES[n if n in THEMES else 0]


# --- patterns ------------------------------------------------------------------------------

def _flower(ctx, cx, cy, s, petal, centre):
    for i in range(5):
        a = i * 2 * math.pi / 5 - math.pi / 2
        draw.circle(ctx, cx + math.cos(a) * s * 0.5, cy + math.sin(a) * s * 0.5, s * 0.36)
    ctx.set_source_rgb(*petal)
    ctx.fill()
    draw.circle(ctx, cx, cy, s * 0.3)
    ctx.set_source_rgb(*centre)
    ctx.fill()


def pattern(ctx, n, x, y, w, h, unit):
    """Paints design n's pattern over the box (clip first); `unit` is the motif size."""
    main, second, kind = theme(n)
    u = unit
    ctx.save()
    if kind == "stripes":
        ctx.set_source_rgb(*second)
        step = u * 1.6
        i = x - h
        while i < x + w + h:
            draw.polygon(ctx, [(i, y + h), (i + u * 0.7, y + h), (i + u * 0.7 + h, y), (i + h, y)])
            i += step
        ctx.fill()
    elif kind == "stars":
        cols = max(1, int(w / (u * 1.6)))
        for i in range(cols):
            cx = x + (i + 0.5) * w / cols
            cy = y + h * (0.42 if i % 2 else 0.58)
            draw.star(ctx, cx, cy, u * 0.55, u * 0.25, roundness=0.35)
        ctx.set_source_rgb(*second)
        ctx.fill()
    elif kind == "dots":
        cols = max(1, int(w / (u * 1.2)))
        for i in range(cols):
            cx = x + (i + 0.5) * w / cols
            for j, cy in enumerate((y + h * 0.32, y + h * 0.7)):
                if (i + j) % 2 == 0:
                    draw.circle(ctx, cx, cy, u * 0.3)
        ctx.set_source_rgb(*second)
        ctx.fill()
    elif kind == "zigzag":
        ctx.set_source_rgb(*second)
        ctx.set_line_width(max(2.0, u * 0.28))
        ctx.move_to(x - u, y + h * 0.5)
        i, k = x - u, 0
        while i < x + w + u:
            i += u * 0.8
            k += 1
            ctx.line_to(i, y + h * (0.3 if k % 2 else 0.7))
        ctx.stroke()
    elif kind == "band":
        ctx.set_source_rgb(*second)
        ctx.rectangle(x, y + h * 0.36, w, h * 0.28)
        ctx.fill()
        ctx.set_source_rgb(*palette.RED)
        ctx.rectangle(x, y + h * 0.45, w, h * 0.1)
        ctx.fill()
    elif kind == "hearts":
        cols = max(1, int(w / (u * 1.5)))
        for i in range(cols):
            cx = x + (i + 0.5) * w / cols
            draw.heart(ctx, cx, y + h * (0.45 if i % 2 else 0.55), u * 0.8)
        ctx.set_source_rgb(*second)
        ctx.fill()
    elif kind == "flowers":
        cols = max(1, int(w / (u * 1.5)))
        for i in range(cols):
            cx = x + (i + 0.5) * w / cols
            _flower(ctx, cx, y + h * (0.44 if i % 2 else 0.56), u * 0.9, second, palette.YELLOW)
    elif kind == "checks":
        s = max(4.0, u * 0.6)
        rows = int(h / s) + 2
        cols = int(w / s) + 2
        ctx.set_source_rgb(*second)
        oy = y + (h - (h // s) * s) / 2
        for j in range(-1, rows):
            for i in range(cols):
                if (i + j) % 2 == 0:
                    ctx.rectangle(x + i * s, oy + j * s, s, s)
        ctx.fill()
    elif kind == "rainbow":
        bh = h / len(RAINBOW)
        for i, c in enumerate(RAINBOW):
            ctx.set_source_rgb(*c)
            ctx.rectangle(x, y + i * bh, w, bh + 0.5)
            ctx.fill()
    ctx.restore()
    ctx.new_path()


def _gloss_band(ctx, x, y, w, h, alpha=0.45):
    g = cairo.LinearGradient(0, y, 0, y + h)
    g.add_color_stop_rgba(0.0, 1, 1, 1, alpha)
    g.add_color_stop_rgba(0.45, 1, 1, 1, 0.0)
    g.add_color_stop_rgba(0.8, 0, 0, 0, 0.0)
    g.add_color_stop_rgba(1.0, 0, 0, 0, 0.22)
    ctx.set_source(g)
    ctx.rectangle(x, y, w, h)
    ctx.fill()


def _bolt(ctx, cx, cy, r):
    draw.circle(ctx, cx, cy, r)
    draw.radial(ctx, palette.CHROME, outline=max(1.0, r * 0.35))


# --- tyres ---------------------------------------------------------------------------------

def _hub(ctx, cx, cy, r, n):
    """The hub of design n inside radius r (the rim's inner radius)."""
    main, second, kind = theme(n)
    lw = max(1.5, r * 0.05)
    if n == 1:  # five chrome spokes
        for i in range(5):
            a = i * 2 * math.pi / 5 - math.pi / 2
            ctx.save()
            ctx.translate(cx, cy)
            ctx.rotate(a)
            draw.rounded_rect(ctx, -r * 0.14, -r * 0.95, r * 0.28, r * 0.95, r * 0.12)
            ctx.restore()
        draw.shaded(ctx, palette.CHROME, outline=lw, gloss=False)
    elif n == 2:  # petals
        for i in range(6):
            a = i * math.pi / 3
            ctx.save()
            ctx.translate(cx + math.cos(a) * r * 0.52, cy + math.sin(a) * r * 0.52)
            ctx.rotate(a)
            ctx.scale(r * 0.4, r * 0.24)
            ctx.arc(0, 0, 1, 0, 2 * math.pi)
            ctx.restore()
            draw.flat(ctx, second, outline=lw)
    elif n == 3:  # a big star
        draw.star(ctx, cx, cy, r * 0.92, r * 0.45, roundness=0.35)
        draw.shaded(ctx, palette.WHITE, outline=lw, gloss=False)
        draw.star(ctx, cx, cy, r * 0.5, r * 0.24, roundness=0.35)
        draw.flat(ctx, palette.ORANGE, outline=0)
    elif n == 4:  # round holes
        for i in range(6):
            a = i * math.pi / 3 + math.pi / 6
            draw.circle(ctx, cx + math.cos(a) * r * 0.6, cy + math.sin(a) * r * 0.6, r * 0.2)
            draw.flat(ctx, draw.darker(main, 0.45), outline=lw)
        draw.circle(ctx, cx, cy, r * 0.34)
        draw.radial(ctx, palette.LIME, outline=lw)
    elif n == 5:  # turbine blades
        for i in range(7):
            a = i * 2 * math.pi / 7
            ctx.save()
            ctx.translate(cx, cy)
            ctx.rotate(a)
            ctx.move_to(0, -r * 0.2)
            ctx.curve_to(r * 0.5, -r * 0.35, r * 0.75, -r * 0.1, r * 0.92, r * 0.22)
            ctx.curve_to(r * 0.6, r * 0.05, r * 0.35, -r * 0.02, r * 0.12, r * 0.12)
            ctx.close_path()
            ctx.restore()
            draw.flat(ctx, palette.WHITE, outline=lw)
    elif n == 6:  # a cap with four bolts
        draw.circle(ctx, cx, cy, r * 0.62)
        draw.radial(ctx, palette.CHROME, outline=lw)
        for i in range(4):
            a = i * math.pi / 2 + math.pi / 4
            _bolt(ctx, cx + math.cos(a) * r * 0.38, cy + math.sin(a) * r * 0.38, r * 0.09)
    elif n == 7:  # four hearts pointing in
        for i in range(4):
            a = i * math.pi / 2
            ctx.save()
            ctx.translate(cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55)
            ctx.rotate(a - math.pi / 2)
            draw.heart(ctx, 0, 0, r * 0.55)
            ctx.restore()
            draw.flat(ctx, second, outline=lw)
    elif n == 8:  # lollipop swirl
        ctx.save()
        draw.circle(ctx, cx, cy, r)
        ctx.clip()
        for i in range(6):
            a0 = i * math.pi / 3
            ctx.move_to(cx, cy)
            for k in range(0, 31):
                t = k / 30.0
                a = a0 + t * 2.2
                ctx.line_to(cx + math.cos(a) * r * t * 1.05, cy + math.sin(a) * r * t * 1.05)
            for k in range(30, -1, -1):
                t = k / 30.0
                a = a0 + t * 2.2 + 0.45
                ctx.line_to(cx + math.cos(a) * r * t * 1.05, cy + math.sin(a) * r * t * 1.05)
            ctx.close_path()
        ctx.set_source_rgb(*palette.WHITE)
        ctx.fill()
        ctx.restore()
    elif n == 9:  # many thin gold spokes
        ctx.set_source_rgb(*GOLD)
        ctx.set_line_width(max(1.5, r * 0.09))
        for i in range(12):
            a = i * math.pi / 6
            ctx.move_to(cx, cy)
            ctx.line_to(cx + math.cos(a) * r * 0.95, cy + math.sin(a) * r * 0.95)
        ctx.stroke()
    elif n == 10:  # beach-ball segments
        for i, c in enumerate(RAINBOW):
            a0 = i * 2 * math.pi / 6 - math.pi / 2
            ctx.move_to(cx, cy)
            ctx.arc(cx, cy, r, a0, a0 + 2 * math.pi / 6)
            ctx.close_path()
            ctx.set_source_rgb(*c)
            ctx.fill()
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(lw)
        for i in range(6):
            a0 = i * 2 * math.pi / 6 - math.pi / 2
            ctx.move_to(cx, cy)
            ctx.line_to(cx + math.cos(a0) * r, cy + math.sin(a0) * r)
        ctx.stroke()
    else:  # primer: three plain holes
        for i in range(3):
            a = i * 2 * math.pi / 3 - math.pi / 2
            draw.circle(ctx, cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55, r * 0.2)
            draw.flat(ctx, draw.darker(main, 0.35), outline=lw)


def tyre(ctx, cx, cy, r, n):
    """A wheel of radius r in design n; its outline reaches about r + 1.5 (see tyre_within)."""
    main, second, kind = theme(n)
    lw = max(1.5, r * 0.05)
    # Rubber with a soft lit side.
    draw.circle(ctx, cx, cy, r)
    draw.radial(ctx, palette.RUBBER, outline=lw)
    # Tread blocks around the rim, so a turning wheel visibly turns.
    ctx.set_source_rgb(*draw.darker(palette.RUBBER, 0.35))
    ctx.set_line_width(max(1.5, r * 0.07))
    for i in range(16):
        a = i * math.pi / 8
        ctx.move_to(cx + math.cos(a) * r * 0.86, cy + math.sin(a) * r * 0.86)
        ctx.line_to(cx + math.cos(a) * r * 0.97, cy + math.sin(a) * r * 0.97)
    ctx.stroke()
    if n == 6:  # white wall
        draw.circle(ctx, cx, cy, r * 0.78)
        draw.flat(ctx, palette.WHITE, outline=lw * 0.6)
    rim = r * (0.64 if n != 6 else 0.6)
    draw.circle(ctx, cx, cy, rim)
    draw.radial(ctx, main if n != 9 else BLACK, outline=lw)
    if n == 9:
        draw.circle(ctx, cx, cy, rim * 0.88)
        ctx.set_source_rgb(*GOLD)
        ctx.set_line_width(max(1.5, r * 0.05))
        ctx.stroke()
    inner = rim * 0.82
    ctx.save()
    draw.circle(ctx, cx, cy, inner)
    ctx.clip()
    ctx.new_path()
    _hub(ctx, cx, cy, inner, n)
    ctx.restore()
    ctx.new_path()
    # Centre cap.
    draw.circle(ctx, cx, cy, r * 0.13)
    draw.radial(ctx, palette.CHROME if n not in (1, 6) else main, outline=lw)
    # Soft shine of the rubber, top left.
    ctx.save()
    ctx.set_source_rgba(1, 1, 1, 0.22)
    ctx.set_line_width(r * 0.07)
    ctx.arc(cx, cy, r * 0.8, math.pi * 1.08, math.pi * 1.42)
    ctx.stroke()
    ctx.restore()


def _room_below(ctx, x, y, limit):
    """How far down from (x, y) the current clip (the body) reaches, up to limit."""
    d = 0.0
    while d < limit and ctx.in_clip(x, y + d + 1):
        d += 1
    return d


def empty_well(ctx, cx, cy, arch_r, tyre_r):
    """The wheel arch of a bare body, before the robot fits the wheel: an open arch with a
    light grey lining, shaded under its lip, and the bare hub on its spring strut, small enough
    to show whole above the sill. A dark disc with a ring in it read as an old tyre sliced off
    at the sill. Only the lining reaches past tyre_r (less a 2-point margin), so the fitted
    tyre covers the rest. Clip to the body first: the sill is where the clip ends."""
    lining = draw.mix(palette.STEEL, palette.METAL, 0.35)
    r = tyre_r - 2
    lw = max(1.5, r * 0.045)
    draw.circle(ctx, cx, cy, arch_r)
    # Light from the open bottom, the body's shade under the arch's lip.
    g = cairo.LinearGradient(0, cy - arch_r, 0, cy + arch_r * 0.6)
    g.add_color_stop_rgb(0.0, *draw.darker(lining, 0.45))
    g.add_color_stop_rgb(0.45, *draw.darker(lining, 0.12))
    g.add_color_stop_rgb(1.0, *draw.lighter(lining, 0.25))
    ctx.set_source(g)
    ctx.fill()
    # The hub sits whole above the sill, however low the sill runs under it.
    hub = min(r * 0.36, _room_below(ctx, cx, cy, r) - lw * 2 - 1)
    hub = max(hub, r * 0.2)
    # The spring strut from under the lip down to the hub: a chrome rod in a red coil.
    top = cy - r
    sw = max(3.0, hub * 0.34)
    draw.rounded_rect(ctx, cx - sw / 2, top, sw, cy - top, sw / 2)
    draw.flat(ctx, palette.CHROME, outline=lw)
    coil = hub * 0.62
    y0, y1 = cy - r * 0.86, cy - hub - lw * 2
    n = 4
    step = (y1 - y0) / n
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for width, colour in ((lw * 2.4, INK), (lw * 1.1, palette.RED)):
        for i in range(n):
            yy = y0 + i * step
            ctx.move_to(cx - coil, yy + step * 0.8)
            ctx.line_to(cx + coil, yy + step * 0.2)
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(width)
        ctx.stroke()
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)
    # The brake disc, the chrome hub and five studs the wheel bolts on to.
    draw.circle(ctx, cx, cy, hub)
    draw.radial(ctx, palette.METAL, outline=lw)
    draw.circle(ctx, cx, cy, hub * 0.62)
    draw.radial(ctx, palette.CHROME, outline=lw * 0.8)
    for i in range(5):
        a = i * 2 * math.pi / 5 - math.pi / 2
        draw.circle(ctx, cx + math.cos(a) * hub * 0.4, cy + math.sin(a) * hub * 0.4, hub * 0.1)
        ctx.set_source_rgb(*palette.STEEL)
        ctx.fill()
    draw.circle(ctx, cx, cy, hub * 0.18)
    draw.flat(ctx, palette.STEEL, outline=lw * 0.8)


def tyre_within(ctx, cx, cy, r, n):
    """A wheel whose outline ends at radius r: r is where it meets the ground."""
    # The outline is r / 20 wide (1.5 at least), half of it outside the rubber.
    rubber = r / 1.025 if r >= 30.75 else r - 0.75
    tyre(ctx, cx, cy, rubber, n)


# --- bumpers -------------------------------------------------------------------------------

def tyres_under_front_bumper(ctx, w, h, top, tyre_w, inset):
    """What a front bumper picture shows under its bar: once the bumper is on, the game lifts the
    front body over it, so the bumper reaches down to the stand and brings the tyres standing
    there, seen head on at its ends, on the axle between them. `top` is the row where they
    begin (under the bar, which is drawn over them). An axle rather than a dark underside: the
    robot carries the bumper too, and a bar with its wheels on an axle reads as one part, a
    dark slab under it did not."""
    bottom = h - 3
    mid = top + (bottom - top) * 0.5
    x0, x1 = inset + tyre_w * 0.5, w - inset - tyre_w * 0.5
    # The axle, and the round housing in its middle.
    draw.rounded_rect(ctx, x0, mid - 5, x1 - x0, 10, 5)
    draw.shaded(ctx, palette.STEEL, outline=2.5, gloss=False)
    draw.ellipse(ctx, w / 2, mid, min(22.0, (x1 - x0) * 0.08), min(11.0, (bottom - top) * 0.4))
    draw.radial(ctx, palette.STEEL, outline=2.5)
    for x in (inset, w - inset - tyre_w):
        draw.rounded_rect(ctx, x, top, tyre_w, bottom - top, 12)
        draw.shaded(ctx, palette.RUBBER, outline=draw.OUTLINE, gloss=False)
        ctx.set_source_rgb(*draw.darker(palette.RUBBER, 0.4))
        ctx.set_line_width(2.5)
        for i in range(1, 4):
            ty = top + (bottom - top) * i / 4.0
            ctx.move_to(x + 7, ty)
            ctx.line_to(x + tyre_w - 7, ty)
        ctx.stroke()
        # The rubber's soft shine down its lit side.
        ctx.set_source_rgba(1, 1, 1, 0.22)
        ctx.set_line_width(4)
        ctx.move_to(x + 6, top + 6)
        ctx.line_to(x + 6, bottom - 6)
        ctx.stroke()


def bumper(ctx, x, y, w, h, n, view, lip=0.0, bolts=True):
    """A bumper in the box (x, y, w, h), design n; view is "front", "back" or "side".

    Front and back views are a long rounded bar (the back one with two red reflectors, the
    front one with a lower lip, reaching `lip` further down than the box); the side view is the
    bumper's rounded end. bolts=False leaves out the bolts of design 1 and the primer, for a
    car that puts its own on.
    """
    main, second, kind = theme(n)
    lw = draw.OUTLINE
    if view == "side":
        draw.rounded_rect(ctx, x, y, w, h, min(w, h) * 0.45)
    else:
        draw.rounded_rect(ctx, x, y, w, h * (0.86 if view == "front" else 1.0), h * 0.42)
    if view == "front":
        # Lower lip, darker, under the bar.
        draw.rounded_rect(ctx, x + w * 0.08, y + h * 0.55, w * 0.84, h * 0.45 + lip, h * 0.2)
        draw.shaded(ctx, draw.darker(main, 0.35), outline=lw, gloss=False)
        draw.rounded_rect(ctx, x, y, w, h * 0.86, h * 0.42)
    path = ctx.copy_path()
    ctx.new_path()
    bh = h * (0.86 if view == "front" else 1.0)
    ctx.append_path(path)
    draw.shaded(ctx, main, outline=0, gloss=False)
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    pattern(ctx, n, x, y, w, bh, unit=bh * 0.62)
    _gloss_band(ctx, x, y, w, bh)
    ctx.restore()
    if bolts and (kind == "bolts" or n == 0):
        for fx in ((0.2, 0.8) if view == "back" else (0.12, 0.88) if view == "front" else (0.5,)):
            _bolt(ctx, x + w * fx, y + bh * 0.5, bh * 0.12)
    if view == "back":
        for fx in (0.07, 0.93):
            draw.rounded_rect(ctx, x + w * fx - w * 0.035, y + bh * 0.28, w * 0.07, bh * 0.44, bh * 0.12)
            draw.shaded(ctx, palette.RED, outline=2.0)
    ctx.append_path(path)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(lw)
    ctx.stroke()


# --- roof lights ---------------------------------------------------------------------------

def _lamp_glow(ctx, cx, cy, r, colour):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0.0, *draw.lighter(colour, 0.6), 0.85)
    g.add_color_stop_rgba(1.0, *colour, 0.0)
    ctx.set_source(g)
    draw.circle(ctx, cx, cy, r)
    ctx.fill()


def _dome(ctx, x, y, w, h, colour):
    """A lamp dome standing on (x .. x + w, y + h), h tall."""
    ctx.new_sub_path()
    ctx.move_to(x, y + h)
    ctx.line_to(x, y + h * 0.55)
    ctx.curve_to(x, y - h * 0.1, x + w, y - h * 0.1, x + w, y + h * 0.55)
    ctx.line_to(x + w, y + h)
    ctx.close_path()
    draw.shaded(ctx, colour, outline=draw.OUTLINE)
    _shine(ctx, x + w * 0.3, y + h * 0.35, w * 0.12, h * 0.18)


def _shine(ctx, cx, cy, rx, ry):
    draw.ellipse(ctx, cx, cy, rx, ry)
    ctx.set_source_rgba(1, 1, 1, 0.75)
    ctx.fill()


def roof_light(ctx, cx, cy, w, h, n):
    """A roof light filling the box centred on (cx, cy), w x h, design n."""
    main, second, kind = theme(n)
    x, y = cx - w / 2.0, cy - h / 2.0
    base_h = h * 0.26
    top = y + 2
    lamp_h = h - base_h - 2
    # Base plate: full width under bars, shorter under a single lamp.
    single = n in (4, 6, 7, 8)
    pw = (w - 4) * (0.72 if single else 1.0)
    draw.rounded_rect(ctx, cx - pw / 2, y + h - base_h - 1, pw, base_h, base_h * 0.45)
    draw.shaded(ctx, STEEL_DARK if n != 9 else BLACK, outline=draw.OUTLINE, gloss=False)
    by = y + h - base_h + 1
    if n == 1:  # red and blue twin domes
        half = (w - 16) / 2.0
        _lamp_glow(ctx, x + 8 + half * 0.5, top + lamp_h * 0.55, lamp_h * 0.7, palette.RED)
        _lamp_glow(ctx, x + w - 8 - half * 0.5, top + lamp_h * 0.55, lamp_h * 0.7, palette.BLUE)
        _dome(ctx, x + 8, top, half - 2, by - top, palette.RED)
        _dome(ctx, x + 8 + half + 2, top, half - 2, by - top, palette.BLUE)
    elif n == 6:  # one tall beacon
        bw = w * 0.56
        _lamp_glow(ctx, cx, top + lamp_h * 0.5, lamp_h * 0.7, palette.BLUE)
        _dome(ctx, cx - bw / 2, top, bw, by - top, palette.BLUE)
        ctx.set_source_rgba(1, 1, 1, 0.6)
        ctx.rectangle(cx - bw / 2 + 3, top + lamp_h * 0.55, bw - 6, lamp_h * 0.12)
        ctx.fill()
    elif n == 3:  # three round lamps on a bar
        draw.rounded_rect(ctx, x + 6, top + lamp_h * 0.25, w - 12, by - top - lamp_h * 0.25, lamp_h * 0.3)
        draw.shaded(ctx, main, outline=draw.OUTLINE)
        for i in range(3):
            lx = x + w * (0.22 + 0.28 * i)
            draw.circle(ctx, lx, top + lamp_h * 0.58, lamp_h * 0.28)
            draw.radial(ctx, palette.WHITE if i != 1 else palette.ORANGE, outline=2.0)
    elif n == 7:  # a heart lamp, from the box's top down into the base
        s = (by + base_h * 0.4 - top) / 1.5   # the heart spans 0.6 s above its centre, 0.9 s below
        hy = top + s * 0.6
        _lamp_glow(ctx, cx, hy, lamp_h * 0.7, palette.PINK)
        ctx.save()
        draw.heart(ctx, cx, hy, s * 2)
        draw.shaded(ctx, main, outline=draw.OUTLINE)
        ctx.restore()
        _shine(ctx, cx - s * 0.32, hy - s * 0.2, lamp_h * 0.1, lamp_h * 0.08)
    elif n == 8:  # a flower lamp, from the box's top down into the base
        fr = (by + base_h * 0.4 - top) / 1.92   # the petals reach 0.96 fr up and down
        fx, fy = cx, top + fr * 0.96
        _lamp_glow(ctx, cx, fy, lamp_h * 0.7, palette.PINK)
        for i in range(6):
            a = i * math.pi / 3
            draw.circle(ctx, fx + math.cos(a) * fr * 0.55, fy + math.sin(a) * fr * 0.55, fr * 0.48)
        draw.shaded(ctx, main, outline=draw.OUTLINE)
        draw.circle(ctx, fx, fy, fr * 0.42)
        draw.radial(ctx, palette.YELLOW, outline=2.0)
    elif n == 4:  # a green dome with dots
        bw = w * 0.62
        _lamp_glow(ctx, cx, top + lamp_h * 0.5, lamp_h * 0.7, main)
        _dome(ctx, cx - bw / 2, top, bw, by - top, main)
        ctx.save()
        ctx.new_path()
        for i, (fx, fy) in enumerate(((0.35, 0.6), (0.55, 0.45), (0.72, 0.68), (0.5, 0.8))):
            draw.circle(ctx, cx - bw / 2 + bw * fx, top + lamp_h * fy, lamp_h * 0.09)
        ctx.set_source_rgb(*palette.LIME)
        ctx.fill()
        ctx.restore()
    else:  # a bar lamp with the design's pattern: 2, 5, 9, 10 and the primer
        bw = w - 12
        draw.rounded_rect(ctx, x + 6, top + 2, bw, by - top - 2, lamp_h * 0.42)
        bar = ctx.copy_path()
        ctx.new_path()
        ctx.append_path(bar)
        draw.shaded(ctx, main, outline=0, gloss=False)
        ctx.save()
        ctx.append_path(bar)
        ctx.clip()
        ctx.new_path()
        pattern(ctx, n, x + 6, top + 2, bw, by - top - 2, unit=lamp_h * 0.6)
        if n == 9:
            draw.rounded_rect(ctx, cx - bw * 0.18, top + lamp_h * 0.2, bw * 0.36, lamp_h * 0.6, lamp_h * 0.2)
            draw.shaded(ctx, palette.WHITE, outline=2.0)
        _gloss_band(ctx, x + 6, top + 2, bw, by - top - 2, alpha=0.6)
        ctx.restore()
        ctx.append_path(bar)
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(draw.OUTLINE)
        ctx.stroke()


STEEL_DARK = draw.darker(palette.STEEL, 0.15)


def icon_backdrop(ctx, w, h, n):
    """A round, softly tinted tile behind a tray icon, tinted by design n."""
    main = theme(n)[0]
    draw.rounded_rect(ctx, 3, 3, w - 6, h - 6, min(w, h) * 0.28)
    draw.gradient_fill(ctx, cairo.LinearGradient(0, 0, 0, h),
                       draw.lighter(main, 0.82), draw.lighter(main, 0.6), 3.0)


# --- tray icons ----------------------------------------------------------------------------

# The assembly trays centre their icons on the frame's rail, TRAY_CENTRE points in from the
# frame's left edge (pictures/workshop_assembly.py says why), but the cards belong in the
# frame's glass: a tray icon is wide and clear on its left, with its CARD_W card at its right,
# whose right edge lands CARD_RIGHT points in from the frame's left edge.
CARD_W = 80
CARD_RIGHT = 124.4
TRAY_CENTRE = {"tyres": -17.305832 + 38.4, "parts": -18.995956 + 38.4}


def tray_icon_width(tray):
    """Width of the icons of a tray, "tyres" or "parts" (bumpers and roof lights)."""
    return int(round(2 * (CARD_RIGHT - TRAY_CENTRE[tray])))


def tray_card(ctx, w, h, n):
    """The card of a w-wide tray icon in design n's tint; the origin moves to the card's corner,
    so what follows draws in the card's CARD_W x h."""
    ctx.translate(w - CARD_W, 0)
    icon_backdrop(ctx, CARD_W, h, n)


# Heights in a small car's box (of its height, from its top): cabin, body, stripe, lamps.
MINI_CAB, MINI_BODY, MINI_STRIPE, MINI_LAMPS = 0.48, 0.36, (0.5, 0.6), 0.72


def mini_car(ctx, x, y, w, h, paint, view, cab=0.74, stripe=None, nose=None):
    """A small car seen from the front or the back, filling the box (x, y, w, h), for a bumper's
    tray icon: a cabin `cab` of the width with its window (the whole width: a box-shaped cab
    with a windscreen strip), the body under it with a `stripe` colour band, round headlights or
    red tail lights, and `nose(ctx, x, y, w, h)` drawn last, in the same box."""
    lw = 2.4
    body_top = y + h * (MINI_BODY if cab < 1 else 0.0)
    if cab < 1:
        cw = w * cab
        draw.rounded_rect(ctx, x + (w - cw) / 2, y, cw, h * MINI_CAB, h * 0.16)
        draw.shaded(ctx, paint, outline=lw)
        draw.rounded_rect(ctx, x + (w - cw) / 2 + 5, y + 5, cw - 10, h * MINI_CAB - 9, h * 0.08)
        draw.flat(ctx, palette.GLASS if view == "front" else draw.darker(palette.GLASS, 0.25), outline=2.0)
    draw.rounded_rect(ctx, x, body_top, w, y + h - body_top, h * 0.18)
    body = ctx.copy_path()
    draw.shaded(ctx, paint, outline=lw)
    if cab >= 1:
        draw.rounded_rect(ctx, x + 6, y + 6, w - 12, h * (MINI_STRIPE[0] - 0.06) - 6, h * 0.08)
        draw.flat(ctx, palette.GLASS, outline=2.0)
    if stripe is not None:
        ctx.save()
        ctx.append_path(body)
        ctx.clip()
        s0, s1 = MINI_STRIPE
        ctx.rectangle(x, y + h * s0, w, h * (s1 - s0))
        ctx.set_source_rgb(*stripe)
        ctx.fill()
        ctx.restore()
        draw.outline_path(ctx, body, lw)
    ly = y + h * MINI_LAMPS
    for lx in (x + w * 0.17, x + w * 0.83):
        if view == "front":
            draw.circle(ctx, lx, ly, h * 0.11)
            draw.radial(ctx, rgb("#fff4c2"), outline=2.0)
        else:
            draw.rounded_rect(ctx, lx - h * 0.09, ly - h * 0.12, h * 0.18, h * 0.22, h * 0.06)
            draw.shaded(ctx, palette.RED, outline=2.0)
    if nose is not None:
        nose(ctx, x, y, w, h)


def bumper_card(ctx, w, h, n, view, car):
    """A bumper's tray icon: the card, `car(ctx, x, y, w, h)` drawing the small car it belongs to
    (mini_car) and the bumper in design n across the car's foot."""
    tray_card(ctx, w, h, n)
    car(ctx, 13, 8, CARD_W - 26, 52)
    bumper(ctx, 6, 52, CARD_W - 12, 28 if view == "back" else 30, n, view)


# --- lamp sockets --------------------------------------------------------------------------

def lamp_socket(ctx, cx, cy, rx, ry, lw=2.5):
    """Where a headlight goes on a bare body: its chrome bowl and bulb, still without the
    glass. A dark disc there read as a hole; this reads as a lamp waiting for its glass, and
    the fitted headlight (a little bigger) covers it."""
    draw.ellipse(ctx, cx, cy, rx, ry)
    draw.radial(ctx, palette.CHROME, outline=lw)
    # The reflector: pale in the middle, greying to the rim, with one ring pressed in it.
    draw.ellipse(ctx, cx, cy, rx * 0.78, ry * 0.78)
    g = cairo.RadialGradient(cx - rx * 0.15, cy - ry * 0.2, 0, cx, cy, max(rx, ry) * 0.8)
    g.add_color_stop_rgb(0.0, *palette.CREAM)
    g.add_color_stop_rgb(1.0, *draw.mix(palette.METAL, palette.CREAM, 0.55))
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgba(*INK, 0.7)
    ctx.set_line_width(lw * 0.7)
    ctx.stroke()
    draw.ellipse(ctx, cx, cy, rx * 0.5, ry * 0.5)
    ctx.set_source_rgba(*palette.STEEL, 0.45)
    ctx.set_line_width(lw * 0.5)
    ctx.stroke()
    # The bulb.
    draw.ellipse(ctx, cx, cy, rx * 0.24, ry * 0.24)
    draw.radial(ctx, draw.lighter(palette.YELLOW, 0.45), outline=lw * 0.6)
    draw.ellipse(ctx, cx - rx * 0.07, cy - ry * 0.08, rx * 0.08, ry * 0.07)
    ctx.set_source_rgba(1, 1, 1, 0.95)
    ctx.fill()
