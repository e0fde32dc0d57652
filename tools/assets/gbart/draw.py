"""Drawing helpers that give every picture the same look.

The look: bright, rounded cartoon shapes with soft shading, light from the top left, and a
clear dark outline. Cairo's origin is the top-left corner with y going down; the game places
children in y-up coordinates from a picture's bottom-left corner, so use `up(h, y)` when a
position comes from the game's layout.
"""

import math

import cairo

# Outline colour shared by everything: a deep plum reads softer than black.
INK = (0.16, 0.12, 0.22)
OUTLINE = 3.0

FONT = "Comfortaa"


def rgb(hex_colour):
    """'#ff8800' -> (1.0, 0.53, 0.0)."""
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def lighter(c, t=0.35):
    return mix(c, (1.0, 1.0, 1.0), t)


def darker(c, t=0.3):
    return mix(c, (0.0, 0.0, 0.0), t)


def up(h, y):
    """A y-up coordinate (the game's) in a picture of height h, as cairo's y-down."""
    return h - y


def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    ctx = cairo.Context(s)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return s, ctx


# --- paths ---------------------------------------------------------------------------------

def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(max(rx, 1e-3), max(ry, 1e-3))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)


def star(ctx, cx, cy, outer, inner, points=5, rotation=-math.pi / 2, roundness=0.0):
    """A star; `roundness` (0..1) softens its tips for a friendlier look."""
    pts = []
    for i in range(points * 2):
        a = rotation + i * math.pi / points
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    if roundness <= 0:
        polygon(ctx, pts)
        return
    n = len(pts)
    ctx.new_sub_path()
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        a = mix(p1, p0, roundness * 0.5)
        b = mix(p1, p2, roundness * 0.5)
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        ctx.curve_to(p1[0], p1[1], p1[0], p1[1], *b)
    ctx.close_path()


def heart(ctx, cx, cy, size):
    s = size / 2.0
    ctx.new_sub_path()
    ctx.move_to(cx, cy + s * 0.9)
    ctx.curve_to(cx - s * 1.2, cy + s * 0.1, cx - s * 1.0, cy - s * 1.0, cx, cy - s * 0.45)
    ctx.curve_to(cx + s * 1.0, cy - s * 1.0, cx + s * 1.2, cy + s * 0.1, cx, cy + s * 0.9)
    ctx.close_path()


def polygon(ctx, pts):
    ctx.new_sub_path()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def _corners(pts, radii):
    """(a, p, b) for each corner p of the closed polygon pts: its rounding, of up to radii[i]
    but never more than half a side, runs from a to b."""
    n = len(pts)
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        d0 = math.dist(p0, p1)
        d2 = math.dist(p1, p2)
        r = min(radii[i], d0 / 2.0, d2 / 2.0)
        yield mix(p1, p0, r / d0 if d0 else 0), p1, mix(p1, p2, r / d2 if d2 else 0)


def smooth_polygon(ctx, pts, radius):
    """A polygon with its corners rounded by up to `radius`."""
    ctx.new_sub_path()
    for i, (a, p, b) in enumerate(_corners(pts, [radius] * len(pts))):
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        ctx.curve_to(p[0], p[1], p[0], p[1], *b)
    ctx.close_path()


def soft_polygon(ctx, pts):
    """A closed path through (x, y, r) corners, each rounded by its own r into a near-round arc
    (smooth_polygon's corners are tighter): a soft, toy-like outline."""
    ctx.new_sub_path()
    for i, (a, p, b) in enumerate(_corners([q[:2] for q in pts], [q[2] for q in pts])):
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        ctx.curve_to(*mix(a, p, 0.55), *mix(b, p, 0.55), *b)
    ctx.close_path()


# --- painting ------------------------------------------------------------------------------

def bounds(ctx):
    x0, y0, x1, y1 = ctx.fill_extents()
    return x0, y0, max(x1 - x0, 1.0), max(y1 - y0, 1.0)


