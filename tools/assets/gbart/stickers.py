"""The ten stickers: the same motifs on every car and in the paint shop's sticker list.

`sticker(ctx, cx, cy, size, n)` draws sticker n (1..10) centred on (cx, cy), fitting a
size x size square: a cartoon motif with a white cut-out border, like a real sticker.

    1 star, 2 heart, 3 flame, 4 paw, 5 fish, 6 flower, 7 lightning, 8 smiley sun,
    9 butterfly, 10 rainbow
"""

import math

from . import draw, palette

# Motifs are drawn in a 100 x 100 box centred on the origin; `sticker` scales it.
BOX = 100.0

WHITE = palette.WHITE


def _outline(size):
    """Outline width in box units that stays a clear 1.5-3.5 pixels at any size."""
    px = min(3.5, max(1.5, size * 0.032))
    return px * (BOX + 16.0) / size


def _border(ctx, shapes, ow, width=7.0):
    """The white cut-out edge around the union of `shapes` (callables that add a path)."""
    for colour, lw in ((draw.INK, width * 2 + ow * 2), (WHITE, width * 2)):
        ctx.new_path()
        for s in shapes:
            s(ctx)
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(lw)
        ctx.stroke_preserve()
        ctx.fill()
    ctx.new_path()


def _face(ctx, cx, cy, s, ow, cheeks=True):
    """Two dot eyes and a smile, `s` the face's scale (1 = a face about 30 units wide)."""
    for dx in (-9 * s, 9 * s):
        draw.ellipse(ctx, cx + dx, cy - 3 * s, 3.2 * s, 4.2 * s)
        ctx.set_source_rgb(*draw.INK)
        ctx.fill()
        draw.circle(ctx, cx + dx + 1.0 * s, cy - 4.6 * s, 1.2 * s)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
    if cheeks:
        for dx in (-15 * s, 15 * s):
            draw.ellipse(ctx, cx + dx, cy + 4 * s, 4.2 * s, 2.8 * s)
            ctx.set_source_rgba(*palette.PINK, 0.7)
            ctx.fill()
    ctx.new_path()
    ctx.arc(cx, cy + 2 * s, 7 * s, math.radians(25), math.radians(155))
    ctx.set_source_rgb(*draw.INK)
    ctx.set_line_width(max(ow, 2.4 * s))
    ctx.stroke()


def _shine(ctx, x, y, rx, ry, angle=-0.6, alpha=0.75):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    draw.ellipse(ctx, 0, 0, rx, ry)
    ctx.restore()
    ctx.set_source_rgba(1, 1, 1, alpha)
    ctx.fill()


# --- 1 star ----------------------------------------------------------------------------------

def _star(ctx, ow):
    shape = lambda c: draw.star(c, 0, 4, 47, 21, roundness=0.45)
    _border(ctx, [shape], ow)
    shape(ctx)
    draw.shaded(ctx, palette.YELLOW, outline=ow, shade=0.2)
    draw.star(ctx, 0, 4, 30, 13.5, roundness=0.5)
    ctx.set_source_rgba(*draw.lighter(palette.YELLOW, 0.55), 0.8)
    ctx.fill()
    _shine(ctx, -10, -14, 5, 2.4)


# --- 2 heart ---------------------------------------------------------------------------------

def _heart(ctx, ow):
    shape = lambda c: draw.heart(c, 0, 2, 104)
    _border(ctx, [shape], ow)
    shape(ctx)
    draw.shaded(ctx, palette.RED, outline=ow)
    _shine(ctx, -22, -20, 9, 4.5, angle=-0.8)
    draw.circle(ctx, -11, -27, 2.5)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.fill()


# --- 3 flame ---------------------------------------------------------------------------------

def _flame_path(ctx, k, dy=0.0):
    """A three-tongued flame; k scales it about its foot."""
    def p(x, y):
        return (x * k, 40 - (40 - y) * k + dy)
    ctx.new_sub_path()
    ctx.move_to(*p(0, 44))
    ctx.curve_to(*p(-26, 44), *p(-38, 26), *p(-34, 6))
    ctx.curve_to(*p(-31, -8), *p(-24, -16), *p(-22, -28))
    ctx.curve_to(*p(-14, -20), *p(-12, -12), *p(-12, -6))
    ctx.curve_to(*p(-10, -22), *p(-2, -36), *p(4, -48))
    ctx.curve_to(*p(12, -34), *p(16, -22), *p(14, -10))
    ctx.curve_to(*p(20, -14), *p(24, -20), *p(26, -26))
    ctx.curve_to(*p(36, -12), *p(38, 8), *p(34, 20))
    ctx.curve_to(*p(30, 36), *p(18, 44), *p(0, 44))
    ctx.close_path()