def stroke(ctx, width=OUTLINE, colour=INK, alpha=1.0):
    """Strokes the current path in one colour. The path is consumed."""
    ctx.set_source_rgba(*colour, alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def rod(ctx, pts, width, core, colour):
    """A rod, pipe or cable through pts: an ink line `width` wide with a `core` wide line of
    colour along it."""
    for lw, c in ((width, INK), (core, colour)):
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.set_source_rgb(*c)
        ctx.set_line_width(lw)
        ctx.stroke()


def shine(ctx, streaks, width, alpha=0.8):
    """White streaks of light on glass or paint, each a line (start, end)."""
    for a, b in streaks:
        ctx.move_to(*a)
        ctx.line_to(*b)
    ctx.set_source_rgba(1, 1, 1, alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def outline_path(ctx, path, width=OUTLINE, ink=INK):
    """Outlines a path copied before it was filled (width 0: no outline), leaving no path."""
    if width:
        ctx.append_path(path)
        ctx.set_source_rgb(*ink)
        ctx.set_line_width(width)
        ctx.stroke()
    ctx.new_path()


def light_stops(g, colour, light=0.28, middle=0.55, shade=0.28):
    """The house light along gradient g: lighter at its start, the colour at `middle`, darker
    at its end."""
    g.add_color_stop_rgb(0.0, *lighter(colour, light))
    g.add_color_stop_rgb(middle, *colour)
    g.add_color_stop_rgb(1.0, *darker(colour, shade))


def highlight(ctx, cx, cy, r, alpha=0.45):
    """A soft white highlight of radius r about (cx, cy), inside the current path (consumed)."""
    ctx.save()
    ctx.clip()
    hg = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    hg.add_color_stop_rgba(0.0, 1, 1, 1, alpha)
    hg.add_color_stop_rgba(1.0, 1, 1, 1, 0.0)
    ctx.set_source(hg)
    ctx.paint()
    ctx.restore()


def shaded(ctx, colour, outline=OUTLINE, gloss=True, ink=INK, shade=0.28):
    """Fills the current path with a soft top-left-lit gradient, a gloss, and an outline.

    The path is consumed.
    """
    path = ctx.copy_path()
    x, y, w, h = bounds(ctx)
    g = cairo.LinearGradient(x, y, x + w * 0.35, y + h)
    light_stops(g, colour, shade=shade)
    ctx.set_source(g)
    ctx.fill_preserve()
    if gloss:
        highlight(ctx, x + w * 0.3, y + h * 0.22, max(w, h) * 0.45)
    ctx.new_path()
    outline_path(ctx, path, outline, ink)


def flat(ctx, colour, outline=OUTLINE, alpha=1.0, ink=INK):
    """Fills the current path with one colour and outlines it. The path is consumed."""
    path = ctx.copy_path()
    ctx.set_source_rgba(*colour, alpha)
    ctx.fill()
    outline_path(ctx, path, outline, ink)


def radial(ctx, colour, outline=OUTLINE, ink=INK):
    """A ball-like fill for round things (wheels, lamps, buttons). The path is consumed."""
    path = ctx.copy_path()
    x, y, w, h = bounds(ctx)
    cx, cy = x + w * 0.38, y + h * 0.32
    g = cairo.RadialGradient(cx, cy, 0, x + w / 2, y + h / 2, max(w, h) * 0.62)
    light_stops(g, colour, 0.45, 0.6, 0.3)
    ctx.set_source(g)
    ctx.fill()
    outline_path(ctx, path, outline, ink)


def gradient_fill(ctx, g, start, end, outline=OUTLINE, ink=INK):
    """Fills the current path with gradient g running from colour `start` to `end`, and
    outlines it. The path is consumed."""
    g.add_color_stop_rgb(0, *start)
    g.add_color_stop_rgb(1, *end)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgb(*ink)
    ctx.set_line_width(outline)
    ctx.stroke()


def soft_shadow(ctx, cx, cy, rx, ry, alpha=0.3):
    """A blurred oval shadow on the ground."""
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, 1)
    g.add_color_stop_rgba(0.0, 0, 0, 0, alpha)
    g.add_color_stop_rgba(1.0, 0, 0, 0, 0)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.translate(-cx, -cy)
    ctx.set_source(g)
    circle(ctx, cx, cy, 1)
    ctx.fill()
    ctx.restore()


def glow(ctx, cx, cy, r, alpha):
    """A warm glow fading out to radius r about (cx, cy), as round a lit bulb."""
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, 1, 0.95, 0.6, alpha)
    g.add_color_stop_rgba(1, 1, 0.95, 0.6, 0)
    ctx.set_source(g)
    circle(ctx, cx, cy, r)
    ctx.fill()


def vertical_gradient(ctx, x, y, w, h, top, bottom):
    g = cairo.LinearGradient(x, y, x, y + h)
    g.add_color_stop_rgb(0.0, *top)
    g.add_color_stop_rgb(1.0, *bottom)
    ctx.set_source(g)
    ctx.rectangle(x, y, w, h)
    ctx.fill()


# --- text ----------------------------------------------------------------------------------

def font(ctx, size, bold=True):
    """Selects the game's rounded face, unhinted, so that lettering looks the same at every size."""
    fo = cairo.FontOptions()
    fo.set_antialias(cairo.ANTIALIAS_GRAY)
    fo.set_hint_style(cairo.HINT_STYLE_NONE)
    fo.set_hint_metrics(cairo.HINT_METRICS_OFF)
    ctx.set_font_options(fo)
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)


def text(ctx, s, cx, cy, size, colour, outline=None, ink=INK, bold=True):
    """Centred text in the game's rounded face, with an optional outline of `outline` pixels."""
    ctx.save()
    font(ctx, size, bold)
    xb, yb, tw, th, _, _ = ctx.text_extents(s)
    ctx.move_to(cx - tw / 2 - xb, cy - th / 2 - yb)
    ctx.text_path(s)
    path = ctx.copy_path()
    if outline:
        ctx.set_source_rgb(*ink)
        ctx.set_line_width(outline * 2)
        ctx.stroke()
        ctx.append_path(path)
    ctx.set_source_rgb(*colour)
    ctx.fill()
    ctx.restore()


# --- the round buttons -----------------------------------------------------------------------

# Screen directions of an arrow, as cairo angles (y down).
ARROW_ANGLES = {"right": 0.0, "down": math.pi / 2, "left": math.pi, "up": -math.pi / 2}


def round_button(ctx, w, h, colour, symbol, turned=0, r=None, backdrop=None):
    """The one round button every station shares (the arrows, Home, the paint station's
    buttons), so their look cannot drift apart: a soft shadow, a darker base under a domed face
    lit from straight above, a faint inner ring and a shine, and `symbol(ctx, cx, cy, r)` drawn
    on the face (centre and radius).

    `turned` is how far the game turns the picture clockwise, in degrees: the drawing is turned
    back by as much, so that once shown the light still falls from above. `r` makes the face
    smaller than the picture allows, to leave room for `backdrop`: a pale ring behind the
    button that parts it from a busy, dark place behind it.
    """
    cx, cy = w / 2, h / 2
    full = min(w, h) / 2 - 5 * min(w, h) / 100
    r = r or full
    k = r / 45
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-math.radians(turned))
    ctx.translate(-cx, -cy)
    # The face sits a little above the picture's middle, its base and shadow below it.
    fy = cy - 1.5 * k
    if backdrop:
        ring = min(full, r + 9 * k)
        circle(ctx, cx, fy + 1.5 * k, ring)
        ctx.set_source_rgb(*backdrop)
        ctx.fill_preserve()
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(2.5 * k)
        ctx.stroke()
    soft_shadow(ctx, cx, fy + r * 0.84, r * 0.9, r * 0.2, 0.25)
    circle(ctx, cx, fy + 3.5 * k, r)
    ctx.set_source_rgb(*darker(colour, 0.4))
    ctx.fill_preserve()
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(4 * k)
    ctx.stroke()
    circle(ctx, cx, fy, r)
    g = cairo.RadialGradient(cx, fy - r * 0.45, 0, cx, fy, r * 1.1)
    light_stops(g, colour, 0.45, 0.55, 0.3)
    ctx.set_source(g)
    ctx.fill()
    circle(ctx, cx, fy, r)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(4 * k)
    ctx.stroke()
    circle(ctx, cx, fy, r * 0.8)
    ctx.set_source_rgba(1, 1, 1, 0.2)
    ctx.set_line_width(3 * k)
    ctx.stroke()
    ellipse(ctx, cx, fy - r * 0.58, r * 0.42, r * 0.14)
    ctx.set_source_rgba(1, 1, 1, 0.4)
    ctx.fill()
    symbol(ctx, cx, fy, r)
    ctx.restore()


def arrow_button(ctx, w, h, colour, point="right", turned=0):
    """The round button (`round_button`) with a chunky white arrow; `point` is where the arrow
    points on screen. Lit from straight above, a picture the game mirrors looks the same."""
    def arrow(ctx, cx, cy, r):
        # Drawn pointing right about the face's centre and turned to `point`.
        k = r / 45
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(ARROW_ANGLES[point])
        s = r * 0.58
        pts = [(-s * 0.95, -s * 0.34), (s * 0.05, -s * 0.34), (s * 0.05, -s * 0.88), (s, 0),
               (s * 0.05, s * 0.88), (s * 0.05, s * 0.34), (-s * 0.95, s * 0.34)]
        smooth_polygon(ctx, pts, 6 * k)
        ctx.restore()
        flat(ctx, (1, 1, 1), outline=3.5 * k)
    round_button(ctx, w, h, colour, arrow, turned)