def _flame(ctx, ow):
    shape = lambda c: _flame_path(c, 1.0)
    _border(ctx, [shape], ow)
    shape(ctx)
    draw.shaded(ctx, draw.rgb("#ff6a3d"), outline=ow, gloss=False)
    _flame_path(ctx, 0.68, dy=2)
    draw.shaded(ctx, palette.ORANGE, outline=0, gloss=False)
    _flame_path(ctx, 0.4, dy=4)
    draw.shaded(ctx, palette.YELLOW, outline=0, gloss=False)
    _shine(ctx, -18, 2, 3.2, 8, angle=0.25, alpha=0.55)


# --- 4 paw -----------------------------------------------------------------------------------

_TOES = ((-30, -14, 10, 13, -0.45), (-11, -32, 11, 14, -0.15),
         (11, -32, 11, 14, 0.15), (30, -14, 10, 13, 0.45))


def _pad(ctx):
    ctx.new_sub_path()
    ctx.move_to(0, -6)
    ctx.curve_to(16, -6, 30, 14, 28, 28)
    ctx.curve_to(26, 40, 12, 42, 0, 37)
    ctx.curve_to(-12, 42, -26, 40, -28, 28)
    ctx.curve_to(-30, 14, -16, -6, 0, -6)
    ctx.close_path()


def _toe(ctx, t):
    x, y, rx, ry, a = t
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(a)
    draw.ellipse(ctx, 0, 0, rx, ry)
    ctx.restore()


def _paw(ctx, ow):
    shapes = [_pad] + [lambda c, t=t: _toe(c, t) for t in _TOES]
    _border(ctx, shapes, ow)
    colour = draw.rgb("#b57be8")
    _pad(ctx)
    draw.shaded(ctx, colour, outline=ow)
    for t in _TOES:
        _toe(ctx, t)
        draw.shaded(ctx, colour, outline=ow)
    draw.heart(ctx, 0, 18, 22)
    ctx.set_source_rgba(*palette.PINK, 0.9)
    ctx.fill()


# --- 5 fish ----------------------------------------------------------------------------------

def _fish_body(ctx):
    ctx.new_sub_path()
    ctx.move_to(34, 0)
    ctx.curve_to(30, -22, 4, -30, -14, -24)
    ctx.curve_to(-28, -18, -34, -8, -38, 0)
    ctx.curve_to(-34, 8, -28, 18, -14, 24)
    ctx.curve_to(4, 30, 30, 22, 34, 0)
    ctx.close_path()


def _fish_tail(ctx):
    draw.smooth_polygon(ctx, [(28, 0), (50, -22), (46, 0), (50, 22)], 6)


def _fish_fin(ctx):
    ctx.new_sub_path()
    ctx.move_to(-14, -23)
    ctx.curve_to(-8, -40, 10, -40, 16, -24)
    ctx.close_path()


def _fish(ctx, ow):
    ctx.save()
    ctx.translate(-4, 4)
    _border(ctx, [_fish_body, _fish_tail, _fish_fin], ow)
    body = palette.ORANGE
    for s in (_fish_tail, _fish_fin):
        s(ctx)
        draw.shaded(ctx, draw.rgb("#ff7a45"), outline=ow, gloss=False)
    _fish_body(ctx)
    draw.shaded(ctx, body, outline=ow)
    # White stripes, clipped to the body.
    ctx.save()
    _fish_body(ctx)
    ctx.clip()
    for x in (-2, 18):
        ctx.new_path()
        ctx.move_to(x - 4, -32)
        ctx.curve_to(x + 6, -10, x + 6, 10, x - 4, 32)
        ctx.set_source_rgb(1, 1, 1)
        ctx.set_line_width(7)
        ctx.stroke()
    ctx.restore()
    _fish_body(ctx)
    ctx.set_source_rgb(*draw.INK)
    ctx.set_line_width(ow)
    ctx.stroke()
    # Eye and smile.
    draw.circle(ctx, -20, -5, 7)
    draw.flat(ctx, WHITE, outline=ow * 0.8)
    draw.circle(ctx, -21, -5, 4)
    ctx.set_source_rgb(*draw.INK)
    ctx.fill()
    draw.circle(ctx, -22.5, -7, 1.5)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    ctx.new_path()
    ctx.arc(-26, 8, 6, math.radians(20), math.radians(120))
    ctx.set_source_rgb(*draw.INK)
    ctx.set_line_width(ow)
    ctx.stroke()
    ctx.restore()
    # Bubbles.
    for x, y, r in ((-38, -34, 5), (-28, -44, 3.5)):
        draw.circle(ctx, x, y, r)
        draw.flat(ctx, draw.lighter(palette.GLASS, 0.4), outline=ow * 0.8)


# --- 6 flower --------------------------------------------------------------------------------

def _petal(ctx, i):
    a = -math.pi / 2 + i * 2 * math.pi / 5
    draw.circle(ctx, 26 * math.cos(a), 2 + 26 * math.sin(a), 19)


def _flower(ctx, ow):
    shapes = [lambda c, i=i: _petal(c, i) for i in range(5)]
    _border(ctx, shapes, ow)
    for i in range(5):
        _petal(ctx, i)
        draw.radial(ctx, palette.PINK, outline=ow)
    draw.circle(ctx, 0, 2, 19)
    draw.radial(ctx, palette.YELLOW, outline=ow)
    _face(ctx, 0, 3, 0.55, ow, cheeks=False)


# --- 7 lightning -----------------------------------------------------------------------------

_BOLT = [(4, -48), (-30, 6), (-6, 6), (-16, 48), (32, -12), (8, -12), (24, -48)]


def _lightning(ctx, ow):
    shape = lambda c: draw.smooth_polygon(c, _BOLT, 3.5)
    _border(ctx, [shape], ow)
    shape(ctx)
    draw.shaded(ctx, draw.rgb("#ffe14d"), outline=ow, shade=0.35)
    ctx.new_path()
    draw.shine(ctx, [((10, -40), (-14, -2))], 4, 0.7)


# --- 8 smiley sun ----------------------------------------------------------------------------

def _rays(ctx):
    pts = []
    for i in range(24):
        a = -math.pi / 2 + i * math.pi / 12
        r = 48 if i % 2 == 0 else 34
        pts.append((r * math.cos(a), r * math.sin(a)))
    draw.smooth_polygon(ctx, pts, 5)


def _sun(ctx, ow):
    _border(ctx, [_rays], ow)
    _rays(ctx)
    draw.shaded(ctx, palette.ORANGE, outline=ow, gloss=False)
    draw.circle(ctx, 0, 0, 30)
    draw.radial(ctx, palette.YELLOW, outline=ow)
    _face(ctx, 0, 2, 1.0, ow)


# --- 9 butterfly -----------------------------------------------------------------------------

def _wing(ctx, side, upper):
    s = side
    ctx.new_sub_path()
    if upper:
        ctx.move_to(s * 3, -4)
        ctx.curve_to(s * 10, -40, s * 44, -48, s * 46, -30)
        ctx.curve_to(s * 48, -14, s * 30, -2, s * 3, -2)
    else:
        ctx.move_to(s * 3, 0)
        ctx.curve_to(s * 30, 2, s * 42, 18, s * 34, 34)
        ctx.curve_to(s * 26, 46, s * 8, 34, s * 3, 4)
    ctx.close_path()


def _butterfly_body(ctx):
    draw.ellipse(ctx, 0, 4, 6, 30)


def _butterfly(ctx, ow):
    wings = [lambda c, s=s, u=u: _wing(c, s, u) for s in (-1, 1) for u in (True, False)]
    _border(ctx, wings + [_butterfly_body], ow)
    for s in (-1, 1):
        _wing(ctx, s, False)
        draw.shaded(ctx, palette.PURPLE, outline=ow)
        _wing(ctx, s, True)
        draw.shaded(ctx, palette.BLUE, outline=ow)
        draw.circle(ctx, s * 28, -26, 8)
        draw.flat(ctx, palette.YELLOW, outline=ow * 0.8)
        draw.circle(ctx, s * 22, 20, 6)
        draw.flat(ctx, palette.PINK, outline=ow * 0.8)
        draw.circle(ctx, s * 38, -14, 3.5)
        ctx.set_source_rgba(1, 1, 1, 0.85)
        ctx.fill()
    # Feelers.
    for s in (-1, 1):
        ctx.new_path()
        ctx.move_to(s * 2, -22)
        ctx.curve_to(s * 6, -34, s * 12, -40, s * 16, -44)
        ctx.set_source_rgb(*draw.INK)
        ctx.set_line_width(ow)
        ctx.stroke()
        draw.circle(ctx, s * 16, -44, 3.5)
        ctx.fill()
    _butterfly_body(ctx)
    draw.shaded(ctx, draw.rgb("#5a4a78"), outline=ow)
    draw.circle(ctx, 0, -24, 9)
    draw.radial(ctx, draw.rgb("#5a4a78"), outline=ow)
    for dx in (-3.2, 3.2):
        draw.circle(ctx, dx, -25, 1.8)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()


# --- 10 rainbow ------------------------------------------------------------------------------

_BANDS = (palette.RED, palette.ORANGE, palette.YELLOW, palette.GREEN, palette.BLUE, palette.PURPLE)
_R_OUT, _R_IN, _BASE = 46.0, 16.0, 20.0


def _arch(ctx):
    ctx.new_sub_path()
    ctx.arc(0, _BASE, _R_OUT, math.pi, 2 * math.pi)
    ctx.arc_negative(0, _BASE, _R_IN, 2 * math.pi, math.pi)
    ctx.close_path()


def _cloud(ctx, x):
    for dx, dy, r in ((-11, 2, 9), (0, -4, 11), (11, 2, 9)):
        draw.circle(ctx, x + dx, _BASE + 10 + dy, r)


def _rainbow(ctx, ow):
    ctx.save()
    ctx.translate(0, 2)
    clouds = [lambda c, x=x: _cloud(c, x) for x in (-31, 31)]
    _border(ctx, [_arch] + clouds, ow)
    band = (_R_OUT - _R_IN) / len(_BANDS)
    for i, colour in enumerate(_BANDS):
        r0 = _R_OUT - i * band
        ctx.new_path()
        ctx.arc(0, _BASE, r0, math.pi, 2 * math.pi)
        ctx.arc_negative(0, _BASE, r0 - band, 2 * math.pi, math.pi)
        ctx.close_path()
        ctx.set_source_rgb(*colour)
        ctx.fill()
    ctx.new_path()
    ctx.arc(0, _BASE, _R_OUT - band * 0.45, math.pi * 1.15, math.pi * 1.4)
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.set_line_width(3)
    ctx.stroke()
    _arch(ctx)
    ctx.set_source_rgb(*draw.INK)
    ctx.set_line_width(ow)
    ctx.stroke()
    for x in (-31, 31):
        # One outline around the three puffs, then their fill on top.
        _cloud(ctx, x)
        ctx.set_source_rgb(*draw.INK)
        ctx.set_line_width(ow * 2)
        ctx.stroke_preserve()
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
        draw.ellipse(ctx, x + 2, _BASE + 16, 14, 4)
        ctx.set_source_rgba(*palette.GLASS, 0.6)
        ctx.fill()
    ctx.restore()


_MOTIFS = {1: _star, 2: _heart, 3: _flame, 4: _paw, 5: _fish, 6: _flower, 7: _lightning,
           8: _sun, 9: _butterfly, 10: _rainbow}

NAMES = {1: "star", 2: "heart", 3: "flame", 4: "paw print", 5: "fish", 6: "flower",
         7: "lightning bolt", 8: "smiling sun", 9: "butterfly", 10: "rainbow"}


def sticker(ctx, cx, cy, size, n):
    """Draws sticker n (1..10) centred on (cx, cy) inside a size x size square."""
    motif = _MOTIFS[(int(n) - 1) % 10 + 1]
    ctx.save()
    ctx.translate(cx, cy)
    # The white border reaches about 8 units past the 100-unit motif box.
    k = size / (BOX + 16.0)
    ctx.scale(k, k)
    ctx.set_line_join(1)  # round
    ctx.set_line_cap(1)
    motif(ctx, _outline(size))
    ctx.restore()
    ctx.new_path()
